/*
 * Sets up a game session on its own temporary folder, steps it frame by frame for the benchmarks
 * and takes it down again; it also runs Google Benchmark's command line. The folder is made before
 * the session, whose configuration names it. After the launch, advance and show both drive the one
 * controller's main loop.
 */
#include "bench/support/BenchGame.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/host/HostLink.h"
#include "engine/scene/Scene.h"

namespace bench {
namespace {
std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tidynest-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern itself becomes the path returned.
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

BenchGame::BenchGame(bool launchNow)
    : folder_(makeTempFolder()),
      session_(std::make_unique<app::GameSession>(app::GameSession::Config{kWindow, 1, folder_},
                                                  std::make_unique<engine::SilentAudioPlayer>(),
                                                  std::make_shared<engine::NoHostLink>())) {
    if (launchNow) launch();
}

BenchGame::~BenchGame() {
    // The session ends before its folder is removed; the error code keeps a failed removal from
    // throwing out of the destructor.
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    engine::logsink::clear();
}

void BenchGame::launch() { session_->launch(); }

void BenchGame::advance(double seconds) {
    // The small allowance stops rounding error from adding a frame: 0.5 s stays at 30, while 0.51
    // s gives 30.6 and so 31.
    const long frames = std::lround(std::ceil(seconds / kFrame - 1e-6));
    for (long i = 0; i < frames; ++i) frame();
}

void BenchGame::show(std::shared_ptr<engine::Scene> scene) {
    controller().replaceScene(std::move(scene));
    controller().mainLoop(0);
}

engine::Node* BenchGame::screen() const {
    engine::Scene* s = session_->controller().runningScene();
    if (!s) return nullptr;
    for (const auto& k : s->children())
        if (dynamic_cast<engine::Layer*>(k.get())) return k.get();
    return nullptr;
}

}  // namespace bench
