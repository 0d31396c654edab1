/*
 * Boots one BenchGame, steps it a single frame or poses and draws the named screen, then prints
 * its peak and current resident sizes as the one line that the parent process scans from its pipe.
 */
#include "bench/sdl/MemoryProbe.h"

#include <cstdio>

#include "bench/support/BenchGame.h"
#include "bench/support/BusyScreens.h"
#include "bench/support/ProcessStatus.h"
#include "engine/render/sdl/Offscreen.h"

namespace bench {
namespace {
constexpr int kFramesDrawn = 3;
}  // namespace

int runMemoryProbe(const std::string& name) {
    quietLogs();
    BenchGame game;
    if (name == kHeadlessProbe) {
        game.frame();
    } else {
        const BusyScreen* screen = nullptr;
        for (const auto& s : busyScreens())
            if (s.name == name) screen = &s;
        if (!screen) {
            std::fprintf(stderr, "memory probe: no screen named \"%s\"\n", name.c_str());
            // Returning before the printf leaves the parent's scan short of its two numbers, and
            // that is how it learns of the failure: it does not look at the exit status.
            return 2;
        }
        BusyMoment busy(game, *screen);
        busy.refresh();
        engine::sdl::OffscreenRenderer offscreen(static_cast<int>(kWindow.width),
                                                 static_cast<int>(kWindow.height));
        if (!offscreen.ok()) return 3;
        for (int i = 0; i < kFramesDrawn; ++i) {
            game.frame();
            offscreen.render(game.controller());
        }
    }
    std::printf("%ld %ld\n", statusKiB("VmHWM"), statusKiB("VmRSS"));
    return 0;
}

}  // namespace bench
