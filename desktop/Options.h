#pragma once
// The runner's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace desktop {

// The largest window side --size takes, and a recording's window line too.
inline constexpr int kMaxWindowSide = 16384;

struct Options {
    static constexpr engine::Size kDefaultWindow{1136, 640};
    static constexpr const char* kDefaultScreenshotsDir = "screenshots";

    engine::Size window = kDefaultWindow;  // --size WxH
    bool windowGiven = false;
    std::string artwork;                  // --artwork DIR, searched before everything else
    bool openLinks = false;               // --open-links
    std::optional<std::uint32_t> seed;    // --seed N; a fresh one when absent
    std::string recordFile;               // --record FILE
    std::string replayFile;               // --replay FILE
    std::optional<std::uint64_t> frames;  // --frames N: stop after N frames
    std::string screenshot;               // --screenshot FILE: a PNG of the last frame
    bool headless = false;                // --headless: the headless player plays every room
    std::string screenshotsDir;           // --screenshots DIR, its output (kDefaultScreenshotsDir)
    bool help = false;                    // --help
};

// Fills `out` from argv; false with a one-line `error` on a bad command line.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// What --help prints.
std::string usage(const std::string& program);

}  // namespace desktop
