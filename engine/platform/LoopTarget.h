#pragma once
// What the platform loop drives: one running game, fed with the device's inputs in pixels of
// the game's frame (origin top-left, y down) and advanced one frame at a time. The library's
// entry gives the game alone; a desktop runner wraps it with its stand-in host and recorder.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/core/Points.h"
#include "engine/input/Touch.h"

struct SDL_Renderer;

namespace engine {
class GameContext;
}

namespace engine::platform {

class LoopTarget {
public:
    virtual ~LoopTarget() = default;

    // The game's view in pixels, fixed at launch; the loop maps the window onto it.
    virtual Size frameSize() const = 0;

    virtual void pointer(TouchPhase phase, int id, FramePoint p) = 0;
    virtual void back() = 0;
    // Game time and sound stop; called once per stay in the background, on the loop's thread
    // between frames.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    // One frame of game time.
    virtual void frame() = 0;
    virtual bool ended() const = 0;
    virtual std::uint64_t framesRun() const = 0;
    // The game it runs: the loop draws its controller's scene and takes the host's news through
    // its inbox.
    virtual GameContext& game() = 0;
    virtual const GameContext& game() const = 0;

    // Draws what the host shows over the game (adverts), over the whole of `renderer`'s viewport.
    virtual void drawOver(SDL_Renderer* /*renderer*/) {}
    // The run is over (window closed, frame limit, game ended).
    virtual void finish() {}
};

}  // namespace engine::platform
