// One frame of the platform under load: actions, timers and the draw-list walk.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/BenchPlatform.h"
#include "engine/action/Actions.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"
#include "engine/store/KeyValueStore.h"

namespace {
namespace act = engine::actions;

using bench::Platform;

// A scene of `count` sprites, each running a repeat-forever sequence.
std::shared_ptr<engine::Scene> busyScene(int count) {
    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < count; ++i) {
        auto s = engine::Sprite::create("Indication1.png");
        // Twenty columns 50 apart, with rows 70 apart by integer division: sprite 199 lands in
        // column 19, row 9, at (950, 630).
        s->setPosition(static_cast<float>(i % 20) * 50, static_cast<float>(i / 20) * 70);
        // Neighbours get different z values, 0 to 4, so draw order differs from the order of
        // adding.
        layer->addChild(s, i % 5);
        // One round lasts 0.9 s, or 54 frames at 1/60 s. Nothing scales back down, so from the
        // second round scaleTo starts at its target.
        s->runAction(act::repeatForever(act::sequence(act::scaleTo(0.2, 1.1f), act::rotateBy(0.3, 90),
                                                      act::fadeTo(0.2, 128), act::fadeIn(0.2))));
    }
    return scene;
}

void BM_FrameOf200ActingSprites(benchmark::State& state) {
    Platform p;
    p.controller.runWithScene(busyScene(200));
    // Declared outside the loop so its storage carries over between frames.
    std::vector<engine::DrawItem> list;
    for (auto _ : state) {
        p.controller.mainLoop(1.0 / 60);
        engine::buildDrawList(p.controller, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetLabel("target < 50 us");
}
BENCHMARK(BM_FrameOf200ActingSprites)->Unit(benchmark::kMicrosecond);

void BM_FadeBetweenTwoBusyScenes(benchmark::State& state) {
    Platform p;
    p.controller.runWithScene(busyScene(200));
    std::vector<engine::DrawItem> list;
    for (auto _ : state) {
        // Building the incoming 200 sprites happens inside the timed loop, so the figure covers it
        // as well as the fade.
        p.controller.replaceScene(engine::TransitionFade::create(0.5, busyScene(200)));
        // 32 frames of 1/60 s make about 0.533 s, just past the 0.5 s fade, so it can end before
        // the next replaceScene.
        for (int f = 0; f < 32; ++f) {
            p.controller.mainLoop(1.0 / 60);
            engine::buildDrawList(p.controller, list);
            benchmark::DoNotOptimize(list.data());
        }
    }
    state.SetLabel("one 0.5 s fade, 32 frames");
}
BENCHMARK(BM_FadeBetweenTwoBusyScenes)->Unit(benchmark::kMillisecond);

}  // namespace
