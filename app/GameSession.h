#pragma once
// One run of the game: its GameContext (store, audio, host link, screen controller and the rest)
// and GameApp, fed with inputs in pixels of the game's frame and advanced one 1/60 s frame at a
// time. The library's entry runs it under the platform loop; the desktop runner, its replay, the
// tests and the benchmarks wrap it. Ending it is its destructor: the game's scenes, its GameApp,
// its services and what it left in the globals all go with it.
#include <cstdint>
#include <memory>
#include <string>

#include "app/Globals.h"
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/platform/LoopTarget.h"
#include "engine/screen/GameContext.h"

namespace engine {
class AudioPlayer;
class HostLink;
class KeyValueStore;
class ScreenController;
}  // namespace engine

namespace app {

class GameSession : public engine::platform::LoopTarget {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    struct Config {
        engine::Size window{1136, 640};  // pixels; the launch decides the orientation from it
        std::uint32_t seed = 1;
        std::string storeFolder;  // where "store.txt" lives
        // The launch's store write waits for the store's next apply() (the entry's, once the first
        // frame is on screen; going to the background or ending flushes as ever).
        bool launchWriteWaits = false;
    };

    // Seeds the random source and makes the game with `audio` (null: silent) and `host` (null: the
    // link the library was loaded with, the JNI one when a JVM loaded it). The game itself starts
    // with launch().
    GameSession(Config config, std::unique_ptr<engine::AudioPlayer> audio,
                std::shared_ptr<engine::HostLink> host);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The initialisation hook, then the launch.
    void launch();

    // ---- LoopTarget ----
    engine::Size frameSize() const override { return config_.window; }
    void pointer(engine::TouchPhase phase, int id, engine::FramePoint p) override;
    void back() override;
    void enterBackground() override;
    void enterForeground() override;
    void frame() override;
    bool ended() const override { return ended_; }
    std::uint64_t framesRun() const override;
    engine::GameContext& game() override { return game_; }
    const engine::GameContext& game() const override { return game_; }

    engine::ScreenController& controller() { return game_.controller(); }
    engine::KeyValueStore& store() { return game_.store(); }
    const Config& config() const { return config_; }

private:
    Config config_;
    GlobalsOfOneGame globals_;  // outlives the game, to put the globals back after it
    engine::GameContext game_;
    bool ended_ = false;
};

}  // namespace app
