/*
 * Runs a cleaning room from its catalogue: rubbish goes into the bin, then the tools enter in
 * turn, and the last piece of each kind sends its tool out and brings the next one in. init()
 * builds pieces and panel; after that touches, scheduled hints and action callbacks drive
 * everything. onTouchBegan() sets a selection, onTouchMoved() does the cleaning and onTouchEnded()
 * sends home what is still selected. Cleaned pieces stay in the room at scale 0 or opacity 0,
 * which the later checks read. Whatever ends a stage also clears the selection, or the release
 * would call the departing tool back.
 */
#include "rooms/Room.h"

#include <cmath>

#include "app/Feedback.h"
#include "app/Globals.h"
#include "app/Layout.h"
#include "bridge/BridgeClass.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"
#include "screens/LevelScreen.h"

namespace act = engine::actions;
using engine::Vec2;

namespace {
// Rubbish goes into the bin through this mouth (its x moves with the panel in the wide layout).
constexpr float kMouthX = 61, kMouthY = 149, kMouthSize = 50;
// A binned piece is first set at y 149 and drifts up to this height while it shrinks, 23 units in
// half a second.
constexpr float kMouthSwallowY = 172;
constexpr float kFloorToolAbove = 150;
constexpr int kDraggedZ = 10, kBinnedZ = 8, kReleasedZ = 2;
constexpr double kReleasedSlide = 0.2;  // a piece let go outside the bin goes home in this long
constexpr int kButtonZ = 100;
constexpr float kRubStep = 5;
// With steps of 5, a piece that starts at opacity 255 is at 30 after 45 rubs and still dirty; the
// 46th brings it to 25, and it counts as clean.
constexpr int kCleanAtOrBelow = 29;
constexpr double kRubSoundPacing = 1.28;
constexpr double kBackKeyGuard = 2.0;
constexpr double kHintInterval = 3.0;
constexpr double kMarkerTurn = 6.0;
constexpr double kTapShrink = 1.0;
constexpr int kMarkerSpinTag = 1;
constexpr Vec2 kParked{100000, 100000};
constexpr float kFullTurn = 360;

// These keys name the scheduled calls. Scheduling and unscheduling must use the same key, or a
// call could not be stopped again.
const char* kShowIndication1 = "ShowIndication1";
const char* kEnableTouch = "EnableTouch";

// 60 to 360 degrees, short of a full turn: the node keeps a float, so a turn that would round up
// to 360 is rounded down instead.
float randomTurn(double fraction) {
    const float turn = static_cast<float>(60.0 + 300.0 * fraction);
    return turn < kFullTurn ? turn : std::nextafter(kFullTurn, 0.0f);
}

// Takes 0.4 s and ends at scale 1; the buttons chain their scene change behind it so that the
// press is seen first.
engine::ActionPtr pressAnimation() { return act::sequence(act::scaleTo(0.2, 0.9f), act::scaleTo(0.2, 1.0f)); }
}  // namespace

// Only stores the reference. The build waits for init(), because virtual calls made from a
// constructor would not reach a derived room's CreateDustbinItem() or keepScenery().
Room::Room(const RoomCatalogue& catalogue) : catalogue_(catalogue) {}

double Room::randomFraction() { return engine::Random::next() / 4294967296.0; }
Room::~Room() = default;

// With an xOffset of 80, a place at x 189 lands at 109 for edge -1, at 189 for edge 0 and at 269
// for edge +1.
Vec2 Room::placed(const Place& p) const { return {p.x + static_cast<float>(p.edge) * xOffset, p.y}; }
// An index outside the panel list gives null. Callers here use the result without checking it, so
// CreatePanelItem() has to fill elements 0 to 5 before any stage begins.
engine::Sprite* Room::tool(int i) const {
    return (i >= 0 && static_cast<std::size_t>(i) < panelItems.size())
               ? panelItems[static_cast<std::size_t>(i)].get()
               : nullptr;
}
engine::Sprite* Room::bin() const { return tool(0); }

// ---------------------------------------------------------------- build

bool Room::init() {
    if (!engine::Layer::init()) return false;

    const float W = layout::W(), H = layout::H();
    applyWideLayout();
    // A catalogue with level number 0 leaves whichLevel as it was.
    if (catalogue_.levelNumber > 0) whichLevel = catalogue_.levelNumber;

    // Made before the scenery, which shares its z of 0 and has to be drawn over it. The background
    // also serves as a timer later: delays run on it pace the rubbing sound and guard the back
    // key.
    background = createSprite(this, catalogue_.background, {W / 2, H / 2}, 0, 1, 1);
    keepScenery(createScenery());

    CreateDustbinItem();
    CreatePanelItem();

    posIndex = catalogue_.firstPosIndex;
    selectedItem = -1;
    selectedTool = -1;

    // The first panel item (the dust bin, or the close-up's first tool) slides in.
    tool(0)->runAction(act::moveBy(kSlideIn, {kPanelSlide, 0}));
    registerListenersSoon();
    // Only rubbish blinks on its own: a room without any (the close-up) has no hint loop.
    if (catalogue_.rubbish.count() > 0) scheduleRubbishHints();

    menuButton = createSprite(this, "setting_Menu.png", {60 - xOffset, H - 60}, kButtonZ, 1, 1);
    const Vec2 nextAt = catalogue_.parkNextButton ? kParked : Vec2{W - 60 + xOffset, H - 60};
    nextButton = createSprite(this, "setting_next.png", nextAt, kButtonZ, 1, 1);
    // At scale 0 the button stays unseen until LevelComplete() starts the pulse that scales it up.
    nextButton->setScale(0);
    return true;
}

std::vector<engine::Sprite*> Room::createScenery() {
    std::vector<engine::Sprite*> props;
    for (const auto& prop : catalogue_.scenery)
        props.push_back(createSprite(this, prop.picture, placed(prop.place), 0, 1, 1));
    return props;
}

// Does nothing by default, as the scenery needs no further handling; a room that wants pointers to
// its props overrides this.
void Room::keepScenery(const std::vector<engine::Sprite*>&) {}

// The marker is a child of the piece, so its position is in the piece's own coordinates and it
// follows every move and shrink of the piece without further code. Rubbish markers are added
// without a spin; ShowIndication1() gives them one.
engine::Sprite* Room::addMarker(engine::Sprite* piece, int z, bool turning) {
    const engine::Size s = piece->contentSize();
    engine::Sprite* marker = createSprite(piece, "Indication1.png", {s.width / 2, s.height / 2}, z, 1, 1);
    marker->setOpacity(0);
    if (turning) marker->runAction(act::repeatForever(act::rotateBy(kMarkerTurn, 360)));
    return marker;
}

void Room::CreateDustbinItem() {
    const RoomCatalogue& c = catalogue_;
    // These positions are also the homes that onTouchEnded() sends dropped pieces back to. The
    // array has room for 50 pieces, and count() goes by the pictures, so a kind needs at least as
    // many places as pictures.
    for (std::size_t i = 0; i < c.rubbish.count(); ++i) DustBinItemPos[i] = placed(c.rubbish.places[i]);
    for (std::size_t i = 0; i < c.rubbish.count(); ++i) {
        engine::Sprite* piece =
            createSprite(this, c.rubbish.pictures[i], DustBinItemPos[i], c.rubbish.z, 1, 1);
        // The lists share ownership of their sprites through handle(), while the slot arrays
        // further down hold bare pointers. Slot pieces must therefore stay alive in the room for
        // as long as it plays.
        dustbinItems.push_back(std::static_pointer_cast<engine::Sprite>(piece->handle()));
        piece->setRotation(randomTurn(randomFraction()));
        engine::Sprite* marker = addMarker(piece, c.rubbish.markerZ, false);
        dustbinItemHints.push_back(std::static_pointer_cast<engine::Sprite>(marker->handle()));
    }
    for (std::size_t i = 0; i < c.colourDust.count(); ++i) {
        engine::Sprite* piece = createSprite(this, c.colourDust.pictures[i], placed(c.colourDust.places[i]),
                                             c.colourDust.z, 1, 1);
        colourDust.push_back(std::static_pointer_cast<engine::Sprite>(piece->handle()));
        engine::Sprite* marker = addMarker(piece, c.colourDust.markerZ, true);
        colourDustHints.push_back(std::static_pointer_cast<engine::Sprite>(marker->handle()));
    }
    // The slot kinds are made out of sight and moved into place once all exist.
    auto makeSlots = [this](const DirtKind& kind, auto& pieces, auto& markers, bool turned) {
        // Slot 0 stays empty, so an array of 30 takes at most 29 pieces, and whiteDust with its 20
        // slots at most 19. Nothing here checks a catalogue against these limits.
        for (std::size_t i = 1; i <= kind.count(); ++i) {
            engine::Sprite* piece = createSprite(this, kind.pictures[i - 1], kParked, kind.z, 1, 1);
            pieces[i] = piece;
            if (turned) piece->setRotation(randomTurn(randomFraction()));
            markers[i] = addMarker(piece, kind.markerZ, true);
        }
    };
    makeSlots(c.wallDust, wallDust, wallDustHints, false);
    makeSlots(c.whiteDust, whiteDust, whiteDustHints, true);
    makeSlots(c.floorDust, floorDust, floorDustHints, false);
    makeSlots(c.greenDust, greenDust, greenDustHints, false);
    auto place = [this](const DirtKind& kind, auto& pieces) {
        for (std::size_t i = 1; i <= kind.count(); ++i) pieces[i]->setPosition(placed(kind.places[i - 1]));
    };
    place(c.wallDust, wallDust);
    place(c.whiteDust, whiteDust);
    place(c.floorDust, floorDust);
    place(c.greenDust, greenDust);
}

void Room::CreatePanelItem() {
    // Homes of tools 1 to 5 in that order, so homes[0] belongs to tool 1. The dust bin has no
    // entry, since it is not carried.
    const Vec2 homes[] = {{106 - xOffset, 115},
                          {46 - xOffset, 5},
                          {96 - xOffset, 155},
                          {46 - xOffset, 315},
                          {46 - xOffset, 115}};
    for (int i = 1; i <= 5; ++i) PanelItemPos[static_cast<std::size_t>(i)] = homes[i - 1];
    char name[32];
    for (int i = 0; i <= 5; ++i) {
        std::snprintf(name, sizeof name, "B_PanelItem%d.png", i + 1);
        // Everything starts off the left side. For the bin and tool 5 this is also the starting
        // place of the slide: -930 plus 1000 brings them to x 70, less xOffset.
        engine::Sprite* item = createSprite(this, name, {-930 - xOffset, 100}, kPanelZ, 1, 1);
        panelItems.push_back(std::static_pointer_cast<engine::Sprite>(item->handle()));
    }
    // Tools 1 to 4 wait exactly one slide left of home, so a single moveBy lands them on it: tool
    // 1 goes from -894 to 106 when xOffset is 0. Tool 5 keeps the place given above and reaches
    // its own home slot when it is first let go.
    for (int i = 1; i <= 4; ++i) {
        const Vec2 home = PanelItemPos[static_cast<std::size_t>(i)];
        tool(i)->setPosition(home.x - kPanelSlide, home.y);
    }
    // Tool 2 is placed by its bottom edge and tool 4 by its top edge. Their home heights of 5 and
    // 315, and their distance from the finger when carried, are measured from those edges.
    tool(2)->setAnchorPoint({0.5f, 0.0f});
    tool(4)->setAnchorPoint({0.5f, 1.0f});
}

// ---------------------------------------------------------------- listeners and hold-off

void Room::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}
void Room::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void Room::HoldTouchOFF(float seconds) {
    DisableTouch();
    // Dropping a pending call first makes a new hold-off start its full time again, instead of
    // being ended early by the older one.
    unschedule(kEnableTouch);
    scheduleOnce([this] { EnableTouch(); }, seconds, kEnableTouch);
}

// ---------------------------------------------------------------- scene changes and buttons

void Room::changeScene(std::shared_ptr<engine::Scene> (*factory)(), double fade) {
    auto* controller = engine::ScreenController::current();
    // Without a current controller or a factory nothing happens, so a room whose nextScene is null
    // stays where it is when the next button is pressed.
    if (!controller || !factory) return;
    controller->replaceScene(engine::TransitionFade::create(fade, factory()));
}

void Room::onKeyReleased(int keyCode) {
    if (keyCode != engine::keycode::kBack) return;
    // The delay started below is the guard: a second press within 2 seconds finds it running and
    // is ignored. The pacing delay of the rubbing sound runs on the same node and holds the key
    // off in the same way.
    if (background->numberOfRunningActions() > 0) return;
    if (catalogue_.fullScreenAds) BridgeClass::ShowFullScreenAd();
    background->runAction(act::delay(kBackKeyGuard));
    changeScene(&LevelScreen::createScene, 0.5);
}

bool Room::pressButtons() {
    if (menuButton->boundingBox().containsPoint(touchPoint)) {
        if (catalogue_.fullScreenAds) BridgeClass::ShowFullScreenAd();
        TapButton();
        menuButton->runAction(act::sequence(
            pressAnimation(), act::callFunc([this] { changeScene(&LevelScreen::createScene, 1.0); })));
        return true;
    }
    if (nextButton->boundingBox().containsPoint(touchPoint)) {
        TapButton();
        if (catalogue_.fullScreenAds) BridgeClass::ShowFullScreenAd();
        auto next = catalogue_.nextScene;
        nextButton->runAction(
            act::sequence(pressAnimation(), act::callFunc([this, next] { changeScene(next, 1.0); })));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- touch began

bool Room::onTouchBegan(const engine::Touch& touch) {
    // Must come first, since the button, rubbish and tool tests below all read touchPoint.
    updateTouchPoint(touch);
    pressButtons();
    if (selectedItem == -1) pickRubbish();
    pickTool();
    return true;
}

void Room::pickRubbish() {
    for (std::size_t i = 0; i < dustbinItems.size(); ++i) {
        engine::Sprite* piece = dustbinItems[i].get();
        // A piece still sliding home, or one already swallowed at scale 0, can't be picked. The
        // loop runs on after a hit, but itemHeld then rejects the rest, so of overlapping pieces
        // the one with the lowest index is taken.
        if (!piece->boundingBox().containsPoint(touchPoint) || piece->numberOfRunningActions() > 0 ||
            !(piece->scaleX() > 0) || itemHeld)
            continue;
        itemHeld = true;
        stopRubbishHints();
        for (auto& marker : dustbinItemHints) {
            // This stops the spin along with the blinking; ShowIndication1() sees that the tagged
            // spin is gone and starts a new one.
            marker->stopAllActions();
            marker->setOpacity(0);
        }
        TapItem();
        selectedItem = static_cast<int>(i);
        pulseBin();
    }
}

// The pulse has no end of its own. dragRubbish() and onTouchEnded() stop it and set the scale back
// to 1, because it may be cut off anywhere between 1.0 and 1.1.
void Room::pulseBin() {
    bin()->stopAllActions();
    bin()->runAction(act::repeatForever(act::sequence(act::scaleTo(0.2, 1.1f), act::scaleTo(0.2, 1.0f))));
}

// A tool that is sliding or wiggling is passed over. There is no break, so if several tools lie
// under the finger the one with the highest index stays selected.
void Room::pickTool(int firstTool) {
    for (int c = firstTool; c < static_cast<int>(panelItems.size()); ++c) {
        engine::Sprite* t = tool(c);
        if (t->boundingBox().containsPoint(touchPoint) && t->numberOfRunningActions() == 0) {
            // Set before ShowIndication(), which reads it to decide whose markers to show.
            selectedTool = c;
            TapItem();
            ShowIndication();
        }
    }
}

// ---------------------------------------------------------------- touch moved

void Room::onTouchMoved(const engine::Touch& touch) {
    updateTouchPoint(touch);
    // A held piece of rubbish takes the whole move, so a tool never works during the same event.
    if (selectedItem != -1) {
        dragRubbish(selectedItem);
        return;
    }
    if (selectedTool == -1) return;
    // Tools 2 and 3 are held below the finger and the others above it. With the finger at y 400,
    // tool 2 has its bottom edge at 300 and tool 4 its top edge at 500.
    const bool below = selectedTool == 2 || selectedTool == 3;
    tool(selectedTool)->setPosition(touchPoint.x, touchPoint.y + (below ? -kCarryAbove : kCarryAbove));
    switch (selectedTool) {
        case 1:
        case 2:
        case 4:
            rub(selectedTool);
            break;
        case 3:
        case 5:
            tap(tapKind(selectedTool));
            break;
        default:
            break;
    }
}

// The piece is binned as soon as it touches the mouth, while the finger is still down; no release
// is needed. With xOffset 0 the mouth spans x 61 to 111 and y 149 to 199, so a finger at y 70
// carries a piece to y 170, level with it.
void Room::dragRubbish(int i) {
    engine::Sprite* piece = dustbinItems[static_cast<std::size_t>(i)].get();
    piece->setPosition(touchPoint.x, touchPoint.y + kCarryAbove);
    piece->setLocalZOrder(kDraggedZ);
    const engine::Rect mouth{kMouthX - xOffset, kMouthY, kMouthSize, kMouthSize};
    if (!piece->boundingBox().intersectsRect(mouth) || !(piece->scaleX() > 0)) return;

    itemHeld = false;
    engine::Sprite* marker = dustbinItemHints[static_cast<std::size_t>(i)].get();
    marker->stopAllActions();
    marker->setVisible(false);
    playSFX("put in dust bin.mp3");
    ++ItemCount;
    engine::log("ItemCount %d", ItemCount);
    bin()->stopAllActions();
    bin()->setScale(1.0f);
    piece->setLocalZOrder(kBinnedZ);
    piece->setPosition(kMouthX - xOffset, kMouthY);
    // The spin and the shrink run side by side. Four turns take 2.4 s, but the piece is already
    // gone from sight after 0.5 s.
    piece->runAction(act::repeat(act::rotateBy(0.6, 360), 4));
    piece->runAction(
        act::spawn(act::scaleTo(0.5, 0.0f), act::moveTo(0.5, {kMouthX - xOffset, kMouthSwallowY})));
    // Cleared here so that the coming release does not move the swallowed piece back to its old
    // place.
    selectedItem = -1;
    scheduleRubbishHints();
    setParticle(this, bin()->position(), false);
    // ItemCount rises by one per piece, so equality is met exactly once. endRubbishStage() then
    // cancels the hints that were scheduled again just above.
    if (ItemCount == static_cast<int>(catalogue_.rubbishToClear)) endRubbishStage();
}

void Room::endRubbishStage() {
    stopRubbishHints();
    bin()->stopAllActions();
    // The half second lets the last piece finish shrinking before the bin leaves. The first tool
    // waits equally long and comes in while the bin goes out.
    bin()->runAction(act::sequence(act::delay(0.5), act::moveBy(kSlideIn, {-kPanelSlide, 0})));
    const int next = catalogue_.colourStage ? 1 : 2;
    tool(next)->runAction(act::sequence(act::delay(0.5), act::moveBy(kSlideIn, {kPanelSlide, 0})));
}

namespace {
// The pieces and markers a tool works on, in index order, with their count.
struct Kind {
    // Both refer to the room's reusable lists, so a Kind is meant to last for one rub() call only.
    std::vector<engine::Sprite*>& pieces;
    std::vector<engine::Sprite*>& markers;
    int* count = nullptr;
    int target = 0;
};
}  // namespace

// The slide is relative and starts only after the tool has reached home, so wherever the finger
// left it, it ends 1000 to the left of its home.
void Room::sendToolAway(int t) {
    const Vec2 home = PanelItemPos[static_cast<std::size_t>(t)];
    tool(t)->runAction(
        act::sequence(act::moveTo(kToolHome, home), act::moveBy(kToolHome, {-kPanelSlide, 0})));
}

void Room::rub(int t) {
    // clear() keeps the capacity, so refilling at each move needs no new memory once the lists
    // have grown.
    rubPieces_.clear();
    rubMarkers_.clear();
    Kind k{rubPieces_, rubMarkers_};
    if (t == 1) {
        for (std::size_t i = 0; i < colourDust.size(); ++i) {
            k.pieces.push_back(colourDust[i].get());
            k.markers.push_back(colourDustHints[i].get());
        }
        k.count = &colourDustCount;
    } else {
        const DirtKind& kind = t == 2 ? catalogue_.wallDust : catalogue_.whiteDust;
        // Copies slots 1 to count into lists that start at 0, so that the loop below treats all
        // three rubbed kinds alike.
        for (std::size_t i = 1; i <= kind.count(); ++i) {
            k.pieces.push_back(t == 2 ? wallDust[i] : whiteDust[i]);
            k.markers.push_back(t == 2 ? wallDustHints[i] : whiteDustHints[i]);
        }
        k.count = t == 2 ? &wallDustCount : &whiteDustCount;
    }
    k.target = static_cast<int>(k.pieces.size());

    engine::Sprite* held = tool(t);
    for (std::size_t i = 0; i < k.pieces.size(); ++i) {
        engine::Sprite* piece = k.pieces[i];
        // One move rubs every dirty piece whose box overlaps the tool's box, so several can fade
        // together. Pieces at opacity 0 are skipped and can't be counted twice.
        if (!held->boundingBox().intersectsRect(piece->boundingBox()) || piece->opacity() <= 0) continue;
        if (t != 2) k.markers[i]->setOpacity(0);  // a marker goes at the first touch of tools 1 and 4
        piece->setOpacity(piece->opacity() - static_cast<int>(kRubStep));
        // The sound starts again only once the previous delay of 1.28 s has run out, however many
        // moves arrive in between.
        if (background->numberOfRunningActions() == 0) {
            playSFX("soap rub.mp3");
            background->runAction(act::delay(kRubSoundPacing));
        }
        if (piece->opacity() > kCleanAtOrBelow) continue;
        piece->setOpacity(0);
        // Tool 2 keeps its marker showing until the piece is clean, unlike tools 1 and 4.
        if (t == 2) k.markers[i]->setOpacity(0);
        setParticle(this, piece->position(), false);
        ++*k.count;
        engine::log("walldust %d", *k.count);
        // The end of a stage is found only when a piece becomes clean, so a kind rubbed here needs
        // at least one piece for the next tool to come in.
        if (*k.count == k.target) {
            itemHeld = false;
            sendToolAway(t);
            // Rubbing leads from tool 1 to 2, from 2 to 3 and from 4 to 5; the steps after tools 3
            // and 5 are set in tapKind().
            tool(t + 1)->runAction(act::moveBy(kSlideIn, {kPanelSlide, 0}));
            selectedTool = -1;
        }
    }
}

// Three rounds of 0.3 s make 0.9 s and end at angle 0, just before the tapped piece has shrunk
// away and finishTap() moves the tool.
void Room::wiggle(engine::Node* t) {
    t->runAction(act::repeat(
        act::sequence(act::rotateTo(0.1, -10), act::rotateTo(0.1, 10), act::rotateTo(0.1, 0)), 3));
}

Room::TapKind Room::tapKind(int t) {
    TapKind k;
    k.tool = t;
    if (t == 3) {
        k.pieces = &floorDust;
        k.markers = &floorDustHints;
        k.count = catalogue_.floorDust.count();
        k.removed = &floorDustCount;
        k.landing = {0, kFloorToolAbove};
        k.nextTool = 4;
        k.slidesOffTwice = true;
    } else {
        k.pieces = &greenDust;
        k.markers = &greenDustHints;
        k.count = catalogue_.greenDust.count();
        k.removed = &greenDustCount;
        k.landing = {0, catalogue_.tool5LandingY};
        // No tool follows this one, and finishTap() takes -1 as the sign to complete the room.
        k.nextTool = -1;
    }
    return k;
}

void Room::tap(const TapKind& k) {
    engine::Sprite* held = tool(k.tool);
    for (std::size_t p = 1; p <= k.count; ++p) {
        engine::Sprite* piece = (*k.pieces)[p];
        // Tapping is stricter than rubbing: the tool's box has to cover the piece's own position,
        // not merely overlap its box.
        if (!held->boundingBox().containsPoint(piece->position()) || !(piece->scaleX() > 0)) continue;
        for (std::size_t m = 1; m <= k.count; ++m) (*k.markers)[m]->setOpacity(0);
        playSFX("tree tap.mp3");
        held->setPosition(piece->position() + k.landing);
        // The callback runs a second later, when the TapKind that onTouchMoved() passed in as a
        // temporary no longer exists. It therefore captures the kind and the slot by value.
        const int slot = static_cast<int>(p);
        piece->runAction(act::sequence(act::scaleTo(kTapShrink, 0.0f),
                                       act::callFunc([this, k, slot] { finishTap(k, slot); })));
        // The tapped piece keeps a scale above 0 while it shrinks, so without this pause further
        // moves could tap and count it again. The 2 s also cover the 1 s slide of the next tool
        // that follows the last piece.
        HoldTouchOFF(kTapHoldOff);
        wiggle(held);
        return;
    }
}

void Room::finishTap(const TapKind& k, int slot) {
    setParticle(this, (*k.pieces)[static_cast<std::size_t>(slot)]->position(), false);
    ++*k.removed;
    // The tool in hand is this kind's tool: the tap's hold-off keeps the touch from ending it.
    tool(k.tool)->runAction(act::moveTo(kToolHome, PanelItemPos[static_cast<std::size_t>(k.tool)]));
    // Until the last piece is gone selectedTool stays set, so the same finger can carry the tool
    // on to the next piece once touches are enabled again.
    if (*k.removed != static_cast<int>(k.count)) return;
    itemHeld = false;
    sendToolAway(k.tool);
    if (k.slidesOffTwice) tool(k.tool)->runAction(act::moveBy(kSlideIn, {-kPanelSlide, 0}));
    if (k.nextTool >= 0) tool(k.nextTool)->runAction(act::moveBy(k.nextSlide, {kPanelSlide, 0}));
    selectedTool = -1;
    if (k.nextTool < 0) LevelComplete();
}

// ---------------------------------------------------------------- touch ended

void Room::hideToolMarkers() {
    // Only the opacity changes. These markers go on turning unseen, so showing them again needs no
    // new action.
    for (auto& m : colourDustHints) m->setOpacity(0);
    auto hide = [](const DirtKind& kind, auto& markers) {
        for (std::size_t i = 1; i <= kind.count(); ++i) markers[i]->setOpacity(0);
    };
    hide(catalogue_.wallDust, wallDustHints);
    hide(catalogue_.floorDust, floorDustHints);
    hide(catalogue_.whiteDust, whiteDustHints);
    hide(catalogue_.greenDust, greenDustHints);
}

void Room::onTouchEnded(const engine::Touch& touch) {
    updateTouchPoint(touch);
    itemHeld = false;
    StopSFX();
    // selectedItem is still set only if the piece missed the bin, since dragRubbish() clears it
    // for a swallowed one.
    if (selectedItem != -1) {
        scheduleRubbishHints();
        bin()->stopAllActions();
        bin()->setScale(1.0f);
        engine::Sprite* piece = dustbinItems[static_cast<std::size_t>(selectedItem)].get();
        piece->setLocalZOrder(kReleasedZ);
        // While this move runs the piece has an action, which keeps pickRubbish() from taking it
        // for 0.2 s.
        piece->runAction(act::moveTo(kReleasedSlide, DustBinItemPos[static_cast<std::size_t>(selectedItem)]));
        selectedItem = -1;
    } else if (selectedTool != -1) {
        hideToolMarkers();
        tool(selectedTool)
            ->runAction(act::moveTo(kToolHome, PanelItemPos[static_cast<std::size_t>(selectedTool)]));
        selectedTool = -1;
    }
    logTouchEnd(catalogue_.touchEndedLine);
}

// ---------------------------------------------------------------- hints and completion

void Room::scheduleRubbishHints() {
    schedule([this] { ShowIndication1(); }, kHintInterval, kShowIndication1);
}
void Room::stopRubbishHints() { unschedule(kShowIndication1); }

void Room::ShowIndication1() {
    for (std::size_t i = 0; i < dustbinItems.size(); ++i) {
        if (!(dustbinItems[i]->scaleX() > 0)) continue;
        engine::Sprite* marker = dustbinItemHints[i].get();
        // This method runs every 3 s. Without the tag each run would add another endless spin, and
        // the marker would turn faster and faster.
        if (!marker->actionByTag(kMarkerSpinTag)) {
            auto spin = act::repeatForever(act::rotateBy(kMarkerTurn, 360));
            spin->setTag(kMarkerSpinTag);
            marker->runAction(std::move(spin));
        }
        // A separate draw for each marker keeps the pieces from blinking in step. With both
        // fractions at 0.5, a marker appears after 3 s and stays for 1.5 s; the fades of length 0
        // act as plain switches.
        const double showAfter = 2.0 + 2.0 * randomFraction();
        const double showFor = 1.0 + randomFraction();
        marker->runAction(act::sequence(act::delay(showAfter), act::fadeTo(0, 255), act::delay(showFor),
                                        act::fadeTo(0, 0)));
    }
}

void Room::ShowIndication() { showMarkersOf(selectedTool); }

// What counts as dirty follows how a kind is cleaned: rubbed pieces are told by their opacity and
// floor dust by its scale. Colour dust is read from element 0, the slot kinds from 1.
void Room::showMarkersOf(int t) {
    auto show = [](engine::Sprite* piece, engine::Sprite* marker, bool dirty) {
        if (piece && marker && dirty) marker->setOpacity(255);
    };
    switch (t) {
        case 1:
            for (std::size_t i = 0; i < colourDust.size(); ++i)
                show(colourDust[i].get(), colourDustHints[i].get(), colourDust[i]->opacity() >= 1);
            break;
        case 2:
            for (std::size_t i = 1; i <= catalogue_.wallDust.count(); ++i)
                show(wallDust[i], wallDustHints[i], wallDust[i]->opacity() >= 1);
            break;
        case 3:
            for (std::size_t i = 1; i <= catalogue_.floorDust.count(); ++i)
                show(floorDust[i], floorDustHints[i], floorDust[i]->scaleX() > 0);
            break;
        case 4:
            for (std::size_t i = 1; i <= catalogue_.whiteDust.count(); ++i)
                show(whiteDust[i], whiteDustHints[i], whiteDust[i]->opacity() >= 1);
            break;
        case 5:
            for (std::size_t i = 1; i <= catalogue_.greenDust.count(); ++i)
                show(greenDust[i], greenDustHints[i], greenDust[i]->opacity() >= 1);
            break;
        default:
            break;
    }
}

void Room::LevelComplete() {
    setParticle(this, {layout::W() / 2, layout::H() / 2}, true);
    // Brings the button up from scale 0 to 1.1 in the first 0.2 s, then keeps it pulsing until the
    // room is left.
    nextButton->runAction(
        act::repeatForever(act::sequence(act::scaleTo(0.2, 1.1f), act::scaleTo(0.2, 1.0f))));
}
