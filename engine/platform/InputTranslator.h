#pragma once
// SDL's input events as the game's: the left mouse button and each finger as touches, in pixels
// of the game's frame (WindowFrame.h); Escape, Backspace and Android's back key as the back key;
// the window losing its focus or being minimised as the host going to the background (and its
// return as the host coming back), told to the host inbox. A touch that begins outside the part
// of the window that shows the game is no touch. A finger is one touch however SDL reports it
// (the mouse events it makes of a finger are not delivered again); each finger down has the
// lowest id free, the mouse id 0. Input that arrives in the background is dropped, not kept for
// the return. The loop's thread only.
#include <SDL2/SDL.h>

#include <map>

#include "engine/core/Points.h"
#include "engine/platform/WindowFrame.h"

namespace engine {
class HostInbox;
}

namespace engine::platform {

class LoopTarget;
class Window;

class InputTranslator {
public:
    InputTranslator(const Window& window, LoopTarget& target, HostInbox& inbox);

    // What an event leaves for the loop to do.
    enum class Outcome : unsigned char {
        None,
        Quit,         // the window was closed
        Redraw,       // the window wants its frame again (uncovered, or shown)
        DeviceReset,  // the render device was lost, and its textures with it
    };
    // One event off SDL's queue (not a lifecycle event: the filter took those).
    Outcome handle(const SDL_Event& e);
    // Fingers down when the game goes away are cancelled, as a phone does.
    void cancelTouches();
    // Pixels of the window that show the game's frame, in window coordinates.
    PixelRect gameArea() const;

private:
    FramePoint toFrame(WindowPoint p) const;
    int freeTouchId() const;

    const Window& window_;
    LoopTarget& target_;
    HostInbox& inbox_;
    bool mouseDown_ = false;
    FramePoint mouseAt_;
    struct Finger {
        int id = 0;
        FramePoint at;
    };
    std::map<SDL_FingerID, Finger> fingers_;
};

}  // namespace engine::platform
