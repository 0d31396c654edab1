#pragma once
#include "engine/core/Geometry.h"

namespace engine {

// One finger. The view point is in window pixels (origin top-left, y down); location() is the
// same point in design units (origin bottom-left, y up).
struct Touch {
    int id = 0;
    Vec2 viewPoint;
    Vec2 designPoint;
    Vec2 locationInView() const { return viewPoint; }
    Vec2 location() const { return designPoint; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Key codes the game looks at. The device back key and Escape share one code.
namespace keycode {
constexpr int kBack = 6;
constexpr int kEscape = kBack;
}  // namespace keycode

}  // namespace engine
