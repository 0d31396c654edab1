#include "engine/platform/AppLoop.h"

#include "engine/core/Log.h"
#include "engine/host/HostInbox.h"
#include "engine/screen/GameContext.h"

namespace engine::platform {
namespace {
constexpr double kFramesPerSecond = 60;
constexpr double kMaxLagSeconds = 0.25;  // behind by more than this (a stall): catch up at once
constexpr int kBackgroundWaitMs = 250;   // how long one sleep on events lasts in the background
}  // namespace

AppLoop::AppLoop(Window& window, LoopTarget& target)
    : window_(window),
      target_(target),
      inbox_(target.game().inbox()),
      renderer_(window.sdlRenderer()),
      input_(window, target, inbox_),
      filter_(inbox_) {}

bool AppLoop::inBackground() const { return inbox_.inBackground(); }

bool AppLoop::over() const { return quit_ || inbox_.terminated(); }

void AppLoop::handle(const SDL_Event& e) {
    // The filter took these as they were raised; handled again from the queue, a background and
    // foreground that came in a row would be replayed after the fact.
    if (LifecycleFilter::isLifecycle(e.type)) return;
    switch (input_.handle(e)) {
        case InputTranslator::Outcome::Quit:
            quit_ = true;
            break;
        case InputTranslator::Outcome::Redraw:
            redraw_ = true;
            break;
        case InputTranslator::Outcome::DeviceReset:
            // The textures went with the device (on Android the GL context, while paused): the
            // next frame makes the ones it draws again.
            renderer_.streamer().deviceLost();
            platformLog(LogPriority::Info, "engine", "render device reset: reloading the pictures in use");
            break;
        case InputTranslator::Outcome::None:
            break;
    }
}

void AppLoop::applyHostChanges() {
    inbox_.applyLifecycle([this](HostInbox::Change change) {
        if (change == HostInbox::Change::Background) {
            input_.cancelTouches();
            target_.enterBackground();
        } else {
            target_.enterForeground();
        }
    });
    if (inbox_.takeLowMemory()) {
        // The textures belong to this thread (on Android its GL context is current here only).
        const std::size_t before = renderer_.store().size();
        renderer_.streamer().lowMemory();
        platformLog(LogPriority::Info, "engine", "low memory: released %zu textures not in use",
                    before - renderer_.store().size());
    }
}

void AppLoop::drawFrame() {
    SDL_Renderer* r = window_.sdlRenderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const PixelRect box = viewportFor(target_.frameSize(), w, h);
    const SDL_Rect viewport{box.x, box.y, box.w, box.h};
    SDL_RenderSetViewport(r, &viewport);
    renderer_.drawFrame(target_.game().controller());
    target_.drawOver(r);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderPresent(r);
    ++presented_;
    redraw_ = false;
}

void AppLoop::pumpEvents() {
    SDL_Event e;
    while (!over() && SDL_PollEvent(&e)) handle(e);
    applyHostChanges();
    // Drawing only what is there: no game time passes, and nothing is drawn unless asked.
    if (redraw_ && inBackground() && !over()) drawFrame();
}

bool AppLoop::turn(int waitMs) {
    if (inBackground() && waitMs > 0 && !over()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, waitMs)) handle(e);
    }
    pumpEvents();
    if (over() || target_.ended()) return !(quit_ = true);
    if (!inBackground()) {
        target_.frame();
        if (target_.ended()) return !(quit_ = true);
        drawFrame();
    }
    return true;
}

int AppLoop::run(const Options& options) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double ticksPerFrame = frequency / kFramesPerSecond;
    const double maxLag = frequency * kMaxLagSeconds;
    double due = static_cast<double>(SDL_GetPerformanceCounter());
    bool putOff = static_cast<bool>(options.afterFirstPresent);
    while (turn(kBackgroundWaitMs)) {
        if (putOff && presented_ > 0) {
            putOff = false;
            options.afterFirstPresent(true);
        }
        if (options.frames && target_.framesRun() >= *options.frames) break;
        if (inBackground()) {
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
    if (putOff) options.afterFirstPresent(false);
    target_.finish();
    return 0;
}

}  // namespace engine::platform
