#pragma once
// The frame loop of the game on a device or a desktop: one window, SDL's events turned into the
// game's touches, back key and lifecycle, a frame every 1/60 s, drawn and presented. While the
// game is in the background the loop sleeps on events: no frame is made, input that arrives then
// is dropped, and the window is drawn again, unchanged, only when it is uncovered or shown.
//
// Events that SDL may raise on another thread (on Android the activity's: the app going to the
// background or ending, low memory) are caught by an event filter, which does at once only what
// the host needs before it goes on (the process may be frozen or killed right after): it marks
// the state, pauses the sound and writes the store, under the store's own lock. It never waits
// for a frame. Everything else (the game's own pause and resume, cancelled touches, released
// textures) happens on the loop's thread at its next turn, in the order the events came. The
// loop's one lock covers only the sound's pause and resume and the store's write, never a frame,
// an SDL event call or SDL's teardown, so neither thread waits for the other inside SDL.
#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/platform/LoopTarget.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {
class AudioPlayer;
}

namespace engine::platform {

inline constexpr int kExitNoDisplay = 69;    // no window can be opened
inline constexpr int kExitCannotWrite = 73;  // a screenshot that cannot be written

// A rectangle in whole pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const PixelRect&) const = default;
};

// The game is landscape (the Android host locks it): a window wider than tall is the game's
// frame; any other gets a 4:3 landscape frame as wide as itself, shown letterboxed.
Size landscapeFrame(Size window);
// Where a frame is drawn in an output of w x h: all of it when the output is wider than tall
// (the game stretches to fill), else the frame's own shape, centred, with black bars.
PixelRect viewportFor(Size frame, int w, int h);

// A window and its renderer (accelerated when there is one, else software).
class Window {
public:
    // `error` says why when no window could be made. A driver that draws nowhere (SDL's
    // "dummy" or "offscreen") counts as no display unless SDL_VIDEODRIVER named it. A
    // `fullscreen` window covers its display (SDL_WINDOW_FULLSCREEN_DESKTOP: on Android SDL
    // then hides the status and navigation bars). Without `withRenderer`, openRenderer() makes
    // it later (the first screen's pictures are decoded meanwhile).
    static std::unique_ptr<Window> open(const char* title, Size size, std::string& error,
                                        bool fullscreen = false, bool withRenderer = true);
    bool openRenderer(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // In window coordinates: on a device the whole screen, whatever size was asked for.
    Size size() const;
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    Window(SDL_Window* w, SDL_Renderer* r) : window_(w), renderer_(r) {}
    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

class AppLoop {
public:
    struct Options {
        std::optional<std::uint64_t> frames;  // stop after this many game frames
        std::string screenshot;               // a PNG of the last frame when the run ends
        // What start-up put off, once, on the loop's thread and under no lock of the loop's: right
        // after the first frame is presented (true), or when the run ends without one (false).
        std::function<void(bool presented)> afterFirstPresent = nullptr;
        // Opens the sound device once the first frame is presented, on a thread of its own, so
        // no frame waits for it (a device can take a tenth of a second, longer when there is
        // none); its player is handed to `soundOpened` on the loop's thread at the next turn
        // after. A run that ends first waits for it and closes it unused.
        std::function<std::unique_ptr<AudioPlayer>()> openSound = nullptr;
        std::function<void(std::unique_ptr<AudioPlayer>)> soundOpened = nullptr;
    };

    // One loop per process: it installs SDL's event filter for the lifecycle events.
    AppLoop(Window& window, LoopTarget& target);
    ~AppLoop();
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    // Runs until the window closes, the game ends, the app terminates or the frame limit; then
    // writes the screenshot. 0, or kExitCannotWrite.
    int run(const Options& options);

    // One turn of the loop: every pending event (waiting up to `waitMs` for one while in the
    // background) and what the filter left for the game, then a frame drawn and presented unless
    // in the background. False once the run is over.
    bool turn(int waitMs = 0);
    // Only the events part of a turn: everything pending and what the filter left for the game,
    // no waiting, no frame (in the background, the unchanged frame again if the window asked).
    void pumpEvents();

    bool inBackground() const { return background_; }
    bool over() const { return over_; }
    // Frames presented in the window so far, the ones drawn again in the background among them.
    std::uint64_t framesPresented() const { return presented_; }
    // Pixels of the window that show the game's frame, in window coordinates.
    PixelRect gameArea() const;
    sdl::SdlRenderer& renderer() { return renderer_; }

    // The SDL event filter's work, on whichever thread raised the event; public for the filter
    // function.
    void onFilteredEvent(const SDL_Event& e);

private:
    // What the game is still to be told, in order.
    enum class GameChange : unsigned char { Background, Foreground };

    void handle(const SDL_Event& e);
    // Any thread: the host's part of a change, done at once; the game's part is queued.
    void toBackground();
    void toForeground();
    void queueGameChange(GameChange change);  // with hostMutex_ held
    // The loop's thread: the game's part of what the host side took in.
    void applyHostChanges();
    void drawFrame();
    Vec2 toFrame(float windowX, float windowY) const;
    int freeTouchId() const;
    void cancelTouches();
    // Pauses the sound when the host has gone to the background (the filter could not while
    // the device was being opened).
    void pauseSoundIfInBackground();
    // With hostMutex_ held: pauses (or resumes) the sound when the host is in the background
    // (or not); nothing while the device is being opened, whose hand-over does it then.
    void setSoundPausedLocked(bool paused);

    Window& window_;
    LoopTarget& target_;
    sdl::SdlRenderer renderer_;

    // Held by the filter for the host's part of a change (a sound pause and a store write at
    // most) and by the loop's thread to take the game's part; never across a frame or an SDL
    // event call.
    std::mutex hostMutex_;
    // Held by the thread that opens the sound device after the first frame; the filter and the
    // loop's thread only try it, and leave the sound to the hand-over when it is taken.
    std::mutex soundOpening_;
    std::vector<GameChange> gameChanges_;  // at most two: see queueGameChange()
    std::atomic<bool> background_ = false;
    std::atomic<bool> over_ = false;
    std::atomic<bool> lowMemory_ = false;  // textures to release at the next turn
    // The loop's thread only.
    bool redraw_ = false;  // the window wants the unchanged frame again
    std::uint64_t presented_ = 0;
    bool mouseDown_ = false;
    Vec2 mouseAt_;
    struct Finger {
        int id = 0;
        Vec2 at;
    };
    std::map<SDL_FingerID, Finger> fingers_;
};

}  // namespace engine::platform
