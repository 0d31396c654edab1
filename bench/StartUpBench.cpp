// Start-up to the first drawn frame of the main screen, headless: the screen controller and the
// store, the initialisation hook, the launch (settings flushed to disk, the main screen built),
// one frame and its draw list. Every run starts with no picture size or particle file known, as
// a new process does; loading the program itself is not counted. The time column is wall time;
// wall_ms and cpu_ms are the wall and this thread's CPU time of the same work (the launch's
// store write waits on the disk's sync: wall time, hardly any CPU).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchGame.h"
#include "bench/support/CpuAndWall.h"
#include "engine/core/AssetSource.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/render/DrawList.h"

namespace {

// Set from the first measurement, 0.91 ms on 15 x AMD EPYC with /tmp on disk; about twice
// that, as the store's file sync depends on the disk.
constexpr const char* kTarget = "target < 2 ms";

void BM_StartUpToFirstFrame(benchmark::State& state) {
    bench::CpuAndWall clocks;
    for (auto _ : state) {
        state.PauseTiming();
        engine::assets::bumpGeneration();  // every cache of assets by name starts again
        state.ResumeTiming();
        clocks.start();
        auto game = std::make_unique<bench::BenchGame>();
        game->frame();
        auto list = engine::buildDrawList(game->controller());
        benchmark::DoNotOptimize(list.data());
        clocks.stop();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetLabel(kTarget);
    state.counters["wall_ms"] =
        benchmark::Counter(clocks.wallSeconds() * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] =
        benchmark::Counter(clocks.cpuSeconds() * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
