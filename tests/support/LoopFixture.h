#pragma once
// The game under the library's own frame loop, in a window on SDL's dummy video driver, fed
// with SDL events pushed into SDL's queue as a device would raise them. What the loop hands the
// game is noted on the way through.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSession.h"
#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "engine/platform/AppLoop.h"
#include "engine/screen/ScreenController.h"
#include "harness/Playable.h"
#include "tests/support/OffscreenFixture.h"

namespace library_test {

// The game as the loop drives it, with every touch and back key noted, and what it is told
// of the background and on which thread.
class NotingTarget : public engine::platform::LoopTarget {
public:
    struct Touch {
        engine::TouchPhase phase;
        int id;
        engine::FramePoint at;
    };
    struct Told {
        std::string what;  // "touch cancelled", "background", "foreground"
        std::thread::id thread;
        bool operator==(const Told&) const = default;
        friend std::ostream& operator<<(std::ostream& os, const Told& t) {
            return os << t.what << " on thread " << t.thread;
        }
    };

    explicit NotingTarget(app::GameSession& game) : game_(game) {}

    engine::Size frameSize() const override { return game_.frameSize(); }
    void pointer(engine::TouchPhase phase, int id, engine::FramePoint p) override {
        touches.push_back({phase, id, p});
        if (phase == engine::TouchPhase::Cancelled)
            told.push_back({"touch cancelled", std::this_thread::get_id()});
        game_.pointer(phase, id, p);
    }
    void back() override {
        ++backs;
        game_.back();
    }
    void enterBackground() override {
        told.push_back({"background", std::this_thread::get_id()});
        game_.enterBackground();
    }
    void enterForeground() override {
        told.push_back({"foreground", std::this_thread::get_id()});
        game_.enterForeground();
    }
    void frame() override {
        game_.frame();
        if (duringFrame) duringFrame();
    }
    bool ended() const override { return game_.ended(); }
    std::uint64_t framesRun() const override { return game_.framesRun(); }
    engine::GameContext& game() override { return game_.game(); }
    const engine::GameContext& game() const override { return game_.game(); }

    std::vector<Touch> touches;
    int backs = 0;
    std::vector<Told> told;
    std::function<void()> duringFrame;  // runs inside each frame, after the game's step

private:
    app::GameSession& game_;
};

inline void setDummyDrivers() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A launched game in a window of `window` pixels under the loop, with SDL_mixer playing.
class LoopGame {
public:
    explicit LoopGame(engine::Size window = {640, 480}, std::uint32_t seed = 3) {
        setDummyDrivers();
        std::string why;
        window_ = engine::platform::Window::open("test", window, why);
        if (!window_) {
            ADD_FAILURE() << "no window on the dummy driver: " << why;
            return;
        }
        app::GameSession::Config config;
        config.window = engine::platform::landscapeFrame(window);
        config.seed = seed;
        config.storeFolder = dir_.file("data");
        game_ =
            std::make_unique<app::GameSession>(config, engine::sdl::SdlMixerAudioPlayer::create(), nullptr);
        game_->launch();
        target_ = std::make_unique<NotingTarget>(*game_);
        loop_ = std::make_unique<engine::platform::AppLoop>(*window_, *target_);
    }
    ~LoopGame() {
        loop_.reset();
        target_.reset();
        game_.reset();
        window_.reset();
        SDL_Quit();
    }

    bool ok() const { return loop_ != nullptr; }
    engine::platform::AppLoop& loop() { return *loop_; }
    app::GameSession& game() { return *game_; }
    NotingTarget& target() { return *target_; }
    SDL_Renderer* renderer() const { return window_->sdlRenderer(); }
    const desktop_test::TempDir& dir() const { return dir_; }

    void turns(int n) {
        for (int i = 0; i < n; ++i) loop_->turn();
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void pushType(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }
    static void pushKeyUp(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = key;
        push(e);
    }
    static void pushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        push(e);
    }
    static void pushFinger(Uint32 type, float x, float y, SDL_FingerID finger = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }

private:
    desktop_test::TempDir dir_;
    std::unique_ptr<engine::platform::Window> window_;
    std::unique_ptr<app::GameSession> game_;
    std::unique_ptr<NotingTarget> target_;
    std::unique_ptr<engine::platform::AppLoop> loop_;
};

// The loop's game as the child-like players see it: their design points become mouse events
// at window pixels, through the part of the window that shows the game.
class LoopPlayable : public harness::Playable {
public:
    explicit LoopPlayable(LoopGame& game) : game_(game) {}
    engine::ScreenController& controller() override { return game_.game().controller(); }
    engine::Node* screen() const override;
    void frame() override { game_.loop().turn(); }
    void touchDown(engine::Vec2 p, int) override { send(SDL_MOUSEBUTTONDOWN, p); }
    void touchMove(engine::Vec2 p, int) override { send(SDL_MOUSEMOTION, p); }
    void touchUp(engine::Vec2 p, int) override { send(SDL_MOUSEBUTTONUP, p); }

private:
    void send(Uint32 type, engine::Vec2 design);
    LoopGame& game_;
};

}  // namespace library_test
