#include "screens/MainScreen.h"

#include <array>

#include "app/Feedback.h"
#include "app/Globals.h"
#include "app/Layout.h"
#include "app/Volumes.h"
#include "bridge/BridgeClass.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventListener.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"
#include "screens/LevelScreen.h"
#include "screens/MenuMotion.h"

namespace {
namespace act = engine::actions;

// Where things start (above the top edge, for the title and play) and where they land.
constexpr float kTitleStartX = 60, kTitleStartY = 1866;
constexpr float kPlayStartX = 60, kPlayStartY = 1190;
constexpr engine::Vec2 kTitleRest{318, 760};
constexpr engine::Vec2 kPlayRest{313, 278};
constexpr engine::Vec2 kMoreAppsAt{224, 124};
constexpr engine::Vec2 kRateUsAt{334, 124};
constexpr engine::Vec2 kSoundAt{443, 125};
constexpr float kCharacterX = 769, kCharacterY = 385;
constexpr engine::Vec2 kEyesInCharacter{378, 575};
constexpr int kBackgroundZ = 0, kTitleZ = 1, kPlayZ = 7, kButtonZ = 5, kCharacterZ = 5, kEyesZ = 5;

constexpr double kEntryJumpSeconds = 0.8;
constexpr float kEntryJumpHeight = 50;
constexpr float kEntryElasticPeriod = 0.8f;

// The sound switch's music volume is below the launch volume of 1.0 on purpose.
constexpr float kMusicOnVolume = 0.8f;
constexpr float kEffectsOnVolume = 1.0f;

// Busy marks: a sprite at this opacity ignores taps until its animation brings it back to 255.
constexpr int kReady = 255;
constexpr int kBusy = 254;
constexpr double kSoundBusySeconds = 0.5;
constexpr double kTitleBusySeconds = 2.0;
// A tap squashes the title and springs it back, each eased with a period as long as itself.
constexpr float kTitleSquashSeconds = 0.2f;
constexpr float kTitleSpringSeconds = 0.5f;

constexpr double kPlayHoldSeconds = 2.0;
constexpr double kPlaySwitchDelay = 0.5;  // lets the sparkle burst show before the fade
constexpr double kLevelFadeSeconds = 1.0;
constexpr double kHostButtonHoldSeconds = 0.5;

constexpr std::array<const char*, 4> kTitleSounds = {"sparkle.mp3", "Sparkle101.mp3", "Sparkle86.mp3",
                                                     "Sparkle78.mp3"};

// The attention loops: a burst of quick 0.2 s beats, then a long random rest.
constexpr double kBeat = 0.2;
constexpr double kLoopRestBase = 5.0, kLoopRestSpread = 3.0;
constexpr double kTitleHopSeconds = 1.0;
constexpr float kTitleHopHeight = 80;
constexpr int kTitleHops = 2;
constexpr float kPlayTurnDegrees = 10;

// The eyelids: shut for a quarter second, then open for 2 to 4 s.
constexpr double kLidsClosing = 0.05, kLidsShut = 0.2, kLidsOpening = 0.02;
constexpr double kEyesOpenBase = 2.0, kEyesOpenSpread = 2.0;

engine::ActionPtr titleLoop() {
    const double rest = kLoopRestBase + kLoopRestSpread * menu::unitInclusive();
    return act::repeatForever(
        act::sequence(act::scaleTo(kBeat, 1.0f), act::scaleTo(kBeat, 1.2f), act::scaleTo(kBeat, 1.0f),
                      act::scaleTo(kBeat, 1.2f, 1.1f), act::scaleTo(kBeat, 1.0f), act::delay(rest),
                      act::jumpTo(kTitleHopSeconds, kTitleRest, kTitleHopHeight, kTitleHops)));
}

engine::ActionPtr playLoop() {
    const double rest = kLoopRestBase + kLoopRestSpread * menu::unitInclusive();
    return act::repeatForever(
        act::sequence(act::scaleTo(kBeat, 0.9f), act::scaleTo(kBeat, 1.1f), act::scaleTo(kBeat, 1.0f),
                      act::rotateTo(kBeat, -kPlayTurnDegrees), act::rotateTo(kBeat, kPlayTurnDegrees),
                      act::rotateTo(kBeat, 0.0f), act::delay(rest)));
}

engine::ActionPtr blinkLoop() {
    const double open = kEyesOpenBase + kEyesOpenSpread * menu::unitExclusive();
    return act::repeatForever(act::sequence(act::fadeIn(kLidsClosing), act::delay(kLidsShut),
                                            act::fadeOut(kLidsOpening), act::delay(open)));
}

engine::ActionPtr entryJump(engine::Vec2 to) {
    return act::elasticOut(act::jumpTo(kEntryJumpSeconds, to, kEntryJumpHeight, 1), kEntryElasticPeriod);
}

bool hits(const engine::Sprite* sprite, engine::Vec2 p) { return sprite->boundingBox().containsPoint(p); }
}  // namespace

std::shared_ptr<engine::Scene> MainScreen::createScene() { return sceneOf<MainScreen>(); }
std::shared_ptr<MainScreen> MainScreen::create() { return make<MainScreen>(); }

bool MainScreen::init() {
    if (!engine::Layer::init()) return false;

    whichLevel = 0;

    applyWideLayout();

    background = createSprite(this, "MS_background.png", layout::centre(), kBackgroundZ, 1, 1);
    titleSprite = createSprite(this, "Ms_title.png", {kTitleStartX, xOffset + kTitleStartY}, kTitleZ, 1, 1);
    playButton = createSprite(this, "MS_play-button.png", {kPlayStartX, xOffset + kPlayStartY}, kPlayZ, 1, 1);
    moreAppsButton = createSprite(this, "more-appss.png", kMoreAppsAt, kButtonZ, 1, 1);
    rateUsButton = createSprite(this, "RateUs.png", kRateUsAt, kButtonZ, 1, 1);

    // Hung by its top edge, so it lands with its top at the rest point.
    titleSprite->setAnchorPoint({0.5f, 1.0f});
    titleSprite->runAction(entryJump(kTitleRest));
    playButton->runAction(entryJump(kPlayRest));

    moreAppsButton->runAction(menu::wobbleA());
    rateUsButton->runAction(menu::wobbleB());

    titleSprite->runAction(titleLoop());
    playButton->runAction(playLoop());

    if (Music == 1) {
        soundButton = createSprite(this, "Sound-On.png", kSoundAt, kButtonZ, 1, 1);
        // Heard at once unless another app has the sound: then it comes back with the focus.
        askMusicVolume(kMusicOnVolume);
    } else {
        soundButton = createSprite(this, "Sound-OFF.png", kSoundAt, kButtonZ, 1, 1);
        askMusicVolume(0);
        askEffectsVolume(0);
    }
    soundButton->runAction(menu::wobbleB());

    character =
        createSprite(this, "MS_Character.png", {xOffset + kCharacterX, kCharacterY}, kCharacterZ, 1, 1);
    eyeBlink = createSprite(character, "MS_Eb.png", kEyesInCharacter, kEyesZ, 1, 1);
    eyeBlink->runAction(blinkLoop());

    if (isIphone5) background->setScaleX(layout::kMenuBackgroundStretch);

    posIndex = 0;

    registerListenersSoon();
    return true;
}

bool MainScreen::onTouchBegan(const engine::Touch& touch) {
    updateTouchPoint(touch);
    if (hits(playButton, touchPoint)) {
        onPlay();
    } else if (hits(moreAppsButton, touchPoint)) {
        TapItem();
        TapEffect(moreAppsButton);
        HoldTouchOFF(kHostButtonHoldSeconds);
        BridgeClass::openURL();
    } else if (hits(rateUsButton, touchPoint)) {
        TapItem();
        TapEffect(rateUsButton);
        HoldTouchOFF(kHostButtonHoldSeconds);
        BridgeClass::openRateUs();
    } else if (hits(soundButton, touchPoint) && soundButton->opacity() == kReady) {
        onSoundSwitch();
    } else if (hits(titleSprite, touchPoint) && titleSprite->opacity() == kReady) {
        onTitle();
    }
    return true;
}

void MainScreen::onPlay() {
    playSound("sparkle.mp3");
    HoldTouchOFF(kPlayHoldSeconds);
    setParticle(this, playButton->position(), false);
    background->runAction(
        act::sequence(act::delay(kPlaySwitchDelay), act::callFunc([] {
                          engine::ScreenController::current()->replaceScene(
                              engine::TransitionFade::create(kLevelFadeSeconds, LevelScreen::createScene()));
                      })));
}

void MainScreen::onSoundSwitch() {
    soundButton->setOpacity(kBusy);
    soundButton->runAction(act::fadeIn(kSoundBusySeconds));
    TapEffect(soundButton);
    if (Music == 1) {
        Music = 0;
        soundButton->setPicture("Sound-OFF.png");
        askMusicVolume(0);
    } else {
        // The click comes before the volumes: it is silent when the effects were muted.
        TapItem();
        Music = 1;
        soundButton->setPicture("Sound-On.png");
        askMusicVolume(kMusicOnVolume);
        askEffectsVolume(kEffectsOnVolume);
    }
}

void MainScreen::onTitle() {
    titleSprite->setOpacity(kBusy);
    playSound(kTitleSounds[engine::Random::next() % kTitleSounds.size()]);
    // Squash and spring run at once; the later one wins each frame, so the title springs back.
    titleSprite->runAction(act::elasticOut(act::scaleTo(kTitleSquashSeconds, 0.5f), kTitleSquashSeconds));
    titleSprite->runAction(act::sequence(
        act::delay(0), act::elasticOut(act::scaleTo(kTitleSpringSeconds, 1.0f), kTitleSpringSeconds)));
    titleSprite->runAction(act::sequence(act::delay(kTitleBusySeconds), act::fadeIn(0)));
}

void MainScreen::onTouchMoved(const engine::Touch& touch) { updateTouchPoint(touch); }

void MainScreen::onTouchEnded(const engine::Touch& touch) {
    updateTouchPoint(touch);
    logTouchEnd(kTouchEndedLine);
}

void MainScreen::onKeyReleased(int keyCode) {
    if (keyCode != engine::keycode::kBack) return;
    // A running action on the background is the pending switch to the level selection.
    if (background->numberOfRunningActions() != 0) return;
    engine::ScreenController::current()->end();
}
