#pragma once
// The runner's two ways to run, each returning the process exit status.
#include <string>

#include "desktop/Options.h"

namespace desktop {

inline constexpr int kExitUsage = 64;        // a bad command line
inline constexpr int kExitBadInput = 65;     // a recording that cannot be read
inline constexpr int kExitNoDisplay = 69;    // no window can be opened
inline constexpr int kExitCannotWrite = 73;  // a screenshot that cannot be written

// The game in a window, at 60 frames a second, until the window closes or the game ends.
int runWindow(const Options& options, const std::string& program);
// A recording played back without a window.
int runReplay(const Options& options, const std::string& program);

// Puts DIR first in the asset search (a missing folder is reported and the placeholders stay).
void useArtwork(const std::string& dir);

}  // namespace desktop
