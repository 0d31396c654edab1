/*
 * Boots the game for a benchmark and steps it by hand. Construction clears what an earlier game
 * left in the globals, fixes the random sequence, then builds the store and the controller on top
 * of it; launch runs the application's start-up hooks. After that, time moves only through the
 * controller's main loop, which advance and show call with chosen steps.
 */
#include "bench/support/BenchGame.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "app/GameApp.h"
#include "app/Globals.h"
#include "bridge/BridgeClass.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/screen/Application.h"

namespace bench {
namespace {
// mkdtemp writes the unique name over the six X's in place, hence the mutable string. If it fails,
// a fixed folder name is shared between runs.
std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tidynest-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return (std::filesystem::temp_directory_path() / "tidynest-bench").string();
    return pattern;
}
}  // namespace

void quietLogs() { engine::logsink::setEcho(false); }

int runBenchmarks(int argc, char** argv) {
    quietLogs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

BenchGame::BenchGame(bool launchNow) : folder_(makeTempFolder()) {
    destroyGameApp();
    resetGlobals();
    engine::Random::setSequence({});
    engine::Random::seed(1);
    BridgeClass::setHostLink(nullptr);
    store_ = std::make_unique<engine::KeyValueStore>(folder_);
    controller_ = std::make_unique<engine::ScreenController>(kWindow, audio_, *store_);
    controller_->setEndHook([] {});
    if (launchNow) launch();
}

BenchGame::~BenchGame() {
    // The controller was given a reference to the store, so it goes first. The folder goes after
    // both, and filesystem errors land in ec instead of being thrown from a destructor.
    controller_.reset();
    destroyGameApp();
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    engine::logsink::clear();
}

void BenchGame::launch() {
    engine_app_init(nullptr);
    if (auto* app = engine::Application::shared()) {
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
    }
}

void BenchGame::advance(double seconds) {
    // Part frames round up: 0.51 s is 30.6 frames and runs 31. The 1e-6 keeps a rounding error in
    // the division from adding a frame to a whole number, so 0.5 s stays at 30.
    const long frames = std::lround(std::ceil(seconds / kFrame - 1e-6));
    for (long i = 0; i < frames; ++i) frame();
}

void BenchGame::show(std::shared_ptr<engine::Scene> scene) {
    controller_->replaceScene(std::move(scene));
    controller_->mainLoop(0);
}

engine::Node* BenchGame::screen() const {
    engine::Scene* s = controller_->runningScene();
    if (!s) return nullptr;
    for (const auto& k : s->children())
        if (dynamic_cast<engine::Layer*>(k.get())) return k.get();
    return nullptr;
}

}  // namespace bench
