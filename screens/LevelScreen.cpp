/*
 * Shows a carousel of five room cards, one at a time, and starts the room whose card is tapped.
 * The cards are stacked at the screen centre, and scale decides which one shows: 1 for the current
 * card, 0 for the others. Paging moves shownIndex and then redraws from it, while a card tap
 * writes the global whichLevel and leaves the scene change to a short timer. On the next visit
 * whichLevel picks the card to open on. Cards with a lock key look dimmed and badged until the
 * key-value store says they have been opened once.
 */
#include "screens/LevelScreen.h"

#include <array>
#include <cstdio>
#include <string>

#include "app/Feedback.h"
#include "app/Globals.h"
#include "app/Layout.h"
#include "bridge/BridgeClass.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/EventListener.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"
#include "engine/store/KeyValueStore.h"
#include "rooms/Bathroom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/MainScreen.h"
#include "screens/MenuMotion.h"

namespace {
namespace act = engine::actions;

const char* const kRedirectTimer = "LevelRedirect";

using SceneFactory = std::shared_ptr<engine::Scene> (*)();

// One row per card, in card order; the room number (whichLevel) is the card index + 1.
struct CardRoom {
    SceneFactory createScene;
    const char* lockKey;  // null: the room is always open
};
// The row order ties together the card picture, the room number and the lock. Row 1, for example,
// is Level2.png, whichLevel 2, the bedroom and key VideoLock_1, so inserting a row shifts the
// numbers of those after it.
const std::array<CardRoom, 5> kRooms = {{
    {&Bathroom::createScene, nullptr},
    {&BedRoom::createScene, "VideoLock_1"},
    {&FoodTable::createScene, nullptr},
    {&Kitchen::createScene, "VideoLock_2"},
    {&StudyRoom::createScene, "VideoLock_3"},
}};
constexpr int kRoomCount = static_cast<int>(kRooms.size());
constexpr int kLastCard = kRoomCount - 1;

// For the paging buttons opacity is also the state: onTouchBegan pages only when it equals this
// value, so fading such a button any other way would switch it off.
constexpr int kEnabled = 255;
constexpr int kDisabled = 150;  // paging buttons at an end, and locked cards
constexpr int kBadgeShown = 255;
constexpr int kBadgeHidden = 0;

constexpr float kPagingInset = 60;
constexpr float kHomeInset = 70;
constexpr int kScreenZ = 0;
constexpr int kCurtainZ = 15;  // above everything on the screen

constexpr double kCurtainWait = 0.7;
constexpr double kCurtainFrameSeconds = 0.2;
constexpr double kCurtainShrinkSeconds = 1.0;

constexpr double kCardSpringSeconds = 1.0;
constexpr float kCardSpringPeriod = 1.0f;

constexpr double kCardHoldSeconds = 0.5;
constexpr double kRedirectDelay = 0.5;  // lets the sparkle burst show before the room fades in
constexpr double kRoomFadeSeconds = 1.0;
constexpr double kHomeFadeSeconds = 1.0;
constexpr double kBackFadeSeconds = 0.5;

// The wobble plus nothing else: no press pulse under way.
constexpr int kIdleActions = 1;

void replaceWith(std::shared_ptr<engine::Scene> scene, double fadeSeconds) {
    engine::ScreenController::current()->replaceScene(
        engine::TransitionFade::create(fadeSeconds, std::move(scene)));
}

bool hits(const engine::Sprite* sprite, engine::Vec2 p) { return sprite->boundingBox().containsPoint(p); }

std::string cardPicture(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "Level%d.png", index + 1);
    return name;
}
}  // namespace

std::shared_ptr<engine::Scene> LevelScreen::createScene() { return sceneOf<LevelScreen>(); }
std::shared_ptr<LevelScreen> LevelScreen::create() { return make<LevelScreen>(); }

bool LevelScreen::init() {
    if (!engine::Layer::init()) return false;

    applyWideLayout();

    background = createSprite(this, "level bg.png", layout::centre(), kScreenZ, 1, 1);
    loadingCurtain = createSprite(this, "Loading_Bg1.png", layout::centre(), kCurtainZ, 1, 1);
    loadingCurtain->setScale(0);

    posIndex = 0;

    // Every card starts at scale 0, and the one to show is scaled up further down. The badge is a
    // child at its card's middle, so it grows and vanishes with the card. levelCards and
    // lockBadges are filled in step and share the index of kRooms.
    for (int i = 0; i <= kLastCard; ++i) {
        auto card = engine::Sprite::create(cardPicture(i));
        addChild(card, kScreenZ);
        card->setPosition(layout::centre());
        levelCards.push_back(card);
        card->setScale(0);

        const engine::Size size = card->contentSize();
        auto badge = engine::Sprite::create("video ads.png");
        card->addChild(badge, kScreenZ);
        badge->setPosition(size.width / 2, size.height / 2);
        lockBadges.push_back(badge);
        badge->setOpacity(kBadgeHidden);
    }
    // Has to follow the loop, since it indexes both lists.
    applyStoredLocks();

    nextButton = createSprite(this, "setting_next.png",
                              {layout::W() - kPagingInset + xOffset, layout::H() / 2}, kScreenZ, 1, 1);
    nextButton->runAction(menu::wobbleC());

    previousButton =
        createSprite(this, "setting_next.png", {kPagingInset - xOffset, layout::H() / 2}, kScreenZ, 1, 1);
    previousButton->setOpacity(kDisabled);
    previousButton->setFlippedX(true);
    previousButton->runAction(menu::wobbleC());

    homeButton =
        createSprite(this, "home.png", {kHomeInset - xOffset, layout::H() - kHomeInset}, kScreenZ, 1, 1);
    homeButton->runAction(menu::wobbleA());

    // Zero means no room has been chosen yet: the first card shows at once, without the curtain.
    // Otherwise the screen reopens on the chosen room, so whichLevel 3 shows card index 2.
    if (whichLevel == 0) {
        levelCards[0]->setScale(1);
    } else {
        shownIndex = whichLevel - 1;
        engine::log("next%d", shownIndex);
        if (shownIndex < 0 || shownIndex > kLastCard) {
            engine::logError("LevelScreen: no card for room %d; showing the first", whichLevel);
            shownIndex = 0;
        }
        levelCards[static_cast<std::size_t>(shownIndex)]->setScale(1);
        raiseCurtain();
    }

    if (shownIndex > 0) previousButton->setOpacity(kEnabled);
    if (whichLevel >= kRoomCount) nextButton->setOpacity(kDisabled);

    if (isIphone5) background->setScaleX(layout::kMenuBackgroundStretch);

    // Comes last because the touch handlers use the buttons and cards without null checks.
    registerListenersSoon();
    return true;
}

// Dims and badges each card that has a lock key whose stored flag is still false. The null test
// comes first, so the store is not asked about rooms that are always open.
void LevelScreen::applyStoredLocks() {
    auto& store = engine::ScreenController::current()->store();
    for (std::size_t i = 0; i < kRooms.size(); ++i) {
        if (!kRooms[i].lockKey || store.getBool(kRooms[i].lockKey)) continue;
        levelCards[i]->setOpacity(kDisabled);
        lockBadges[i]->setOpacity(kBadgeShown);
    }
}

// Covers the screen at once, waits 0.7 s, plays four pictures at 0.2 s each, then shrinks away
// over 1.0 s: about 2.5 s in all. Ending at scale 0 leaves the curtain hidden again.
void LevelScreen::raiseCurtain() {
    loadingCurtain->setScale(1);
    loadingCurtain->runAction(act::sequence(
        act::delay(kCurtainWait),
        act::animate({"Loading_Bg1.png", "Loading_Bg2.png", "Loading_Bg3.png", "Loading_Bg4.png"},
                     kCurtainFrameSeconds),
        act::scaleTo(kCurtainShrinkSeconds, 0.0f)));
}

// Redraws the cards and both paging buttons from shownIndex, which the caller has already changed
// and kept within 0 to 4.
void LevelScreen::NextPreviousMethod() {
    for (auto& card : levelCards) {
        // A card may still be springing up from the previous tap; left running, that action would
        // scale it up again behind the new one.
        card->stopAllActions();
        card->setScale(0);
    }
    nextButton->setOpacity(shownIndex == kLastCard ? kDisabled : kEnabled);
    previousButton->setOpacity(shownIndex == 0 ? kDisabled : kEnabled);
    levelCards[static_cast<std::size_t>(shownIndex)]->runAction(
        act::elasticOut(act::scaleTo(kCardSpringSeconds, 1.0f), kCardSpringPeriod));
}

// Handles at most one button per touch, home first. The opacity tests stop paging at either end,
// which keeps shownIndex a valid card index. A tap on a dimmed paging button falls through to the
// card test.
bool LevelScreen::onTouchBegan(const engine::Touch& touch) {
    updateTouchPoint(touch);
    if (hits(homeButton, touchPoint)) {
        TapButton();
        TapEffect(homeButton);
        replaceWith(MainScreen::createScene(), kHomeFadeSeconds);
    } else if (hits(nextButton, touchPoint) && nextButton->opacity() == kEnabled) {
        TapButton();
        // A second tap while the pulse runs still pages, but does not stack another pulse.
        if (nextButton->numberOfRunningActions() == kIdleActions) TapEffect(nextButton);
        ++shownIndex;
        NextPreviousMethod();
    } else if (hits(previousButton, touchPoint) && previousButton->numberOfRunningActions() == kIdleActions &&
               previousButton->opacity() == kEnabled) {
        // Unlike the next button, this one pages only when its pulse has finished.
        TapButton();
        TapEffect(previousButton);
        --shownIndex;
        NextPreviousMethod();
    } else {
        // Cards at scale 0 have an empty box, so only the card on show can be hit.
        for (int i = 0; i <= kLastCard; ++i)
            if (hits(levelCards[static_cast<std::size_t>(i)].get(), touchPoint)) openCard(i);
    }
    return true;
}

// Touches are held off for 0.5 s, as long as the redirect delay, to keep a second tap from
// choosing another room meanwhile. The choice travels through whichLevel: card index 3 stores 4,
// and LevelRedirect turns it back into row 3, the kitchen.
void LevelScreen::openCard(int index) {
    HoldTouchOFF(kCardHoldSeconds);
    setParticle(this, levelCards[static_cast<std::size_t>(index)]->position(), false);
    whichLevel = index + 1;
    scheduleOnce([this] { LevelRedirect(); }, kRedirectDelay, kRedirectTimer);
}

void LevelScreen::LevelRedirect() {
    // Cuts off the card tap's sparkle sound.
    engine::ScreenController::current()->audio().stopAllEffects();

    const int index = whichLevel - 1;
    if (index < 0 || index > kLastCard) {
        engine::logError("LevelRedirect: no room numbered %d; staying here", whichLevel);
        return;
    }
    const CardRoom& room = kRooms[static_cast<std::size_t>(index)];
    if (room.lockKey) {
        lockBadges[static_cast<std::size_t>(index)]->setOpacity(kBadgeHidden);
        levelCards[static_cast<std::size_t>(index)]->setOpacity(kEnabled);
        auto& store = engine::ScreenController::current()->store();
        // The first attempt unlocks the room for good, whether or not the video is watched.
        if (!store.getBool(room.lockKey)) {
            BridgeClass::ShowRewardedVideo();
            // Stored before the scene changes, so that applyStoredLocks leaves this card bright
            // the next time the screen is built.
            store.setBool(room.lockKey, true);
            store.apply();
        }
    }
    replaceWith(room.createScene(), kRoomFadeSeconds);
}

void LevelScreen::onTouchMoved(const engine::Touch& touch) { updateTouchPoint(touch); }

void LevelScreen::onTouchEnded(const engine::Touch& touch) {
    updateTouchPoint(touch);
    logTouchEnd(kTouchEndedLine);
}

// The back key goes where the home button does, with a shorter fade and no tap effect; other keys
// are ignored.
void LevelScreen::onKeyReleased(int keyCode) {
    if (keyCode != engine::keycode::kBack) return;
    replaceWith(MainScreen::createScene(), kBackFadeSeconds);
}
