#pragma once
// What a child-like player needs of a running game: to see its screen, to let 1/60 s frames
// pass and to put a finger on it at design points. The test harness provides it, and so does
// the desktop runner's headless player over its session, so the same players play both.
#include <cmath>

#include "engine/core/Geometry.h"
#include "engine/core/Points.h"
#include "engine/scene/Node.h"
#include "engine/screen/ScreenController.h"

namespace harness {

class Playable {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    virtual ~Playable() = default;

    virtual engine::ScreenController& controller() = 0;
    // The screen layer of the running scene, or null while a fade runs.
    virtual engine::Node* screen() const = 0;
    template <class T>
    T* screenAs() const {
        return dynamic_cast<T*>(screen());
    }

    virtual void frame() = 0;  // one 1/60 s frame
    // Whole frames covering `seconds`.
    void advance(double seconds) {
        const long frames = std::lround(std::ceil(seconds / kFrameSeconds - 1e-6));
        for (long i = 0; i < frames; ++i) frame();
    }

    // A finger at a design point: each player turns it into what its input path takes.
    virtual void touchDown(engine::DesignPoint p, int id = 0) = 0;
    virtual void touchMove(engine::DesignPoint p, int id = 0) = 0;
    virtual void touchUp(engine::DesignPoint p, int id = 0) = 0;
};

}  // namespace harness
