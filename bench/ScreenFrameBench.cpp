// One frame of each screen at its busiest moment (actions, timers, particles and the draw-list
// walk), as a share of the 60 Hz frame budget. Target: under 1 % per frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/BenchGame.h"
#include "bench/support/BusyScreens.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"
#include "rooms/Kitchen.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_ScreenFrame(benchmark::State& state, const bench::BusyScreen* screen) {
    bench::BenchGame game;
    bench::BusyMoment busy(game, *screen);
    long frame = 0;
    double seconds = 0, items = 0, particles = 0;
    for (auto _ : state) {
        if (frame++ % bench::kWindowFrames == 0) {
            state.PauseTiming();
            busy.refresh();
            particles += busy.particleCount();
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        game.frame();
        auto list = engine::buildDrawList(game.controller());
        benchmark::DoNotOptimize(list.data());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        items += static_cast<double>(list.size());
    }
    state.SetLabel("target < 1 %");
    state.counters["budget%"] =
        benchmark::Counter(100 * seconds / bench::kFrameBudgetSeconds, benchmark::Counter::kAvgIterations);
    state.counters["drawn"] = benchmark::Counter(items, benchmark::Counter::kAvgIterations);
    // Live particles as each window starts, averaged over the windows.
    state.counters["particles"] =
        benchmark::Counter(particles * bench::kWindowFrames, benchmark::Counter::kAvgIterations);
}

const bool registered = [] {
    for (const auto& screen : bench::busyScreens())
        benchmark::RegisterBenchmark(("BM_ScreenFrame/" + screen.name).c_str(), BM_ScreenFrame, &screen)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

// What a frame that throws a sparkle burst (each cleaned piece does) adds: the burst's file read
// and the system put into the running room. No target of its own; it counts toward that frame's.
void BM_BurstThrown(benchmark::State& state) {
    constexpr int kBurstZ = 1000;  // where the game puts its bursts
    bench::BenchGame game;
    game.show(Kitchen::createScene());
    engine::Node* room = game.screen();
    for (auto _ : state) {
        auto burst = engine::ParticleSystem::create("ToolCompleteParticle.plist");
        engine::ParticleSystem* raw = burst.get();
        room->addChild(std::move(burst), kBurstZ);
        state.PauseTiming();
        raw->removeFromParent();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BurstThrown)->Unit(benchmark::kMicrosecond);

}  // namespace
