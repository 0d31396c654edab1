/*
 * Turns the command line into LaunchOptions or a one-line error. parseLaunchOptions walks the
 * arguments and readLaunchFlag consumes a flag with its value, moving the shared index on. A
 * repeated flag overwrites the earlier value, and after a failure `out` keeps whatever was read
 * before it.
 */
#include "app/LaunchOptions.h"

#include <charconv>
#include <limits>

namespace app {

// Signs, spaces and overflow are refused. `value` can change even on failure: "12x" stores 12 and
// returns false.
bool parseWholeNumber(const std::string& text, std::uint64_t& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseWindowSize(const std::string& text, engine::Size& size) {
    const auto x = text.find('x');
    std::uint64_t w = 0, h = 0;
    // "1136x640" splits at index 4 into "1136" and "640". "1136x640x2" fails because its second
    // part is "640x2".
    if (x == std::string::npos || !parseWholeNumber(text.substr(0, x), w) ||
        !parseWholeNumber(text.substr(x + 1), h))
        return false;
    if (w == 0 || h == 0 || w > LaunchOptions::kMaxWindowSide || h > LaunchOptions::kMaxWindowSide)
        return false;
    size = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

FlagRead readLaunchFlag(int argc, const char* const* argv, int& i, LaunchOptions& out, std::string& error) {
    const std::string arg = argv[i];
    const bool known = arg == "--size" || arg == "--seed" || arg == "--frames" || arg == "--artwork" ||
                       arg == "--screenshot";
    if (!known) return FlagRead::NotLaunchFlag;
    if (i + 1 >= argc) {
        error = arg + " needs a value";
        return FlagRead::Bad;
    }
    // Leaves `i` on the value, so the caller's ++i reaches the next flag. The value is taken even
    // if it looks like a flag itself.
    const std::string v = argv[++i];
    std::uint64_t n = 0;
    if (arg == "--size") {
        if (!parseWindowSize(v, out.window)) {
            error = "--size wants WIDTHxHEIGHT in pixels, e.g. 1136x640";
            return FlagRead::Bad;
        }
        out.windowGiven = true;
    } else if (arg == "--seed") {
        // Checked at 64 bits before narrowing: 4294967296 would otherwise become seed 0.
        if (!parseWholeNumber(v, n) || n > std::numeric_limits<std::uint32_t>::max()) {
            error = "--seed wants a whole number 0..4294967295";
            return FlagRead::Bad;
        }
        out.seed = static_cast<std::uint32_t>(n);
    } else if (arg == "--frames") {
        if (!parseWholeNumber(v, n) || n == 0) {
            error = "--frames wants a whole number above 0";
            return FlagRead::Bad;
        }
        out.frames = n;
    } else if (arg == "--artwork") {
        out.artwork = v;
    } else {
        // `known` leaves only --screenshot for this branch; a new flag needs its own branch above.
        out.screenshot = v;
    }
    return FlagRead::Taken;
}

bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    out = LaunchOptions{};
    for (int i = 1; i < argc; ++i) {
        switch (readLaunchFlag(argc, argv, i, out, error)) {
            case FlagRead::Taken:
                break;
            case FlagRead::Bad:
                return false;
            case FlagRead::NotLaunchFlag:
                // The index has not moved in this case, so argv[i] is still the argument that was
                // refused.
                error = "unknown option " + std::string(argv[i]);
                return false;
        }
    }
    return true;
}

}  // namespace app
