/*
 * Turns the command line into Options in two passes. The first walks the arguments: each is
 * offered to the shared launch flags, and what those do not know is matched against the desktop's
 * own options. The second checks the combinations once everything is known, so the order in which
 * options were typed makes no difference there. The first problem found ends the parse with false
 * and, for the errors raised here, one line of text. The help text at the end is kept by hand.
 */
#include "desktop/Options.h"

#include <string_view>

namespace desktop {

bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    // Starts from the defaults, so nothing left in out by an earlier parse survives.
    out = Options{};
    bool seedGiven = false;
    bool screenshotsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options that take a value read it from the next argument.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option.
            v = argv[++i];
            return true;
        };
        switch (app::readLaunchFlag(argc, argv, i, out, error)) {
            case app::FlagRead::Taken:
                if (arg == "--seed") seedGiven = true;
                // Inside the switch, continue goes on to the next argument, while the break below
                // only leaves the switch and reaches the desktop's options.
                continue;
            case app::FlagRead::Bad:
                return false;
            case app::FlagRead::NotLaunchFlag:
                break;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad option later on the line still makes the
            // parse fail.
            out.help = true;
        } else if (arg == "--open-links") {
            out.openLinks = true;
        } else if (arg == "--record") {
            if (!value(out.recordFile)) return false;
        } else if (arg == "--replay") {
            if (!value(out.replayFile)) return false;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--screenshots") {
            if (!value(out.screenshotsDir)) return false;
            // Kept apart from the folder's text, so that even an empty DIR counts as given when
            // --headless is absent.
            screenshotsGiven = true;
        } else {
            error = "unknown option " + std::string(arg) + " (try --help)";
            return false;
        }
    }
    // Each refusal from here on uses the comma operator: it assigns error, then returns false.
    if (!out.replayFile.empty()) {
        // A recording carries its own seed and window, so a replay is the session it recorded.
        if (!out.recordFile.empty()) return error = "--record and --replay cannot be used together", false;
        if (seedGiven) return error = "--seed has no effect on --replay: the recording holds its seed", false;
        if (out.windowGiven)
            return error = "--size has no effect on --replay: the recording holds its window", false;
    }
    if (out.headless) {
        // The headless player plays the whole game by itself and writes its own pictures.
        if (!out.replayFile.empty()) return error = "--headless and --replay cannot be used together", false;
        if (out.frames)
            return error = "--frames has no effect on --headless: it plays until every room is done", false;
        if (!out.screenshot.empty())
            return error = "--screenshot has no effect on --headless: its pictures go into --screenshots DIR",
                   false;
        // The default is set here, not in the struct, so without --headless the folder is not
        // filled in.
        if (out.screenshotsDir.empty()) out.screenshotsDir = Options::kDefaultScreenshotsDir;
    } else if (screenshotsGiven) {
        return error = "--screenshots DIR goes with --headless", false;
    }
    return true;
}

std::string usage(const std::string& program) {
    // The defaults quoted in this text are plain words: changing kDefaultScreenshotsDir or the
    // window size elsewhere does not change them.
    return "usage: " + program +
           " [options]\n"
           "Opens Tidy Nest in a window: the left mouse button is the finger, Escape or Backspace the back "
           "key.\n"
           "\n"
           "  --size WxH         window size in pixels (default 1136x640; taller than wide shows the "
           "game letterboxed)\n"
           "  --artwork DIR      look for pictures and sounds in DIR before the placeholders\n"
           "  --open-links       let the more-apps and rate-us buttons open the browser (xdg-open)\n"
           "  --seed N           random seed, to play the same session again\n"
           "  --record FILE      write the seed and every input to FILE\n"
           "  --replay FILE      play FILE back without a window, frame for frame\n"
           "  --frames N         stop after N frames (1/60 s each)\n"
           "  --screenshot FILE  write the last frame as a PNG when the run ends\n"
           "  --headless         no window: play every room by touches in simulated time, writing "
           "screenshots,\n"
           "                     a contact sheet and the log; exits non-zero if a room cannot be "
           "completed\n"
           "  --screenshots DIR  where --headless writes them (default ./screenshots)\n"
           "  --verbose          print the game's whole log here too (otherwise only what needs you; "
           "the\n"
           "                     window's log goes to log.txt beside the store, --headless's beside "
           "its pictures)\n"
           "  --help             this text\n"
           "\n"
           "Without a display, run it under a virtual one (xvfb-run -a " +
           program + "), or use --headless or --replay.\n";
}

}  // namespace desktop
