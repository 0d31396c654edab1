// tidynest: the game on the desktop. Opens a window and plays; or, with --replay, plays a
// recorded session back without one; or, with --headless, lets the headless player play every
// room without one.
#include <cstdio>
#include <filesystem>

#include "desktop/Options.h"
#include "desktop/Runners.h"
#include "tools/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "tidynest";
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        return desktop::kExitUsage;
    }
    if (options.help) {
        std::fputs(desktop::usage(program).c_str(), stdout);
        return 0;
    }
    if (options.headless) return headless::run(options, program);
    if (!options.replayFile.empty()) return desktop::runReplay(options, program);
    return desktop::runWindow(options, program);
}
