#pragma once
// Boots the game headless the way a device would: a chosen window size, a fresh store folder,
// recording audio and host, a fixed random seed. Tests then play like a child: touches at
// design points (sent through the view conversion like a real finger), the back key, time
// passing in 1/60 s frames; and they read the screen, the log, the sounds, the host calls and
// the store.
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/audio/RecordingAudioPlayer.h"
#include "engine/core/Geometry.h"
#include "engine/host/RecordingHostLink.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/ScreenController.h"
#include "engine/store/KeyValueStore.h"
#include "harness/Playable.h"

namespace harness {

// Window shapes that matter.
inline constexpr engine::Size kWide{1136, 640};       // 16:9 landscape
inline constexpr engine::Size kLandscape{1024, 768};  // 4:3
inline constexpr engine::Size kPortrait{640, 1136};

class GameHarness : public Playable {
public:
    struct Options {
        engine::Size window = kWide;
        unsigned int seed = 1;
        std::string storeFolder;  // empty: a fresh temporary folder, removed at the end
        bool launch = true;       // run the initialisation hook and launch at once

        // The defaults, in a window of this size.
        static Options in(engine::Size w) {
            Options o;
            o.window = w;
            return o;
        }
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness() override;
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The initialisation hook, then launch.
    void launch();

    // ---- time ----
    void frame() override;  // one 1/60 s frame; advance(seconds) runs whole frames
    double now() const;     // game time so far

    // ---- a finger (design points) ----
    void touchDown(engine::Vec2 p, int id = 0) override;
    void touchMove(engine::Vec2 p, int id = 0) override;
    void touchUp(engine::Vec2 p, int id = 0) override;
    void touchCancel(engine::Vec2 p, int id = 0);
    void tap(engine::Vec2 p, int id = 0);  // down and up with a frame between
    void tapOn(const engine::Node* node);  // a tap at the centre of the node's box on screen
    // Down at `from`, `steps` moves toward `to` with a frame after each, then (if lift) up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, bool lift = true, int id = 0);
    // `count` move events at exactly `p` (or wiggling by +/- 1 unit around it).
    void rub(engine::Vec2 p, int count, int id = 0);
    void back();  // the device back key
    void enterBackground();
    void enterForeground();

    // ---- what the screen shows ----
    engine::ScreenController& controller() override { return session_->controller(); }
    engine::GameContext& game() { return session_->game(); }
    engine::Scene* scene() const;  // the running scene (a fade while one runs)
    // The screen layer of the running scene (the single child of a plain scene), or null.
    engine::Node* screen() const override;
    bool isFading() const;

    // Sprites of the running scene showing `picture`, in drawing order.
    std::vector<engine::Sprite*> sprites(const std::string& picture) const;
    engine::Sprite* sprite(const std::string& picture, std::size_t index = 0) const;
    // Where a node's anchor is drawn, in design units: the point a finger touches to hit it.
    static engine::Vec2 onScreen(const engine::Node* node);
    // Its bounding box in design units.
    static engine::Rect screenBox(const engine::Node* node);
    static engine::Vec2 screenCentre(const engine::Node* node);
    // A node counts as shown when it and its ancestors are visible, it is opaque enough to see
    // and has a size.
    static bool isShown(const engine::Node* node);

    // ---- what was heard, called, stored and logged ----
    engine::RecordingAudioPlayer& audio() { return *audio_; }
    engine::RecordingHostLink& host() { return *host_; }
    engine::KeyValueStore& store() { return session_->store(); }
    const std::string& storeFolder() const { return storeFolder_; }
    std::vector<std::string> logLines() const;  // framework log, since the harness started
    std::vector<std::string> logLinesMatching(const std::string& prefix) const;
    bool ended() const { return session_->ended(); }

private:
    Options options_;
    std::string storeFolder_;
    bool ownsStoreFolder_ = false;
    engine::RecordingAudioPlayer* audio_ = nullptr;  // the game's
    std::shared_ptr<engine::RecordingHostLink> host_;
    std::unique_ptr<app::GameSession> session_;
    std::size_t logStart_ = 0;
};

}  // namespace harness
