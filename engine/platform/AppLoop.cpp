#include "engine/platform/AppLoop.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/render/sdl/Offscreen.h"

namespace engine::platform {
namespace {

constexpr double kFramesPerSecond = 60;
constexpr double kMaxLagSeconds = 0.25;  // behind by more than this (a stall): catch up at once
constexpr int kBackgroundWaitMs = 250;   // how long one sleep on events lasts in the background
constexpr int kMouseTouchId = 0;

AppLoop* g_loop = nullptr;  // the loop whose filter is installed

bool isLifecycle(Uint32 type) {
    switch (type) {
        case SDL_APP_TERMINATING:
        case SDL_APP_LOWMEMORY:
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            return true;
        default:
            return false;
    }
}

int SDLCALL lifecycleFilter(void* userdata, SDL_Event* e) {
    if (e && isLifecycle(e->type)) static_cast<AppLoop*>(userdata)->onFilteredEvent(*e);
    return 1;  // queued as well, so it wakes a loop asleep on events
}

bool mixerOpen() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

}  // namespace

Size landscapeFrame(Size window) {
    if (window.width > window.height) return window;
    return {window.width, std::max(1.0f, std::round(window.width * 3 / 4))};
}

PixelRect viewportFor(Size frame, int w, int h) {
    if (w > h || frame.width <= 0 || frame.height <= 0) return {0, 0, w, h};
    const int boxH = std::min(h, static_cast<int>(std::lround(w * frame.height / frame.width)));
    const int boxW = std::min(w, static_cast<int>(std::lround(boxH * frame.width / frame.height)));
    return {(w - boxW) / 2, (h - boxH) / 2, boxW, boxH};
}

// ---- Window ------------------------------------------------------------------------------------

std::unique_ptr<Window> Window::open(const char* title, Size size, std::string& error, bool fullscreen,
                                     bool withRenderer) {
    // One finger is one touch: no mouse events made up from touches, nor touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The Android back key arrives as SDLK_AC_BACK instead of finishing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Never the joystick or game controller subsystems: on Android their HIDAPI driver starts SDL
    // 2.26.5's HIDDeviceManager, which registers broadcast receivers without an export flag, and
    // for an app targeting API 34 or later Android 14 refuses that with an exception.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((!asked || !*asked) && (driver == "offscreen" || driver == "dummy")) {
        error = "no display; SDL offers only its \"" + driver + "\" video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(
        title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.width),
        static_cast<int>(size.height),
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<Window> made(new Window(window, nullptr));
    if (withRenderer && !made->openRenderer(error)) return nullptr;
    return made;
}

bool Window::openRenderer(std::string& error) {
    if (renderer_) return true;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) error = SDL_GetError();
    return renderer_ != nullptr;
}

Size Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// ---- AppLoop -----------------------------------------------------------------------------------

AppLoop::AppLoop(Window& window, LoopTarget& target)
    : window_(window), target_(target), renderer_(window.sdlRenderer()) {
    if (g_loop)
        logError("platform: a second frame loop in one process; the lifecycle filter follows the new one");
    g_loop = this;
    SDL_SetEventFilter(lifecycleFilter, this);
}

AppLoop::~AppLoop() {
    if (g_loop == this) {
        SDL_SetEventFilter(nullptr, nullptr);
        g_loop = nullptr;
    }
}

void AppLoop::onFilteredEvent(const SDL_Event& e) {
    // Runs on the thread that raised the event, maybe while a frame is under way: nothing here
    // touches the game, the renderer or its textures.
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            toBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            toForeground();
            break;
        case SDL_APP_TERMINATING: {
            std::lock_guard<std::mutex> lock(hostMutex_);
            if (!over_) {
                target_.flushStore();
                over_ = true;
            }
            break;
        }
        case SDL_APP_LOWMEMORY:
            // The textures belong to the loop's thread (on Android its GL context is current
            // there only); they go at its next turn.
            lowMemory_ = true;
            break;
        default:
            break;
    }
}

void AppLoop::toBackground() {
    std::lock_guard<std::mutex> lock(hostMutex_);
    if (background_) return;
    background_ = true;
    queueGameChange(GameChange::Background);
    // Not while the sound device is being opened (that may raise SDL events, so no waiting for
    // it here): the loop pauses the sound itself once the device is handed over.
    setSoundPausedLocked(true);
    target_.flushStore();
}

void AppLoop::toForeground() {
    std::lock_guard<std::mutex> lock(hostMutex_);
    if (!background_) return;
    background_ = false;
    queueGameChange(GameChange::Foreground);
}

void AppLoop::setSoundPausedLocked(bool paused) {
    if (background_ != paused) return;      // the host has turned again meanwhile
    if (!soundOpening_.try_lock()) return;  // the hand-over after the opening sets it
    const std::lock_guard<std::mutex> sound(soundOpening_, std::adopt_lock);
    if (!mixerOpen()) return;
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

void AppLoop::pauseSoundIfInBackground() {
    std::lock_guard<std::mutex> lock(hostMutex_);
    setSoundPausedLocked(true);
}

void AppLoop::queueGameChange(GameChange change) {
    // Changes alternate. When the two waiting are this change and its undoing, the undoing is
    // dropped instead: the game hears of the change once, and a host that goes back and forth
    // faster than the loop turns leaves at most two changes waiting, not a queue that grows.
    const std::size_t n = gameChanges_.size();
    if (n >= 2 && gameChanges_[n - 2] == change)
        gameChanges_.pop_back();
    else
        gameChanges_.push_back(change);
}

void AppLoop::applyHostChanges() {
    std::vector<GameChange> changes;
    {
        std::lock_guard<std::mutex> lock(hostMutex_);
        changes.swap(gameChanges_);
    }
    for (GameChange change : changes) {
        if (change == GameChange::Background) {
            cancelTouches();
            target_.enterBackground();
            // Again here: a frame that was under way while the filter paused the sound may have
            // started an effect since.
            pauseSoundIfInBackground();
        } else {
            {
                // Not if the host has gone away again meanwhile: its filter paused the sound.
                // Not while the device is being opened either: nothing plays yet.
                std::lock_guard<std::mutex> lock(hostMutex_);
                setSoundPausedLocked(false);
            }
            target_.enterForeground();
        }
    }
    if (lowMemory_.exchange(false)) {
        const std::size_t before = renderer_.store().size();
        renderer_.streamer().lowMemory();
        platformLog(LogPriority::Info, "engine", "low memory: released %zu textures not in use",
                    before - renderer_.store().size());
    }
}

void AppLoop::cancelTouches() {
    // Fingers down when the game goes away are cancelled, as a phone does.
    if (mouseDown_) target_.pointer(TouchPhase::Cancelled, kMouseTouchId, mouseAt_);
    mouseDown_ = false;
    for (const auto& [key, f] : fingers_) target_.pointer(TouchPhase::Cancelled, f.id, f.at);
    fingers_.clear();
}

PixelRect AppLoop::gameArea() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_.sdlWindow(), &w, &h);
    return viewportFor(target_.frameSize(), std::max(w, 1), std::max(h, 1));
}

Vec2 AppLoop::toFrame(float windowX, float windowY) const {
    const PixelRect area = gameArea();
    const Size frame = target_.frameSize();
    return {(windowX - area.x) * frame.width / static_cast<float>(std::max(area.w, 1)),
            (windowY - area.y) * frame.height / static_cast<float>(std::max(area.h, 1))};
}

int AppLoop::freeTouchId() const {
    for (int id = kMouseTouchId + 1;; ++id) {
        bool taken = false;
        for (const auto& [key, f] : fingers_) taken = taken || f.id == id;
        if (!taken) return id;
    }
}

void AppLoop::handle(const SDL_Event& e) {
    // The filter took these as they were raised; handled again from the queue, a background and
    // foreground that came in a row would be replayed after the fact.
    if (isLifecycle(e.type)) return;
    // Input that arrives in the background is dropped, not kept for the return.
    const bool input = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                       e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP ||
                       e.type == SDL_FINGERMOTION || e.type == SDL_KEYUP;
    if (input && background_) return;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_.sdlWindow(), &winW, &winH);
    switch (e.type) {
        case SDL_QUIT:
            over_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            if (!gameArea().contains(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) break;
            mouseDown_ = true;
            mouseAt_ = toFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            target_.pointer(TouchPhase::Began, kMouseTouchId, mouseAt_);
            break;
        }
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                mouseAt_ = toFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                target_.pointer(TouchPhase::Moved, kMouseTouchId, mouseAt_);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                mouseAt_ = toFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                target_.pointer(TouchPhase::Ended, kMouseTouchId, mouseAt_);
            }
            break;
        case SDL_FINGERDOWN: {
            // Fingers come in 0..1 of the window.
            const float x = e.tfinger.x * static_cast<float>(winW),
                        y = e.tfinger.y * static_cast<float>(winH);
            if (!gameArea().contains(x, y)) break;
            const int id = freeTouchId();
            fingers_[e.tfinger.fingerId] = {id, toFrame(x, y)};
            target_.pointer(TouchPhase::Began, id, fingers_[e.tfinger.fingerId].at);
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                it->second.at =
                    toFrame(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH));
                target_.pointer(TouchPhase::Moved, it->second.id, it->second.at);
            }
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                target_.pointer(
                    TouchPhase::Ended, it->second.id,
                    toFrame(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH)));
                fingers_.erase(it);
            }
            break;
        case SDL_KEYUP:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                  e.key.keysym.sym == SDLK_AC_BACK))
                target_.back();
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
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Uncovered or mapped while paused: the last frame again, not a new one.
                    redraw_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures went with the device (on Android the GL context, while paused): the
            // next frame makes the ones it draws again.
            renderer_.streamer().deviceLost();
            platformLog(LogPriority::Info, "engine", "render device reset: reloading the pictures in use");
            break;
        default:
            break;
    }
}

void AppLoop::drawFrame() {
    SDL_Renderer* r = window_.sdlRenderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const PixelRect box = viewportFor(target_.frameSize(), w, h);
    const SDL_Rect viewport{box.x, box.y, box.w, box.h};
    SDL_RenderSetViewport(r, &viewport);
    renderer_.drawFrame(target_.controller());
    target_.drawOver(r);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderPresent(r);
    ++presented_;
    redraw_ = false;
}

void AppLoop::pumpEvents() {
    SDL_Event e;
    while (!over_ && SDL_PollEvent(&e)) handle(e);
    applyHostChanges();
    // Drawing only what is there: no game time passes, and nothing is drawn unless asked.
    if (redraw_ && background_ && !over_) drawFrame();
}

bool AppLoop::turn(int waitMs) {
    if (background_ && waitMs > 0 && !over_) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, waitMs)) handle(e);
    }
    pumpEvents();
    if (over_ || target_.ended()) return !(over_ = true);
    if (!background_) {
        target_.frame();
        if (target_.ended()) return !(over_ = true);
        drawFrame();
    }
    return true;
}

int AppLoop::run(const Options& options) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double ticksPerFrame = frequency / kFramesPerSecond;
    const double maxLag = frequency * kMaxLagSeconds;
    double due = static_cast<double>(SDL_GetPerformanceCounter());
    bool putOff = static_cast<bool>(options.afterFirstPresent) || static_cast<bool>(options.openSound);
    // The opening runs on an SDL thread: SDL frees its own per-thread data when such a thread
    // ends (the device's open sets some), and on Android attaches it to the JVM and detaches it.
    struct Opening {
        AppLoop* loop;
        const Options* options;
        std::unique_ptr<AudioPlayer> sound;
        std::atomic<bool> ready = false;
    } opening{this, &options, nullptr};
    SDL_Thread* opener = nullptr;
    const auto join = [&opener] {
        SDL_WaitThread(opener, nullptr);
        opener = nullptr;
    };
    std::unique_ptr<AudioPlayer>& sound = opening.sound;
    while (turn(kBackgroundWaitMs)) {
        if (putOff && presented_ > 0) {
            putOff = false;
            if (options.afterFirstPresent) options.afterFirstPresent(true);
            if (options.openSound) {
                opener = SDL_CreateThread(
                    [](void* data) {
                        auto* o = static_cast<Opening*>(data);
                        const std::lock_guard<std::mutex> held(o->loop->soundOpening_);
                        o->sound = o->options->openSound();
                        o->ready = true;
                        return 0;
                    },
                    "sound", &opening);
                if (!opener) {
                    // No thread to be had: opened here, as the frames would have waited anyway.
                    const std::lock_guard<std::mutex> held(soundOpening_);
                    sound = options.openSound();
                    opening.ready = true;
                }
            }
        }
        if (opening.ready.exchange(false)) {
            if (opener) join();
            {
                // Handed over (the music starting) as it was opened: the filter leaves it alone.
                const std::lock_guard<std::mutex> held(soundOpening_);
                if (options.soundOpened) options.soundOpened(std::move(sound));
                sound.reset();
            }
            pauseSoundIfInBackground();
        }
        if (options.frames && target_.framesRun() >= *options.frames) break;
        if (background_) {
            due = static_cast<double>(SDL_GetPerformanceCounter());  // no catching up after a pause
            continue;
        }
        due += ticksPerFrame;
        const double now = static_cast<double>(SDL_GetPerformanceCounter());
        if (now < due)
            SDL_Delay(static_cast<Uint32>((due - now) * 1000.0 / frequency));
        else if (now - due > maxLag)
            due = now;
    }
    if (putOff && options.afterFirstPresent) options.afterFirstPresent(false);
    if (opener) join();
    if (sound) {
        // The run is over: closed unused, under the sound's lock, since the filter may be
        // pausing it from the host's thread.
        const std::lock_guard<std::mutex> held(soundOpening_);
        sound.reset();
    }
    target_.finish();
    if (options.screenshot.empty()) return 0;
    const Size frame = target_.frameSize();
    sdl::OffscreenRenderer offscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (offscreen.ok()) {
        offscreen.render(target_.controller());
        target_.drawOver(offscreen.sdlRenderer());
        if (offscreen.savePng(options.screenshot)) return 0;
    }
    logError("cannot write the screenshot %s", options.screenshot.c_str());
    return kExitCannotWrite;
}

}  // namespace engine::platform
