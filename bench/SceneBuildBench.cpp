// Building each screen's scene with its pictures already known (their sizes read once and
// cached), while another screen runs, as when the game changes screens. Target for the rooms:
// under 1 ms.
#include <benchmark/benchmark.h>

#include "app/Globals.h"
#include "bench/support/BenchGame.h"
#include "bench/support/BusyScreens.h"

namespace {

void BM_SceneBuild(benchmark::State& state, const bench::BusyScreen* screen) {
    bench::BenchGame game;
    whichLevel = screen->whichLevel;
    screen->factory();  // reads every picture's size once
    for (auto _ : state) {
        whichLevel = screen->whichLevel;
        auto scene = screen->factory();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();  // taking it down is not part of the build
        scene.reset();
        game.frame();  // as in the game, a frame between builds clears the dropped scene's timers
        state.ResumeTiming();
    }
    state.SetLabel("target < 1 ms");
}

const bool registered = [] {
    for (const auto& screen : bench::busyScreens())
        benchmark::RegisterBenchmark(("BM_SceneBuild/" + screen.name).c_str(), BM_SceneBuild, &screen)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
