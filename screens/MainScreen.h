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
#include "screens/MenuScreen.h"

class MainScreen : public MenuScreen {
public:
    // A new scene holding one main screen at z 0 (empty if the screen cannot be built).
    static std::shared_ptr<engine::Scene> createScene();
    // The built screen, or null when the build fails.
    static std::shared_ptr<MainScreen> create();
    bool init() override;

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onKeyReleased(int keyCode) override;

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
    void onPlay();
    void onSoundSwitch();
    void onTitle();
};
