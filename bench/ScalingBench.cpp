// How a frame's cost grows with its work: update plus draw list per sprite, from 100 to 100,000
// sprites, beside a flat loop that does the same work on plain arrays; and per particle, from
// 100 to 10,000. Targets: the cost per sprite varies by at most 1.5x over the range, and at
// 10,000 sprites is at most 3x the flat loop's; no allocation in a steady frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchPlatform.h"
#include "engine/action/Actions.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/AssetSource.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/ScreenController.h"
#include "engine/store/KeyValueStore.h"

namespace {
namespace act = engine::actions;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kPicture = "Indication1.png";

using bench::Platform;

// One frame and its draw list, as the benchmarks time it; the heap allocations it made.
double countedFrame(Platform& p, std::vector<engine::DrawItem>& list) {
    const bench::AllocationScope counted;
    p.controller.mainLoop(kFrame);
    engine::buildDrawList(p.controller, list);
    benchmark::DoNotOptimize(list.data());
    return static_cast<double>(counted.made().count);
}

// The sequence every sprite repeats: scale to 1.1 in 0.2 s, turn by 90 degrees in 0.3 s, fade
// to 128 in 0.2 s, fade in in 0.2 s.
constexpr double kScaleTime = 0.2, kTurnTime = 0.3, kFadeTime = 0.2, kFadeInTime = 0.2;
constexpr float kScaleTo = 1.1f, kTurnBy = 90;
constexpr int kFadeTo = 128;

engine::Vec2 placeOf(int i) {
    return {static_cast<float>(i % 20) * 50, static_cast<float>(i / 20 % 15) * 50};
}

std::shared_ptr<engine::Scene> actingSprites(int count) {
    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < count; ++i) {
        auto s = engine::Sprite::create(kPicture);
        s->setPosition(placeOf(i));
        layer->addChild(s, i % 5);
        s->runAction(act::repeatForever(
            act::sequence(act::scaleTo(kScaleTime, kScaleTo), act::rotateBy(kTurnTime, kTurnBy),
                          act::fadeTo(kFadeTime, kFadeTo), act::fadeIn(kFadeInTime))));
    }
    return scene;
}

void perItem(benchmark::State& state, double items, const char* name) {
    state.counters[name] = benchmark::Counter(items * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SpritesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Platform p;
    p.controller.runWithScene(actingSprites(count));
    std::vector<engine::DrawItem> list;
    for (int i = 0; i < 3; ++i) {  // the list and the draw order grow to their size
        p.controller.mainLoop(kFrame);
        engine::buildDrawList(p.controller, list);
    }
    double allocations = 0;
    for (auto _ : state) allocations += countedFrame(p, list);
    perItem(state, count, "s_per_sprite");
    state.counters["allocs"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}
// Largest first: each scene is built on a heap its predecessor left mostly whole, not on the
// scattered leftovers of a smaller one.
BENCHMARK(BM_SpritesFrame)->Arg(100000)->Arg(10000)->Arg(1000)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same work written flat: each sprite's place in the same repeating sequence advanced by the
// frame's time (the time left over at the end of a step carried into the next, each "to" step
// reading its start value when it starts), its transform made with sin and cos from position,
// rotation, scale and anchor, put under its layer's, and its alpha written into a flat draw array.
struct FlatSprite {
    float x = 0, y = 0, scale = 1, rotation = 0;
    int opacity = 255;
    int step = 0;
    double elapsed = 0;
    float from = 0;  // the running step's start value
};

struct FlatItem {
    engine::AffineTransform transform;
    float alpha = 1;
    std::uint32_t picture = 0;
    float w = 0, h = 0;
};

void startStep(FlatSprite& s) {
    switch (s.step) {
        case 0:
            s.from = s.scale;
            break;
        case 1:
            s.from = s.rotation;
            break;
        default:
            s.from = static_cast<float>(s.opacity);
            break;
    }
}

void advance(FlatSprite& s, double dt) {
    static constexpr double kTimes[4] = {kScaleTime, kTurnTime, kFadeTime, kFadeInTime};
    for (;;) {
        s.elapsed += dt;
        const double length = kTimes[s.step];
        const bool ends = s.elapsed + 1e-9 >= length;
        const float t = ends ? 1.0f : static_cast<float>(s.elapsed / length);
        switch (s.step) {
            case 0:
                s.scale = s.from + (kScaleTo - s.from) * t;
                break;
            case 1:
                s.rotation = s.from + kTurnBy * t;
                break;
            case 2:
                s.opacity = static_cast<int>(s.from) + static_cast<int>((kFadeTo - s.from) * t);
                break;
            default:
                s.opacity = static_cast<int>(s.from) + static_cast<int>((255 - s.from) * t);
                break;
        }
        if (!ends) return;
        dt = s.elapsed - length;
        s.elapsed = 0;
        s.step = (s.step + 1) % 4;
        startStep(s);
        if (dt <= 0) return;
    }
}

void BM_FlatLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::picture::PictureCatalogue pictures;
    const engine::Size size = pictures.contentSize(engine::PictureName(kPicture));
    std::vector<FlatSprite> sprites(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        sprites[static_cast<std::size_t>(i)].x = placeOf(i).x;
        sprites[static_cast<std::size_t>(i)].y = placeOf(i).y;
        startStep(sprites[static_cast<std::size_t>(i)]);
    }
    std::vector<FlatItem> items(static_cast<std::size_t>(count));
    const engine::AffineTransform layer = engine::AffineTransform::identity();
    const std::uint32_t picture = engine::PictureName(kPicture).id();
    for (auto _ : state) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            FlatSprite& s = sprites[i];
            advance(s, kFrame);
            const float r = -s.rotation * 3.14159265358979323846f / 180.0f;
            const float c = std::cos(r), sn = std::sin(r);
            const float ax = 0.5f * size.width, ay = 0.5f * size.height;
            const engine::AffineTransform local{c * s.scale,
                                                sn * s.scale,
                                                -sn * s.scale,
                                                c * s.scale,
                                                s.x - (c * ax - sn * ay) * s.scale,
                                                s.y - (sn * ax + c * ay) * s.scale};
            FlatItem& item = items[i];
            item.transform = layer * local;
            item.alpha = static_cast<float>(s.opacity) / 255.0f;
            item.picture = picture;
            item.w = size.width;
            item.h = size.height;
        }
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
    perItem(state, count, "s_per_sprite");
}
BENCHMARK(BM_FlatLoop)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// An endless emitter holding `count` particles at once (each lives 10 s), read from memory.
std::string emitterFile(int count) {
    return "<plist version=\"1.0\"><dict>"
           "<key>emitterType</key><real>0</real>"
           "<key>maxParticles</key><real>" +
           std::to_string(count) +
           "</real>"
           "<key>duration</key><real>-1</real>"
           "<key>particleLifespan</key><real>10</real>"
           "<key>angle</key><real>90</real><key>angleVariance</key><real>180</real>"
           "<key>speed</key><real>20</real><key>speedVariance</key><real>10</real>"
           "<key>gravityy</key><real>-1</real>"
           "<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>4</real>"
           "<key>rotationEnd</key><real>360</real>"
           "<key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>0.5</real>"
           "<key>textureFileName</key><string>particle_texture.png</string>"
           "</dict></plist>";
}

void BM_ParticlesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string name = "bench-" + std::to_string(count) + ".plist";
    auto files = std::make_unique<engine::MemoryAssetSource>();
    files->add(name, emitterFile(count));
    engine::assets::setSource(std::move(files));
    {
        Platform p;
        auto scene = engine::Scene::create();
        auto system = engine::ParticleSystem::create(name);
        engine::ParticleSystem* raw = system.get();
        system->setPosition(512, 384);
        scene->addChild(system);
        p.controller.runWithScene(scene);
        raw->update(10.0);  // full: as many born as die from here on
        std::vector<engine::DrawItem> list;
        p.controller.mainLoop(kFrame);
        engine::buildDrawList(p.controller, list);
        double allocations = 0, live = 0;
        for (auto _ : state) {
            allocations += countedFrame(p, list);
            live += raw->particleCount();
        }
        perItem(state, live / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)),
                "s_per_particle");
        state.counters["allocs"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
        state.counters["particles"] = benchmark::Counter(live, benchmark::Counter::kAvgIterations);
    }
    engine::assets::setSource(nullptr);
}
BENCHMARK(BM_ParticlesFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
