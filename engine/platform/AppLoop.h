#pragma once
// The frame loop of the game on a device or a desktop: a frame every 1/60 s, drawn into the
// window and presented. Its parts do the rest: the window (Window.h), SDL's input as the game's
// (InputTranslator.h), SDL's lifecycle events through the game's host inbox (LifecycleFilter.h,
// engine/host/HostInbox.h). The loop keeps the pace and makes the turns: each turn takes every
// pending event, tells the game what the host's changes left for it (its own pause and resume),
// releases textures on low memory, then runs a frame of game time and draws it unless the game
// is in the background. While in the background the loop sleeps on events: no frame is made,
// input that arrives then is dropped, and the window is drawn again, unchanged, only when it is
// uncovered or shown.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/platform/InputTranslator.h"
#include "engine/platform/LifecycleFilter.h"
#include "engine/platform/LoopTarget.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowFrame.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {
class HostInbox;
}

namespace engine::platform {

class AppLoop {
public:
    struct Options {
        std::optional<std::uint64_t> frames;  // stop after this many game frames
        // What start-up put off, once, on the loop's thread and under no lock: right after the
        // first frame is presented (true), or when the run ends without one (false).
        std::function<void(bool presented)> afterFirstPresent = nullptr;
    };

    // One loop per process: it installs SDL's event filter for the target's game.
    AppLoop(Window& window, LoopTarget& target);
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    // Runs until the window closes, the game ends, the app terminates or the frame limit, then
    // tells the target the run is over. 0.
    int run(const Options& options);

    // One turn of the loop: every pending event (waiting up to `waitMs` for one while in the
    // background) and what the host left for the game, then a frame drawn and presented unless
    // in the background. False once the run is over.
    bool turn(int waitMs = 0);
    // Only the events part of a turn: everything pending and what the host left for the game, no
    // waiting, no frame (in the background, the unchanged frame again if the window asked).
    void pumpEvents();

    bool inBackground() const;
    bool over() const;
    // Frames presented in the window so far, the ones drawn again in the background among them.
    std::uint64_t framesPresented() const { return presented_; }
    // Pixels of the window that show the game's frame, in window coordinates.
    PixelRect gameArea() const { return input_.gameArea(); }
    sdl::SdlRenderer& renderer() { return renderer_; }

private:
    void handle(const SDL_Event& e);
    void applyHostChanges();
    void drawFrame();

    Window& window_;
    LoopTarget& target_;
    HostInbox& inbox_;
    sdl::SdlRenderer renderer_;
    InputTranslator input_;
    LifecycleFilter filter_;
    bool quit_ = false;
    bool redraw_ = false;  // the window wants the unchanged frame again
    std::uint64_t presented_ = 0;
};

}  // namespace engine::platform
