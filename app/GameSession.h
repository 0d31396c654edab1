#pragma once
// One run of the game: the store, the screen controller, the host link and GameApp, fed with
// inputs in pixels of the game's frame and advanced one 1/60 s frame at a time. The library's
// entry runs it under the platform loop; the desktop runner, its replay and the tests wrap it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/platform/LoopTarget.h"

class HostLink;

namespace engine {
class AudioPlayer;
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
        // The launch's store write waits for the first applyStore() (the frame loop calls it once
        // the first frame is on screen; going to the background or ending flushes as ever).
        bool launchWriteWaits = false;
    };

    // Seeds the random source and makes the store and the controller. `host` becomes the host
    // link; null keeps the one installed (the JNI link, when a JVM loaded the library). The game
    // itself starts with launch(). `audio` must outlive the session.
    GameSession(Config config, engine::AudioPlayer& audio, std::shared_ptr<HostLink> host);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    void launch();

    // ---- LoopTarget ----
    engine::Size frameSize() const override { return config_.window; }
    void pointer(engine::TouchPhase phase, int id, engine::Vec2 framePoint) override;
    void back() override;
    void enterBackground() override;
    void enterForeground() override;
    void flushStore() override;
    void applyStore() override;
    void frame() override;
    bool ended() const override { return ended_; }
    std::uint64_t framesRun() const override;
    const engine::ScreenController& controller() const override { return *controller_; }

    engine::ScreenController& controller() { return *controller_; }
    engine::KeyValueStore& store() { return *store_; }
    const Config& config() const { return config_; }

private:
    Config config_;
    bool ownsHostLink_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::ScreenController> controller_;
    bool ended_ = false;
};

}  // namespace app
