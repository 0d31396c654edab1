#pragma once
// Room selection: one room card on show at a time, next and previous buttons to page through
// the five, a home button back to the main screen and a lock badge on the three rooms that
// open only after a rewarded video. Tapping the card on show opens its room. Coming back from
// a room (whichLevel 1..5) the screen shows that room's card behind a short loading curtain.
//
// Input stays off for the first 2 s after the build. A paging button at opacity 150 is
// disabled; a card at opacity 150 carries a visible badge and is still locked.
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/MenuScreen.h"

class LevelScreen : public MenuScreen {
public:
    // A new scene holding one level screen at z 0 (empty if the screen cannot be built).
    static std::shared_ptr<engine::Scene> createScene();
    // The built screen, or null when the build fails.
    static std::shared_ptr<LevelScreen> create();
    bool init() override;

    // Shows the card at shownIndex (springing up from nothing) and sets the paging buttons.
    void NextPreviousMethod();
    // Opens the room numbered by whichLevel; a locked room first asks the host for a rewarded
    // video and is stored as unlocked for good.
    void LevelRedirect();

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onKeyReleased(int keyCode) override;

    engine::Sprite* background = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* previousButton = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* loadingCurtain = nullptr;
    // These two keep their own references until the screen goes; the scene graph shows them.
    std::vector<std::shared_ptr<engine::Sprite>> levelCards;  // card i opens room i + 1
    std::vector<std::shared_ptr<engine::Sprite>> lockBadges;  // badge i is a child of card i
    int shownIndex = 0;                                       // the card on show, 0..4

private:
    void applyStoredLocks();
    void raiseCurtain();
    void openCard(int index);
};
