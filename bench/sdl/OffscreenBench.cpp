// A frame drawn offscreen through SDL's software renderer at 1024 x 768, by the scene graph
// (draw list from the tree, then the SDL renderer) and, in the same run and interleaved with
// it, the same quads by a plain SDL program with no scene graph, one SDL_RenderCopyEx each
// (PlainQuads.h). The time column is the scene graph's frame; "overhead" is its time over the
// plain program's; "calls" and "plain_calls" are the SDL draw calls of each. Target: under 1.5.
// Both must draw the same picture: a frame whose pixels differ by more than kNear in more than
// kMostApart of the frame is refused, so a baseline that drew less could not flatter the ratio.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/sdl/PlainQuads.h"
#include "bench/sdl/SdlCallMeter.h"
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

// The two ways sample textures differently (SDL's rectangle copies filter, its triangles do not;
// its turned copies round their edges otherwise), and a turned sprite in the wide layout's
// squeezed layer is sheared, which the plain program draws as the nearest turned rectangle. Pixel
// by pixel, a room's finishing burst (hundreds of small turned stars, each edge a little apart)
// then differs in a fifth of the frame though both draw the same picture; so the frames are held
// against each other in blocks of kBlock x kBlock pixels, their mean colours within kNear a
// channel nearly everywhere, while a frame without its background or its sprites is far apart.
constexpr int kBlock = 8;
constexpr int kNear = 48;
constexpr double kMostApart = 0.08;

// The share of blocks whose mean colour differs by more than kNear in a channel.
double shareApart(const std::vector<Uint8>& a, const std::vector<Uint8>& b, int width, int pitch) {
    if (a.empty() || a.size() != b.size() || width < kBlock) return 1.0;
    const int height = static_cast<int>(a.size()) / pitch;
    std::size_t apart = 0, blocks = 0;
    for (int by = 0; by + kBlock <= height; by += kBlock)
        for (int bx = 0; bx + kBlock <= width; bx += kBlock) {
            int sum[2][3] = {};
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x)
                    for (int k = 0; k < 3; ++k) {
                        const std::size_t at = static_cast<std::size_t>(y) * pitch + 4 * x + k;
                        sum[0][k] += a[at];
                        sum[1][k] += b[at];
                    }
            ++blocks;
            for (int k = 0; k < 3; ++k)
                if (std::abs(sum[0][k] - sum[1][k]) > kNear * kBlock * kBlock) {
                    ++apart;
                    break;
                }
        }
    return blocks ? static_cast<double>(apart) / static_cast<double>(blocks) : 1.0;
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
    const bench::PlainQuads plain(items, controller.winSize(), offscreen.sdlRenderer(), offscreen.renderer());
    const std::vector<Uint8> byGraph = pixelsOf(offscreen.surface());
    plain.draw();
    const double apart = shareApart(pixelsOf(offscreen.surface()), byGraph, offscreen.surface()->w,
                                    offscreen.surface()->pitch);
    if (apart > kMostApart) {
        state.SkipWithError(("the plain program draws another picture than the scene graph (" +
                             std::to_string(100 * apart) + " % of the frame apart)")
                                .c_str());
        return;
    }

    double graphSeconds = 0, plainSeconds = 0;
    int graphCalls = 0, plainCalls = 0;
    for (auto _ : state) {
        bench::sdlmeter::beginFrame();
        const auto t0 = Clock::now();
        offscreen.render(controller);
        const auto t1 = Clock::now();
        graphCalls = bench::sdlmeter::frame().drawCalls;
        bench::sdlmeter::beginFrame();
        plain.draw();
        const auto t2 = Clock::now();
        plainCalls = bench::sdlmeter::frame().drawCalls;
        const double graph = std::chrono::duration<double>(t1 - t0).count();
        graphSeconds += graph;
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(graph);
    }
    state.SetLabel("target overhead < 1.5");
    state.counters["plain_ms"] = benchmark::Counter(plainSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["overhead"] = plainSeconds > 0 ? graphSeconds / plainSeconds : 0;
    state.counters["quads"] = static_cast<double>(plain.size());
    state.counters["calls"] = graphCalls;
    state.counters["plain_calls"] = plainCalls;
    state.counters["apart%"] = 100 * apart;
}

const bool registered = [] {
    for (const auto& screen : bench::busyScreens())
        benchmark::RegisterBenchmark(("BM_OffscreenFrame/" + screen.name).c_str(), BM_OffscreenFrame, &screen)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
