/*
 * Turns one SDL event at a time into calls on the loop target or the host inbox, and returns what
 * is left for the loop to do. Positions go through gameArea(), worked out afresh from the window's
 * current size, so no stale size is kept after a resize. mouseDown_ and fingers_ hold the touches
 * in progress: a press inside the game area opens one, and moves and releases count only while it
 * is open. cancelTouches() closes them all.
 */
#include "engine/platform/InputTranslator.h"

#include <algorithm>

#include "engine/host/HostInbox.h"
#include "engine/input/Touch.h"
#include "engine/platform/LoopTarget.h"
#include "engine/platform/Window.h"

namespace engine::platform {
namespace {
constexpr int kMouseTouchId = 0;

bool isInput(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEMOTION ||
           type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION || type == SDL_KEYUP;
}

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }
}  // namespace

InputTranslator::InputTranslator(const Window& window, LoopTarget& target, HostInbox& inbox)
    : window_(window), target_(target), inbox_(inbox) {}

PixelRect InputTranslator::gameArea() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_.sdlWindow(), &w, &h);
    // A window with no width or height counts as one pixel, so viewportFor() gets no zero size
    // from here.
    return viewportFor(target_.frameSize(), std::max(w, 1), std::max(h, 1));
}

FramePoint InputTranslator::toFrame(WindowPoint p) const {
    return windowToFrame(p, gameArea(), target_.frameSize());
}

// Counts up from 1 past the ids in use: with fingers 1 and 3 down, the next one gets 2.
int InputTranslator::freeTouchId() const {
    for (int id = kMouseTouchId + 1;; ++id) {
        bool taken = false;
        for (const auto& [key, f] : fingers_) taken = taken || f.id == id;
        if (!taken) return id;
    }
}

// No event comes with this call, so each touch is cancelled where it was last seen. With the state
// cleared, a release that arrives later finds no touch and sends no second ending.
void InputTranslator::cancelTouches() {
    if (mouseDown_) target_.pointer(TouchPhase::Cancelled, kMouseTouchId, mouseAt_);
    mouseDown_ = false;
    for (const auto& [key, f] : fingers_) target_.pointer(TouchPhase::Cancelled, f.id, f.at);
    fingers_.clear();
}

InputTranslator::Outcome InputTranslator::handle(const SDL_Event& e) {
    // Only input is dropped: window events must still pass in the background, or regaining the
    // focus could not bring the game back.
    if (isInput(e.type) && inbox_.inBackground()) return Outcome::None;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_.sdlWindow(), &winW, &winH);
    // Fingers come in 0..1 of the window, the mouse in its pixels.
    const auto finger = [&] {
        // In a window 800 pixels wide, a finger at 0.25 is at 200.
        return WindowPoint{e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH)};
    };
    const auto button = [&] {
        return WindowPoint{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
    };
    switch (e.type) {
        case SDL_QUIT:
            return Outcome::Quit;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            if (!gameArea().contains(button())) break;
            mouseDown_ = true;
            mouseAt_ = toFrame(button());
            target_.pointer(TouchPhase::Began, kMouseTouchId, mouseAt_);
            break;
        }
        case SDL_MOUSEMOTION:
            // The area is checked at the press alone, so a drag that leaves the game's part of the
            // window keeps its touch.
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                mouseAt_ = toFrame({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                target_.pointer(TouchPhase::Moved, kMouseTouchId, mouseAt_);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                mouseAt_ = toFrame(button());
                target_.pointer(TouchPhase::Ended, kMouseTouchId, mouseAt_);
            }
            break;
        case SDL_FINGERDOWN: {
            if (!gameArea().contains(finger())) break;
            // SDL's finger ids need not be small or start at 1, so the game gets an id of its own
            // and the map ties the two together until the finger lifts.
            const int id = freeTouchId();
            fingers_[e.tfinger.fingerId] = {id, toFrame(finger())};
            target_.pointer(TouchPhase::Began, id, fingers_[e.tfinger.fingerId].at);
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                it->second.at = toFrame(finger());
                target_.pointer(TouchPhase::Moved, it->second.id, it->second.at);
            }
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                target_.pointer(TouchPhase::Ended, it->second.id, toFrame(finger()));
                // Erased last: the call above still reads the entry, and once it is gone its id is
                // free for the next finger.
                fingers_.erase(it);
            }
            break;
        case SDL_KEYUP:
            // Acting on the release gives one step back however long the key is held.
            if (!e.key.repeat && isBackKey(e.key.keysym.sym)) target_.back();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Told to the inbox, not to the target: the loop passes the change on after
                    // the pending events, and cancels the touches then.
                    inbox_.toBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    inbox_.toForeground();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Uncovered or mapped while paused: the last frame again, not a new one.
                    return Outcome::Redraw;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return Outcome::DeviceReset;
        default:
            break;
    }
    return Outcome::None;
}

}  // namespace engine::platform
