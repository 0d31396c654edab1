// A frame drawn offscreen through SDL's software renderer at 1024 x 768, by the scene graph
// (draw list from the tree, then the SDL renderer) and, in the same run and interleaved with
// it, the same quads by a plain SDL loop with no scene graph. The time column is the scene
// graph's frame; "overhead" is its time over the plain loop's. Target: under 1.2.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/sdl/PlainQuads.h"
#include "bench/support/BenchGame.h"
#include "bench/support/BusyScreens.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/Offscreen.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<Uint8> pixelsOf(const SDL_Surface* s) {
    const auto* p = static_cast<const Uint8*>(s->pixels);
    return {p, p + static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h)};
}

void BM_OffscreenFrame(benchmark::State& state, const bench::BusyScreen* screen) {
    bench::BenchGame game;
    bench::BusyMoment busy(game, *screen);
    busy.refresh();
    engine::sdl::OffscreenRenderer offscreen(static_cast<int>(bench::kWindow.width),
                                             static_cast<int>(bench::kWindow.height));
    if (!offscreen.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // The frame stays frozen, so both draw exactly the same quads every time.
    auto& controller = game.controller();
    offscreen.render(controller);  // decodes the pictures
    const std::vector<engine::DrawItem> items = engine::buildDrawList(controller);
    const bench::PlainQuads plain(items, controller.winSize(), offscreen.sdlRenderer(), offscreen.textures());
    const std::vector<Uint8> byGraph = pixelsOf(offscreen.surface());
    plain.draw();
    if (pixelsOf(offscreen.surface()) != byGraph) {
        state.SkipWithError("the plain loop draws other pixels than the scene graph");
        return;
    }

    double graphSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        offscreen.render(controller);
        const auto t1 = Clock::now();
        plain.draw();
        const auto t2 = Clock::now();
        const double graph = std::chrono::duration<double>(t1 - t0).count();
        graphSeconds += graph;
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(graph);
    }
    state.SetLabel("target overhead < 1.2");
    state.counters["plain_ms"] = benchmark::Counter(plainSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["overhead"] = plainSeconds > 0 ? graphSeconds / plainSeconds : 0;
    state.counters["quads"] = static_cast<double>(plain.size());
}

const bool registered = [] {
    for (const auto& screen : bench::busyScreens())
        benchmark::RegisterBenchmark(("BM_OffscreenFrame/" + screen.name).c_str(), BM_OffscreenFrame, &screen)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
