#pragma once
// A PNG of what the session shows now, at its window size: the game and the host's overlays.
#include <string>

namespace desktop {

class Session;

bool writeScreenshot(Session& session, const std::string& pngPath);

}  // namespace desktop
