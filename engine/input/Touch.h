#pragma once
#include "engine/core/Points.h"

namespace engine {

// One finger: where it is in the frame (the view's pixels), and the same point in design units.
struct Touch {
    int id = 0;
    FramePoint framePoint;
    DesignPoint designPoint;
    FramePoint locationInView() const { return framePoint; }
    DesignPoint location() const { return designPoint; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Key codes the game looks at. The device back key and Escape share one code.
namespace keycode {
constexpr int kBack = 6;
constexpr int kEscape = kBack;
}  // namespace keycode

}  // namespace engine
