/*
 * Switches the controller's event delivery off and on, with one named timer for the delayed
 * return.
 */
#include "screens/MenuScreen.h"

#include "engine/screen/ScreenController.h"

namespace {
const char* const kEnableTimer = "EnableTouch";
}

void MenuScreen::HoldTouchOFF(double seconds) {
    DisableTouch();
    // Without this, the return from an earlier 0.5 s hold would cut a later 2 s hold short.
    unschedule(kEnableTimer);
    scheduleOnce([this] { EnableTouch(); }, seconds, kEnableTimer);
}

void MenuScreen::DisableTouch() {
    if (auto* c = engine::ScreenController::current()) c->eventDispatcher().setEnabled(false);
}
void MenuScreen::EnableTouch() {
    if (auto* c = engine::ScreenController::current()) c->eventDispatcher().setEnabled(true);
}
