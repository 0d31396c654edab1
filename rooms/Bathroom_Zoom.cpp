#include "rooms/Bathroom_Zoom.h"

#include <cstdio>
#include <functional>
#include <iterator>

#include "app/Feedback.h"
#include "engine/action/Actions.h"
#include "engine/scene/Color.h"
#include "rooms/BedRoom.h"

namespace act = engine::actions;
using engine::Vec2;

namespace {
constexpr int kTools = 4;
constexpr int kSpray = 0, kJug1 = 1, kBrush = 2, kJug2 = 3;
constexpr int kFloorZ = 2, kStreamZ = 11, kPuddleMarkerZ = 10;
constexpr float kParkedX = -880;  // every tool starts here, 1000 left of where the spray settles

// The spray taps the green dirt as tool 5 does elsewhere, but lands beside a tapped piece so that
// it no longer covers it, and jug 1 comes in quickly after the last green tap.
constexpr int kGreenTool = 5;
constexpr Vec2 kSprayLanding{100, 100};
constexpr double kSprayHandOver = 0.2;

// A pour: tilt, stream for a while, tilt back, go home and leave the panel. Touches stay off
// for the whole pour.
constexpr float kJug1Tilt = 45, kJug2Tilt = -45;
constexpr double kTilt = 0.5, kStreamFor = 1.0, kLeave = 1.0;
constexpr double kPourHoldOff = 4.0;
constexpr double kStainFade = 1.5;
constexpr Vec2 kJug2PoursFrom{663, 299};
constexpr double kPuddleSpread = 1.0;

const char* kStreamFile = "waterjug.plist";
// Where each stream leaves its jug, from the jug's centre; jug 1 faces the other way.
constexpr Vec2 kStream1Spout{10, 80}, kStream2Spout{-30, 80};
constexpr float kStream1Turn = -45, kStream2Turn = 45;

// Splashes while jug 1 pours: a random wait, fade in, show, a random fade-out.
const char* kSplashPicture = "B_ColorToolDust1.png";
constexpr Vec2 kSplashAt[] = {{465, 370}, {589, 500}, {682, 356}};
constexpr double kSplashWait = 0.5, kSplashWaitSpread = 0.5, kSplashFadeIn = 0.5, kSplashShow = 1.0;
constexpr double kSplashFadeOut = 1.0, kSplashFadeOutSpread = 1.0;

const char* kPuddlePicture = "BZ_liquid.png";
constexpr Vec2 kPuddleAt{555, 369};
}  // namespace

const RoomCatalogue& Bathroom_Zoom::contents() {
    static const RoomCatalogue c = [] {
        RoomCatalogue r;
        r.levelNumber = 0;  // the close-up keeps the bathroom's number
        r.background = "BZ_bg.png";
        r.colourDust = {{"BZ_dust.png"}, {{566, 369}}, 8, 8};
        r.wallDust = {
            {"BedWallDust2.png", "BedWallDust2.png", "BedWallDust2.png", "BedWallDust2.png", "BZ_Dust1.png"},
            {{372, 488}, {383, 303}, {756, 470}, {713, 267}, {544, 667}},
            2,
            10};
        r.greenDust = {{"BZ_GreenDust1.png", "BZ_GreenDust2.png", "BZ_GreenDust3.png"},
                       {{434, 383}, {573, 483}, {689, 388}},
                       2,
                       2};
        r.nextScene = &BedRoom::createScene;
        r.touchEndedLine = "pos[%d]=Vec2(%0.2f,%0.2f);";
        r.firstPosIndex = 1;
        return r;
    }();
    return c;
}

Bathroom_Zoom::Bathroom_Zoom() : Room(contents()) {}

std::shared_ptr<engine::Scene> Bathroom_Zoom::createScene() { return sceneOf<Bathroom_Zoom>(); }
std::shared_ptr<Bathroom_Zoom> Bathroom_Zoom::create() { return make<Bathroom_Zoom>(); }

// ---------------------------------------------------------------- build

void Bathroom_Zoom::CreateDustbinItem() {
    // The stain, the wall dirt and the green dirt are catalogue kinds like in every room.
    Room::CreateDustbinItem();
    liquid = createSprite(this, kPuddlePicture, kPuddleAt, kFloorZ, 1, 1);
    liquid->setOpacity(0);
    liquidHint = addMarker(liquid, kPuddleMarkerZ, true);
    for (std::size_t s = 1; s < splashes.size(); ++s) {
        splashes[s] = createSprite(this, kSplashPicture, kSplashAt[s - 1], kFloorZ, 1, 1);
        splashes[s]->setOpacity(0);
    }
}

engine::ParticleSystem* Bathroom_Zoom::addStream(engine::Sprite* jug, float turn, bool flipped,
                                                 Vec2 fromCentre) {
    auto stream = engine::ParticleSystem::create(kStreamFile);
    engine::ParticleSystem* s = stream.get();
    jug->addChild(std::move(stream), kStreamZ);
    s->setColor(engine::Color3B::blue());
    if (flipped) s->setScaleX(-1);
    s->setRotation(turn);
    s->stop();
    const engine::Size size = jug->contentSize();
    s->setPosition(size.width / 2 + fromCentre.x, size.height / 2 + fromCentre.y);
    return s;
}

void Bathroom_Zoom::CreatePanelItem() {
    const Vec2 homes[] = {{120 - xOffset, 100}, {106 - xOffset, 115}, {96 - xOffset, 50},
                          {96 - xOffset, 155},  {46 - xOffset, 315},  {46 - xOffset, 115}};
    for (std::size_t i = 0; i < std::size(homes); ++i) PanelItemPos[i] = homes[i];
    char name[32];
    for (int i = 0; i < kTools; ++i) {
        std::snprintf(name, sizeof name, "BZ_PanelItem%d.png", i + 1);
        engine::Sprite* item = createSprite(this, name, {kParkedX - xOffset, 100}, kPanelZ, 1, 1);
        panelItems.push_back(std::static_pointer_cast<engine::Sprite>(item->handle()));
    }
    for (int i = kJug1; i < kTools; ++i) {
        const Vec2 home = PanelItemPos[static_cast<std::size_t>(i)];
        tool(i)->setPosition(home.x - kPanelSlide, home.y);
    }
    tool(kBrush)->setAnchorPoint({0.5f, 0.0f});
    pourStream1 = addStream(tool(kJug1), kStream1Turn, true, kStream1Spout);
    pourStream2 = addStream(tool(kJug2), kStream2Turn, false, kStream2Spout);
}

// ---------------------------------------------------------------- touches

bool Bathroom_Zoom::onTouchBegan(const engine::Touch& touch) {
    updateTouchPoint(touch);
    pressButtons();
    pickTool(kSpray);
    return true;
}

void Bathroom_Zoom::onTouchMoved(const engine::Touch& touch) {
    updateTouchPoint(touch);
    if (selectedTool == -1) return;
    tool(selectedTool)->setPosition(touchPoint.x, touchPoint.y + kCarryAbove);
    switch (selectedTool) {
        case kSpray: {
            TapKind spray = tapKind(kGreenTool);
            spray.tool = kSpray;
            spray.landing = kSprayLanding;
            spray.nextTool = kJug1;
            spray.nextSlide = kSprayHandOver;
            tap(spray);
            break;
        }
        case kJug1:
            pourOnStain();
            break;
        case kBrush:
            rub(kBrush);
            break;  // the common rubbing rule; tool 3 comes in after it
        case kJug2:
            pourOnFloor();
            break;
        default:
            break;
    }
}

void Bathroom_Zoom::onTouchEnded(const engine::Touch& touch) {
    if (selectedTool != -1) liquidHint->setOpacity(0);
    Room::onTouchEnded(touch);
}

// ---------------------------------------------------------------- the jugs

engine::ActionPtr Bathroom_Zoom::pour(engine::ParticleSystem* stream, float tilt, Vec2 home,
                                      std::function<void()> after) {
    return act::sequence(act::rotateTo(kTilt, tilt), act::callFunc([stream] { stream->start(); }),
                         act::delay(kStreamFor), act::callFunc([stream] { stream->stop(); }),
                         act::rotateTo(kTilt, 0), act::moveTo(kToolHome, home),
                         act::moveBy(kLeave, {-kPanelSlide, 0}), act::callFunc(std::move(after)));
}

void Bathroom_Zoom::flashSplash(engine::Sprite* splash) {
    const double wait = kSplashWait + kSplashWaitSpread * randomFraction();
    const double fadeOut = kSplashFadeOut + kSplashFadeOutSpread * randomFraction();
    splash->runAction(act::sequence(act::delay(wait), act::fadeIn(kSplashFadeIn), act::delay(kSplashShow),
                                    act::fadeOut(fadeOut)));
}

void Bathroom_Zoom::pourOnStain() {
    engine::Sprite* jug = tool(kJug1);
    for (std::size_t i = 0; i < colourDust.size(); ++i) {
        engine::Sprite* stain = colourDust[i].get();
        if (!jug->boundingBox().intersectsRect(stain->boundingBox()) || stain->opacity() <= 0) continue;
        selectedTool = -1;  // the jug leaves the child's hand: the touch that carried it ends quietly
        for (std::size_t s = 1; s < splashes.size(); ++s) flashSplash(splashes[s]);
        // The stain is never counted: the stage ends with the pour itself.
        jug->runAction(pour(pourStream1, kJug1Tilt, PanelItemPos[kJug1], [this] {
            tool(kJug1)->runAction(act::moveBy(kLeave, {-kPanelSlide, 0}));
            tool(kBrush)->runAction(act::moveBy(kSlideIn, {kPanelSlide, 0}));
        }));
        HoldTouchOFF(kPourHoldOff);
        playSFX("soap rub.mp3");
        colourDustHints[i]->setOpacity(0);
        stain->runAction(act::fadeOut(kStainFade));
        return;
    }
}

void Bathroom_Zoom::pourOnFloor() {
    engine::Sprite* jug = tool(kJug2);
    if (!jug->boundingBox().containsPoint(liquid->position()) || !(liquid->scaleX() > 0)) return;
    selectedTool = -1;
    liquidHint->setOpacity(0);
    liquid->setOpacity(255);
    liquid->setScaleX(0);
    liquid->runAction(act::scaleTo(kPuddleSpread, 1.0f));
    jug->setPosition(kJug2PoursFrom);
    // The end of this pour is the room's completion.
    jug->runAction(pour(pourStream2, kJug2Tilt, PanelItemPos[kJug2], [this] {
        tool(kJug2)->runAction(act::moveBy(kLeave, {-kPanelSlide, 0}));
        LevelComplete();
    }));
    HoldTouchOFF(kPourHoldOff);
}

// ---------------------------------------------------------------- hints

void Bathroom_Zoom::ShowIndication() {
    switch (selectedTool) {
        case kSpray:
            showMarkersOf(kGreenTool);
            break;
        case kJug2:
            if (liquid->scaleX() > 0) liquidHint->setOpacity(255);
            break;
        default:
            Room::ShowIndication();
            break;  // jug 1's stain and the brush's wall dirt, as in every room
    }
}
