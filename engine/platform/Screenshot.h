#pragma once
// A PNG of what a loop target shows now, at its frame's size: the game's running scene and what
// the host draws over it, drawn offscreen, so it needs no window (a run's last frame, a replay's).
#include <string>

namespace engine::platform {

class LoopTarget;

inline constexpr int kExitCannotWrite = 73;  // a screenshot that cannot be written

// False when it could not be drawn or written.
bool writeScreenshot(LoopTarget& target, const std::string& pngPath);

}  // namespace engine::platform
