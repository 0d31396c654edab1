// One frame of each screen at its busiest moment (actions, timers, particles and the draw-list
// walk), as a share of the 60 Hz frame budget, and the heap allocations it makes. Targets: under
// 1 % per frame, and no allocation in a steady frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchGame.h"
#include "bench/support/BusyScreens.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"
#include "rooms/Kitchen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUpFrames = 20 * 60;

void BM_ScreenFrame(benchmark::State& state, const bench::BusyScreen* screen) {
    bench::BenchGame game;
    bench::BusyMoment busy(game, *screen);
    std::vector<engine::DrawItem> list;  // as a renderer keeps it, frame after frame
    // Twenty seconds of the screen first, so the storage it reuses (the draw list, the action
    // pool, each node's list of running actions) has grown to what the screen needs.
    for (int f = 0; f < kWarmUpFrames; ++f) {
        if (f % bench::kWindowFrames == 0) busy.refresh();
        game.frame();
        engine::buildDrawList(game.controller(), list);
    }
    long frame = 0;
    double seconds = 0, items = 0, particles = 0, allocations = 0;
    for (auto _ : state) {
        if (frame++ % bench::kWindowFrames == 0) {
            state.PauseTiming();
            busy.refresh();
            // The window's first frame after new bursts grows the list; what follows is steady.
            game.frame();
            engine::buildDrawList(game.controller(), list);
            particles += busy.particleCount();
            state.ResumeTiming();
        }
        const bench::AllocationScope counted;
        const auto start = Clock::now();
        game.frame();
        engine::buildDrawList(game.controller(), list);
        benchmark::DoNotOptimize(list.data());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        allocations += static_cast<double>(counted.made().count);
        items += static_cast<double>(list.size());
    }
    state.SetLabel("targets < 1 %, 0 allocs");
    state.counters["allocs"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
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

// What a frame that throws a sparkle burst (each cleaned piece does) adds: the system made from
// its file (parsed on the first burst of the process only) and put into the running room.
// Target: under 5 us, allocating only the node and its particles' storage.
void BM_BurstThrown(benchmark::State& state) {
    constexpr int kBurstZ = 1000;  // where the game puts its bursts
    bench::BenchGame game;
    game.show(Kitchen::createScene());
    engine::Node* room = game.screen();
    engine::ParticleSystem::create("ToolCompleteParticle.plist");  // the process's first read
    double allocations = 0, bytes = 0, particleBytes = 0;
    for (auto _ : state) {
        const bench::AllocationScope counted;
        auto burst = engine::ParticleSystem::create("ToolCompleteParticle.plist");
        engine::ParticleSystem* raw = burst.get();
        room->addChild(std::move(burst), kBurstZ);
        const bench::Allocations made = counted.made();
        state.PauseTiming();
        allocations += static_cast<double>(made.count);
        bytes += static_cast<double>(made.bytes);
        particleBytes +=
            static_cast<double>(raw->emitter().particles().capacity() * sizeof(engine::Particle));
        raw->removeFromParent();
        state.ResumeTiming();
    }
    state.SetLabel("target < 5 us");
    state.counters["allocs"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.counters["particle_bytes"] = benchmark::Counter(particleBytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BurstThrown)->Unit(benchmark::kMicrosecond);

// A finger moving over the kitchen: each move is handed to the listeners front-most first, by
// the frame's draw order, which the move does not build again.
void BM_TouchMoveInTheKitchen(benchmark::State& state) {
    bench::BenchGame game;
    game.show(Kitchen::createScene());
    game.advance(3.0);  // past the room's hold-off, when it starts listening
    auto& c = game.controller();
    c.handleTouch(engine::TouchPhase::Began, 0, {600, 400});
    float x = 600;
    double allocations = 0;
    for (auto _ : state) {
        x = x > 700 ? 600 : x + 1;
        const bench::AllocationScope counted;
        c.handleTouch(engine::TouchPhase::Moved, 0, {x, 400});
        allocations += static_cast<double>(counted.made().count);
    }
    c.handleTouch(engine::TouchPhase::Ended, 0, {x, 400});
    state.counters["allocs"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TouchMoveInTheKitchen)->Unit(benchmark::kMicrosecond);

}  // namespace
