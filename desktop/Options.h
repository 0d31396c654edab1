#pragma once
// The runner's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "engine/core/Geometry.h"

namespace desktop {

// The largest window side --size takes, and a recording's window line too.
inline constexpr int kMaxWindowSide = app::LaunchOptions::kMaxWindowSide;

// The library's launch flags (--size, --seed, --frames, --screenshot, --artwork) and the
// desktop's own.
struct Options : app::LaunchOptions {
    static constexpr const char* kDefaultScreenshotsDir = "screenshots";

    bool openLinks = false;      // --open-links
    std::string recordFile;      // --record FILE
    std::string replayFile;      // --replay FILE
    bool headless = false;       // --headless: the headless player plays every room
    bool verbose = false;        // --verbose: the game's whole log on the terminal too
    std::string screenshotsDir;  // --screenshots DIR, its output (kDefaultScreenshotsDir)
    bool help = false;           // --help
};

// Fills `out` from argv; false with a one-line `error` on a bad command line.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// What --help prints.
std::string usage(const std::string& program);

}  // namespace desktop
