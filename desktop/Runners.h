#pragma once
// The runner's ways to run, each returning the process exit status.
#include <string>

#include "app/entry/Entry.h"
#include "desktop/Options.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"

namespace desktop {

inline constexpr int kExitUsage = app::kExitUsage;                       // a bad command line
inline constexpr int kExitBadInput = 65;                                 // a recording that cannot be read
inline constexpr int kExitNoDisplay = engine::platform::kExitNoDisplay;  // no window can be opened
inline constexpr int kExitCannotWrite =
    engine::platform::kExitCannotWrite;  // a screenshot that cannot be written

// The game in a window through the library's entry, with the stand-in host beside it.
int runWindow(const Options& options, const std::string& program);
// A recording played back without a window.
int runReplay(const Options& options, const std::string& program);

using app::useArtwork;

}  // namespace desktop
