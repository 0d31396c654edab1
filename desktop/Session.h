#pragma once
// One run of the game as the desktop hosts it: the store, the screen controller, the stand-in
// host and GameApp, fed with inputs in window pixels of the launch size and advanced one
// 1/60 s frame at a time. The window, the replay and the tests all drive the game through this,
// so a recorded session replays through exactly the same path.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "desktop/Recording.h"
#include "desktop/StandInHost.h"
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

namespace engine {
class AudioPlayer;
class KeyValueStore;
class ScreenController;
}  // namespace engine

namespace desktop {

class Session {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    struct Config {
        engine::Size window{1136, 640};  // pixels; the launch decides the orientation from it
        std::uint32_t seed = 1;
        std::string storeFolder;  // where "store.txt" lives
        std::string artwork;      // noted in a recording; the caller sets the search path
    };

    // Seeds the random source and makes the store, the controller and the host link; the game
    // itself starts with launch(). `audio` must outlive the session.
    Session(Config config, engine::AudioPlayer& audio, std::shared_ptr<StandInHost> host);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Records every input from now on (call before launch, so the store is noted as it was).
    bool record(const std::string& path);
    void launch();

    // ---- inputs ----
    void pointer(engine::TouchPhase phase, int id, engine::Vec2 windowPoint);
    void key(int code);
    void enterBackground();
    void enterForeground();
    void apply(const InputEvent& e);

    // One frame of game time, then the host's turn.
    void frame();
    // Notes the end in the recording.
    void finish();

    std::uint64_t framesRun() const;
    bool ended() const { return ended_; }
    engine::ScreenController& controller() { return *controller_; }
    const engine::ScreenController& controller() const { return *controller_; }
    engine::KeyValueStore& store() { return *store_; }
    StandInHost& host() { return *host_; }
    const Config& config() const { return config_; }

private:
    void note(InputEvent e);

    Config config_;
    std::shared_ptr<StandInHost> host_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::ScreenController> controller_;
    std::map<int, bool> touchIsHosts_;  // touches under way: true when the host took them
    RecordingWriter recording_;
    bool ended_ = false;
};

}  // namespace desktop
