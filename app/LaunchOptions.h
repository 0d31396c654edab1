#pragma once
// The game's command line, as SDL_main gets it: what every host can ask of a run. The desktop
// runner reads these flags through the same code and adds its own.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace app {

struct LaunchOptions {
    static constexpr engine::Size kDefaultWindow{1136, 640};
    static constexpr int kMaxWindowSide = 16384;

    engine::Size window = kDefaultWindow;  // --size WxH
    bool windowGiven = false;
    std::string artwork;                  // --artwork DIR, searched before everything else
    std::optional<std::uint32_t> seed;    // --seed N; a fresh one when absent
    std::optional<std::uint64_t> frames;  // --frames N: stop after N frames
    std::string screenshot;               // --screenshot FILE: a PNG of the last frame
};

enum class FlagRead { Taken, NotLaunchFlag, Bad };

// Reads argv[i] (and its value, moving i past it) when it is one of the flags above; Bad with a
// one-line `error` when its value is wrong or missing.
FlagRead readLaunchFlag(int argc, const char* const* argv, int& i, LaunchOptions& out, std::string& error);

// Every argument must be a launch flag (what SDL_main accepts). False with a one-line `error`.
bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);

// Whole-number parsing shared by the command lines: all of `text`, nothing else.
bool parseWholeNumber(const std::string& text, std::uint64_t& value);
// "WxH" with both sides 1..kMaxWindowSide.
bool parseWindowSize(const std::string& text, engine::Size& size);

}  // namespace app
