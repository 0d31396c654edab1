#pragma once
// The menus' input hold-off: unlike a room, a menu switches the whole event delivery off and
// on, for every listener of every screen (the fade of a screen change switches it back on).
#include "app/GameScreen.h"

class MenuScreen : public GameScreen {
public:
    // Input off now, back on after `seconds` (a later call replaces an earlier pending return).
    void HoldTouchOFF(double seconds);
    void DisableTouch();
    void EnableTouch();

protected:
    static constexpr const char* kTouchEndedLine = "pos[%d]=Vec2(%0.2f,%0.2f);";
};
