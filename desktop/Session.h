#pragma once
// One run of the game as the desktop hosts it: the library's game session with the stand-in
// host beside it (its overlays take the touches and the back key while up) and, on request, a
// recording of every input. The window (through the library's frame loop), the replay, the
// headless player and the tests all drive the game through this, so a recorded session replays
// through exactly the same path.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "desktop/Recording.h"
#include "desktop/StandInHost.h"
#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/platform/LoopTarget.h"

namespace engine {
class AudioPlayer;
class GameContext;
class KeyValueStore;
class ScreenController;
}  // namespace engine

namespace desktop {

class Session : public engine::platform::LoopTarget {
public:
    static constexpr double kFrameSeconds = app::GameSession::kFrameSeconds;

    struct Config {
        engine::Size window{1136, 640};  // the frame's pixels; the launch decides the orientation from it
        std::uint32_t seed = 1;
        std::string storeFolder;  // where "store.txt" lives
        std::string artwork;      // noted in a recording; the caller sets the search path
    };

    // Seeds the random source and makes the game, with `audio` (null: silent) and the stand-in
    // host as its host link; the game itself starts with launch().
    Session(Config config, std::unique_ptr<engine::AudioPlayer> audio, std::shared_ptr<StandInHost> host);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Records every input from now on (call before launch, so the store is noted as it was).
    bool record(const std::string& path);
    void launch();

    // ---- inputs ----
    void pointer(engine::TouchPhase phase, int id, engine::FramePoint p) override;
    void key(int code);
    void back() override { key(engine::keycode::kBack); }
    void enterBackground() override;
    void enterForeground() override;
    void apply(const InputEvent& e);

    // One frame of game time, then the host's turn.
    void frame() override;
    // Notes the end in the recording.
    void finish() override;

    // ---- the rest of what the frame loop drives ----
    engine::Size frameSize() const override { return config_.window; }
    void drawOver(SDL_Renderer* renderer) override;

    std::uint64_t framesRun() const override { return game_.framesRun(); }
    bool ended() const override { return game_.ended(); }
    engine::GameContext& game() override { return game_.game(); }
    const engine::GameContext& game() const override { return game_.game(); }
    engine::ScreenController& controller() { return game_.controller(); }
    engine::KeyValueStore& store() { return game_.store(); }
    StandInHost& host() { return *host_; }
    const Config& config() const { return config_; }

private:
    void note(InputEvent e);

    Config config_;
    std::shared_ptr<StandInHost> host_;
    app::GameSession game_;
    std::map<int, bool> touchIsHosts_;  // touches under way: true when the host took them
    RecordingWriter recording_;
};

}  // namespace desktop
