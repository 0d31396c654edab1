/*
 * Chooses the design area from the current controller's size at each call; a square counts as
 * portrait, no controller as landscape.
 */
#include "app/Layout.h"

#include "engine/screen/ScreenController.h"

namespace layout {

bool isLandscape() {
    const auto* c = engine::ScreenController::current();
    if (!c) return true;
    const engine::Size s = c->winSize();
    return s.width > s.height;
}

engine::Size designArea() { return isLandscape() ? engine::Size{1024, 768} : engine::Size{768, 1024}; }

}  // namespace layout
