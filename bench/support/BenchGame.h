#pragma once
// The game booted headless for the benchmarks, as a device would start it: a 1024 x 768
// window, a store in a fresh temporary folder, silent audio, no host link and a fixed random
// seed.
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/core/Geometry.h"
#include "engine/screen/ScreenController.h"

namespace bench {

inline constexpr engine::Size kWindow{1024, 768};
inline constexpr double kFrame = 1.0 / 60;
// The 60 Hz frame budget; frame figures are given as shares of it.
inline constexpr double kFrameBudgetSeconds = 1.0 / 60;

class BenchGame {
public:
    // Boots the controller; with `launch` also runs the initialisation hook and the launch, so
    // the main screen is the running scene.
    explicit BenchGame(bool launch = true);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void launch();
    engine::ScreenController& controller() { return session_->controller(); }

    void frame() { controller().mainLoop(kFrame); }
    void advance(double seconds);  // whole frames covering `seconds`
    // Cuts to `scene` and applies the change, so the next frame is the scene's first.
    void show(std::shared_ptr<engine::Scene> scene);
    // The screen layer of the running scene (its first Layer child), or null.
    engine::Node* screen() const;

private:
    std::string folder_;
    std::unique_ptr<app::GameSession> session_;
};

// Mutes the log echo on stderr for the whole run, so a long run measures frames, not terminal
// output (the in-memory sink keeps its lines).
void quietLogs();

// What every benchmark program's main does after its own set-up: quiet logs, then Google
// Benchmark's command line and run. The process's exit status.
int runBenchmarks(int argc, char** argv);

}  // namespace bench
