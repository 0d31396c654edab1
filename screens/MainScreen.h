#pragma once
// The first screen after launch and the one the level selection returns to: the title, a
// character, the play button, the sound switch and the two buttons that hand over to the host
// (more apps, rate us). Play leads to the level selection; the back key ends the game.
//
// Input stays off for the first 2 s after the build. A sprite whose opacity is 254 is busy with
// its tap animation and ignores taps until it is back at 255.
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class MainScreen : public engine::Layer {
   public:
    // A new scene holding one main screen at z 0 (empty if the screen cannot be built).
    static std::shared_ptr<engine::Scene> createScene();
    // The built screen, or null when the build fails.
    static std::shared_ptr<MainScreen> create();
    bool init() override;

    // Binds a one-touch listener and a back-key listener to this layer.
    void setTouchRegister();
    // Input off now, back on after `seconds` (a later call replaces an earlier pending return).
    void HoldTouchOFF(double seconds);
    // The whole event delivery, for every screen: touches and keys alike.
    void DisableTouch();
    void EnableTouch();

    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onTouchCancelled(const engine::Touch& touch);
    void onKeyReleased(int keyCode);

    engine::Vec2 touchPoint;  // last touch, in this layer's own (unsqueezed) coordinates
    float xOffset = 0;
    int posIndex = 0;  // numbers the touch-ended log lines
    // Also the timer of the pending switch to the level selection: it runs an action only then.
    engine::Sprite* background = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* rateUsButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* eyeBlink = nullptr;  // a child of character

   private:
    void updateTouchPoint(const engine::Touch& touch);
    void logTouchEnd();
    void onPlay();
    void onSoundSwitch();
    void onTitle();
};
