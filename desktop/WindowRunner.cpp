#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "desktop/HostOverlayView.h"
#include "desktop/LinkOpener.h"
#include "desktop/Runners.h"
#include "desktop/Screenshot.h"
#include "desktop/Session.h"
#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "engine/input/Touch.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/screen/ScreenController.h"
#include "engine/store/KeyValueStore.h"

namespace desktop {
namespace {

constexpr double kFramesPerSecond = 60;
constexpr double kMaxLagSeconds = 0.25;  // behind by more than this (a stall): catch up at once
constexpr int kMouseTouchId = 0;

void explainNoDisplay(const std::string& program, const char* why) {
    std::fprintf(
        stderr,
        "%s: cannot open a window (%s).\n"
        "There seems to be no display to show the game on. Either:\n"
        "  - run it from a desktop session, or under a virtual display:  xvfb-run -a %s\n"
        "  - or let the headless player play every room and write screenshots:  %s --headless "
        "--screenshots DIR\n"
        "  - or play back a recorded session without any display:  %s --replay FILE --screenshot out.png\n",
        program.c_str(), why, program.c_str(), program.c_str(), program.c_str());
}

// SDL's events as the game's inputs: the left mouse button is touch 0, each finger on a touch
// screen its own touch from 1 up; the back key, and focus or minimising as background.
class WindowInput {
public:
    WindowInput(Session& session, SDL_Window* window) : session_(session), window_(window) {}

    // False when the window asks to close.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    mouseAt_ = fromWindow(e.button.x, e.button.y);
                    session_.pointer(engine::TouchPhase::Began, kMouseTouchId, mouseAt_);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                    mouseAt_ = fromWindow(e.motion.x, e.motion.y);
                    session_.pointer(engine::TouchPhase::Moved, kMouseTouchId, mouseAt_);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = false;
                    mouseAt_ = fromWindow(e.button.x, e.button.y);
                    session_.pointer(engine::TouchPhase::Ended, kMouseTouchId, mouseAt_);
                }
                break;
            case SDL_FINGERDOWN: {
                const int id = freeTouchId();
                fingers_[e.tfinger.fingerId] = {id, fromUnit(e.tfinger.x, e.tfinger.y)};
                session_.pointer(engine::TouchPhase::Began, id, fingers_[e.tfinger.fingerId].at);
                break;
            }
            case SDL_FINGERMOTION:
                if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                    it->second.at = fromUnit(e.tfinger.x, e.tfinger.y);
                    session_.pointer(engine::TouchPhase::Moved, it->second.id, it->second.at);
                }
                break;
            case SDL_FINGERUP:
                if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                    session_.pointer(engine::TouchPhase::Ended, it->second.id,
                                     fromUnit(e.tfinger.x, e.tfinger.y));
                    fingers_.erase(it);
                }
                break;
            case SDL_KEYUP:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                      e.key.keysym.sym == SDLK_AC_BACK))
                    session_.key(engine::keycode::kBack);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        toBackground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        toForeground();
                        break;
                    default:
                        break;
                }
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) minimised_ = false;
                break;
            default:
                break;
        }
        return true;
    }

    bool minimised() const { return minimised_; }

private:
    struct Finger {
        int id = 0;
        engine::Vec2 at;
    };

    // The game's view keeps the launch size: points scale from the window as it is now.
    engine::Vec2 fromWindow(int x, int y) const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        const engine::Size frame = session_.config().window;
        return {static_cast<float>(x) * frame.width / static_cast<float>(std::max(w, 1)),
                static_cast<float>(y) * frame.height / static_cast<float>(std::max(h, 1))};
    }
    engine::Vec2 fromUnit(float x, float y) const {
        const engine::Size frame = session_.config().window;
        return {x * frame.width, y * frame.height};
    }
    int freeTouchId() const {
        for (int id = kMouseTouchId + 1;; ++id) {
            bool taken = false;
            for (const auto& [key, f] : fingers_) taken = taken || f.id == id;
            if (!taken) return id;
        }
    }
    void toBackground() {
        if (background_) return;
        background_ = true;
        // Fingers down when the window goes away are cancelled, as a phone does.
        if (mouseDown_) session_.pointer(engine::TouchPhase::Cancelled, kMouseTouchId, mouseAt_);
        mouseDown_ = false;
        for (const auto& [key, f] : fingers_) session_.pointer(engine::TouchPhase::Cancelled, f.id, f.at);
        fingers_.clear();
        session_.enterBackground();
    }
    void toForeground() {
        if (!background_) return;
        background_ = false;
        session_.enterForeground();
    }

    Session& session_;
    SDL_Window* window_;
    bool mouseDown_ = false;
    engine::Vec2 mouseAt_;
    std::map<SDL_FingerID, Finger> fingers_;
    bool background_ = false;
    bool minimised_ = false;
};

}  // namespace

int runWindow(const Options& options, const std::string& program) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        explainNoDisplay(program, SDL_GetError());
        return kExitNoDisplay;
    }
    // Without a display SDL falls back to a driver that draws nowhere; that is no window to play
    // in, unless someone asked for it by name (SDL_VIDEODRIVER=dummy, as the tests do).
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((!asked || !*asked) && (driver == "offscreen" || driver == "dummy")) {
        explainNoDisplay(program,
                         ("no display; SDL offers only its \"" + driver + "\" video driver").c_str());
        SDL_Quit();
        return kExitNoDisplay;
    }
    const engine::Size size = options.window;
    SDL_Window* window = SDL_CreateWindow("Tidy Nest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(size.width), static_cast<int>(size.height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Renderer* sdlRenderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        explainNoDisplay(program, SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return kExitNoDisplay;
    }

    if (!options.artwork.empty()) useArtwork(options.artwork);
    int status = 0;
    {
        std::unique_ptr<engine::AudioPlayer> audio = engine::sdl::SdlMixerAudioPlayer::create();
        Session::Config config;
        config.window = size;
        config.seed = options.seed ? *options.seed : std::random_device{}();
        config.storeFolder = engine::KeyValueStore::defaultFolder();
        config.artwork =
            options.artwork.empty() ? std::string() : std::filesystem::absolute(options.artwork).string();
        StandInHost::Opener opener;
        if (options.openLinks) opener = [](const std::string& url) { openInBrowser(url); };
        Session session(config, *audio, std::make_shared<StandInHost>(size, opener));
        if (!options.recordFile.empty() && session.record(options.recordFile))
            std::fprintf(stderr, "%s: recording to %s (seed %u)\n", program.c_str(),
                         options.recordFile.c_str(), config.seed);
        session.launch();

        engine::sdl::SdlRenderer renderer(sdlRenderer);
        WindowInput input(session, window);
        const double ticksPerFrame = static_cast<double>(SDL_GetPerformanceFrequency()) / kFramesPerSecond;
        const double maxLag = static_cast<double>(SDL_GetPerformanceFrequency()) * kMaxLagSeconds;
        double due = static_cast<double>(SDL_GetPerformanceCounter());
        bool open = true;
        while (open && !session.ended()) {
            for (SDL_Event e; open && SDL_PollEvent(&e);) open = input.handle(e);
            if (!open || session.ended()) break;
            session.frame();
            if (!input.minimised()) {
                renderer.drawFrame(session.controller());
                drawHostOverlay(sdlRenderer, session.host());
                SDL_RenderPresent(sdlRenderer);
            }
            if (options.frames && session.framesRun() >= *options.frames) break;
            due += ticksPerFrame;
            const double now = static_cast<double>(SDL_GetPerformanceCounter());
            if (now < due)
                SDL_Delay(static_cast<Uint32>((due - now) * 1000.0 / SDL_GetPerformanceFrequency()));
            else if (now - due > maxLag)
                due = now;
        }
        session.finish();
        if (!options.screenshot.empty() && !writeScreenshot(session, options.screenshot))
            status = kExitCannotWrite;
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace desktop
