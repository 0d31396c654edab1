/*
 * Connects a screen to touch and key input, applies the wide layout and numbers its touch log
 * lines. Input starts late: registerListenersSoon schedules setTouchRegister, whose listeners
 * forward each event to the screen's virtual handlers. A handler should call updateTouchPoint
 * before logTouchEnd, which prints the stored point.
 */
#include "app/GameScreen.h"

#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/screen/ScreenController.h"

namespace {
constexpr double kQuietAfterBuild = 2.0;
const char* const kRegisterTimer = "setTouchRegister";
}  // namespace

void GameScreen::setTouchRegister() {
    auto* controller = engine::ScreenController::current();
    if (!controller) return;
    auto touches = engine::TouchListener::create();
    touches->setSwallowTouches(false);
    // These lambdas hold a bare `this`, so the listeners must not outlive the layer; that is why
    // addListener is given the layer as well.
    touches->onTouchBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    touches->onTouchMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
    touches->onTouchEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
    touches->onTouchCancelled = [this](const engine::Touch& t) { onTouchCancelled(t); };
    touchListener = touches.get();
    controller->eventDispatcher().addListener(touches, this);

    auto keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](int code) { onKeyReleased(code); };
    keyListener = keys.get();
    controller->eventDispatcher().addListener(keys, this);
}

void GameScreen::registerListenersSoon() {
    scheduleOnce([this] { setTouchRegister(); }, kQuietAfterBuild, kRegisterTimer);
}

void GameScreen::applyWideLayout() {
    xOffset = 0;
    if (!isIphone5) return;
    xOffset = layout::kWideOffset;
    // In landscape x is scaled, so 1024 units span 1024 * 0.8 = 819.2; otherwise the height
    // shrinks by the same factor.
    if (layout::W() > layout::H())
        setScaleX(layout::kWideSqueeze);
    else
        setScaleY(layout::kWideSqueeze);
}

void GameScreen::updateTouchPoint(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location());
}

void GameScreen::logTouchEnd(const char* format) {
    // `format` must take posIndex first, then x and y. The first line carries 0.
    engine::log(format, posIndex, touchPoint.x, touchPoint.y);
    ++posIndex;
}
