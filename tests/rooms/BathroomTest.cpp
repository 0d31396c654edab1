// The bathroom's rules, played by touches and time: the frame, the cleaning rules, hints,
// completion and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/screen/TransitionFade.h"
#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "screens/LevelScreen.h"

using engine::Vec2;
using harness::GameHarness;
using harness::RoomPlayer;

namespace {

class BathroomTest : public ::testing::Test {
protected:
    explicit BathroomTest(engine::Size window = harness::kWide)
        : game(GameHarness::Options::in(window)), player(game) {
        game.controller().replaceScene(Bathroom::createScene());
        game.frame();
        room = player.room();
    }

    void becomeInteractive() { game.advance(2.1); }
    // The design point where a piece (or any node of the room) is drawn.
    Vec2 at(const engine::Node* n) const { return GameHarness::onScreen(n); }
    Vec2 roomPoint(Vec2 p) const { return player.onScreen(p); }
    engine::Sprite* rubbish(int i) const { return room->dustbinItems[static_cast<std::size_t>(i)].get(); }
    engine::Sprite* tool(int i) const { return room->panelItems[static_cast<std::size_t>(i)].get(); }

    // Picks the tool and teleports it, with one move event, so that it rides over `target`.
    void holdToolOver(int t, Vec2 target) {
        ASSERT_TRUE(player.waitForPanelItem(t));
        const engine::Rect box = GameHarness::screenBox(tool(t));
        game.touchDown({box.midX(), box.midY()});
        ASSERT_EQ(room->selectedTool, t);
        const bool below = t == 2 || t == 3;
        finger = roomPoint({target.x, target.y + (below ? 100.0f : -100.0f)});
        game.touchMove(finger);
    }

    GameHarness game;
    RoomPlayer player;
    Room* room = nullptr;
    Vec2 finger;
};

class PortraitBathroomTest : public BathroomTest {
protected:
    PortraitBathroomTest() : BathroomTest(harness::kPortrait) {}
};

// Points that went through the view conversion are exact to within rounding.
::testing::AssertionResult near(Vec2 a, Vec2 b) {
    if (std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// Whether a tool-complete sparkle burst went off at `at`, in the room's own space.
bool burstAt(const Room* room, Vec2 at) {
    for (const auto& c : room->children())
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get());
            ps && ps->file() == "ToolCompleteParticle.plist" && ps->position() == at)
            return true;
    return false;
}

std::string touchEndLine(int index, Vec2 p) {
    char line[96];
    std::snprintf(line, sizeof line, "pos[%d]=Vec2(%0.2f,%0.2f);", index, p.x, p.y);
    return line;
}

}  // namespace

TEST_F(BathroomTest, RightAfterTheBuildDirtIsShownAndNothingElse) {
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(whichLevel, 1);
    for (auto& p : room->colourDust) EXPECT_TRUE(GameHarness::isShown(p.get()));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(GameHarness::isShown(room->wallDust[i]));
        EXPECT_TRUE(GameHarness::isShown(room->whiteDust[i]));
        EXPECT_EQ(room->wallDustHints[i]->opacity(), 0);
        EXPECT_EQ(room->whiteDustHints[i]->opacity(), 0);
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(GameHarness::isShown(room->floorDust[i]));
        EXPECT_TRUE(GameHarness::isShown(room->greenDust[i]));
    }
    for (auto& m : room->dustbinItemHints) EXPECT_EQ(m->opacity(), 0);
    for (auto& m : room->colourDustHints) EXPECT_EQ(m->opacity(), 0);

    // The bin starts off the left edge and slides in; the tools are all out of the window.
    EXPECT_LT(GameHarness::screenBox(tool(0)).maxX(), 0);
    EXPECT_EQ(tool(0)->numberOfRunningActions(), 1);
    for (int t = 1; t <= 5; ++t) EXPECT_LT(GameHarness::screenBox(tool(t)).maxX(), 0) << "tool " << t;
    game.advance(1.0);
    EXPECT_EQ(tool(0)->position(), (Vec2{70 - room->xOffset, 100}));
    EXPECT_GT(GameHarness::screenBox(tool(0)).maxX(), 0);

    // Rubbish and white dust are turned at random between 60 and 360 degrees; the rest is upright.
    for (auto& p : room->dustbinItems) EXPECT_TRUE(p->rotation() >= 60 && p->rotation() < 360);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(room->whiteDust[i]->rotation() >= 60);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(room->wallDust[i]->rotation(), 0);
    EXPECT_EQ(room->nextButton->scaleX(), 0);
}

TEST_F(BathroomTest, IgnoresTouchesAndTheBackKeyForTwoSeconds) {
    game.advance(1.9);
    game.touchDown(at(rubbish(0)));
    game.back();
    game.frame();
    EXPECT_EQ(room->selectedItem, -1);
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 0);
    EXPECT_EQ(game.screenAs<Bathroom>(), room);

    game.touchUp(at(rubbish(0)));
    game.advance(0.2);
    game.touchDown(at(rubbish(0)));
    EXPECT_EQ(room->selectedItem, 0);
}

TEST_F(BathroomTest, ALaterHoldOffReplacesTheEarlierOne) {
    becomeInteractive();
    room->HoldTouchOFF(2.0);
    game.advance(1.0);
    room->HoldTouchOFF(2.0);
    game.advance(1.5);  // 2.5 s after the first: it would have ended by now
    game.touchDown(at(rubbish(0)));
    EXPECT_EQ(room->selectedItem, -1);
    game.advance(0.6);
    game.touchDown(at(rubbish(0)));
    EXPECT_EQ(room->selectedItem, 0);
}

TEST_F(BathroomTest, ThePieceFirstInTheListWinsWhenBothAreUnderTheFinger) {
    becomeInteractive();
    rubbish(1)->setPosition(rubbish(0)->position());
    game.touchDown(at(rubbish(0)));
    EXPECT_EQ(room->selectedItem, 0);
    EXPECT_EQ(game.audio().countPlayed("TapButton63.mp3"), 1);
    EXPECT_GT(tool(0)->numberOfRunningActions(), 0);  // the bin pulses while a piece is carried
}

TEST_F(BathroomTest, AReleasedPieceSlidesHomeAtZTwoAndCannotBePickedOnTheWay) {
    becomeInteractive();
    EXPECT_EQ(rubbish(0)->localZOrder(), 8);
    const Vec2 home = room->DustBinItemPos[0];
    game.touchDown(at(rubbish(0)));
    game.touchMove(roomPoint({500, 400}));
    EXPECT_TRUE(near(rubbish(0)->position(), {500, 500}));  // carried 100 above the finger
    EXPECT_EQ(rubbish(0)->localZOrder(), 10);
    EXPECT_GT(tool(0)->numberOfRunningActions(), 0);  // the bin pulses while a piece is carried
    game.touchUp(roomPoint({500, 400}));
    EXPECT_EQ(room->selectedItem, -1);
    EXPECT_EQ(rubbish(0)->localZOrder(), 2);
    EXPECT_EQ(tool(0)->numberOfRunningActions(), 0);  // and stops, at its own size, when let go
    EXPECT_EQ(tool(0)->scaleX(), 1.0f);

    game.frame();
    game.touchDown(at(rubbish(0)));  // still sliding home
    EXPECT_EQ(room->selectedItem, -1);
    game.touchUp(at(rubbish(0)));
    game.advance(0.2);
    EXPECT_EQ(rubbish(0)->position(), home);
    EXPECT_EQ(rubbish(0)->localZOrder(), 2);
    game.touchDown(at(rubbish(0)));
    EXPECT_EQ(room->selectedItem, 0);
}

TEST_F(BathroomTest, APieceIsSwallowedAsSoonAsItTouchesTheMouth) {
    becomeInteractive();
    game.touchDown(at(rubbish(0)));
    game.touchMove(roomPoint({86 - room->xOffset, 74}));  // the piece rides onto the mouth
    EXPECT_EQ(room->ItemCount, 1);
    EXPECT_EQ(room->selectedItem, -1);
    EXPECT_FALSE(room->itemHeld);
    EXPECT_EQ(game.audio().countPlayed("put in dust bin.mp3"), 1);
    EXPECT_EQ(game.logLinesMatching("ItemCount").back(), "ItemCount 1");
    EXPECT_EQ(rubbish(0)->position(), (Vec2{61 - room->xOffset, 149}));
    EXPECT_EQ(tool(0)->numberOfRunningActions(), 0);  // the bin's pulse stops at its own size
    EXPECT_EQ(tool(0)->scaleX(), 1.0f);
    // It goes into the bin: drawn behind it while it spins and shrinks away.
    const auto order = game.controller().drawOrder();
    EXPECT_LT(std::find(order.begin(), order.end(), rubbish(0)),
              std::find(order.begin(), order.end(), tool(0)));
    game.advance(0.6);
    EXPECT_EQ(rubbish(0)->scaleX(), 0);
    EXPECT_EQ(rubbish(0)->position(), (Vec2{61 - room->xOffset, 172}));
    // A burst marks the drop at the bin.
    EXPECT_FALSE(game.sprites("Indication1.png").empty());
    bool burst = false;
    for (const auto& c : room->children())
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get()))
            burst = burst ||
                    (ps->file() == "ToolCompleteParticle.plist" && ps->position() == tool(0)->position());
    EXPECT_TRUE(burst);
}

// The bin's mouth keeps its whole 50 x 50: a piece carried toward it in half-unit steps goes in
// at the first step at which its box reaches over the mouth's edge, and not one step before. It
// comes from the two sides a finger inside the window can carry it from: it rides 100 above the
// finger, so it cannot come from below, and the window's left edge stops it short of the mouth's.
enum class Side { Above, Right };
struct MouthEdge {
    const char* name;
    Side side;
};
void PrintTo(const MouthEdge& e, std::ostream* os) { *os << e.name; }

class BathroomMouth : public BathroomTest, public ::testing::WithParamInterface<MouthEdge> {};

TEST_P(BathroomMouth, APieceReachingOverItsEdgeGoesIn) {
    becomeInteractive();
    engine::Sprite* piece = rubbish(0);
    const Vec2 home = piece->position();
    const engine::Rect box = piece->boundingBox();
    const float left = home.x - box.minX(), below = home.y - box.minY();
    const engine::Rect mouth{61 - room->xOffset, 149, 50, 50};
    game.touchDown(at(piece));
    ASSERT_EQ(room->selectedItem, 0);

    constexpr float kFirstGap = 5.25f, kStep = 0.5f;
    float wentInAt = kFirstGap + 1;  // the gap between the piece's box and the edge when it went in
    for (float gap = kFirstGap; gap > -2 && room->ItemCount == 0; gap -= kStep) {
        Vec2 p{mouth.midX(), mouth.midY()};
        switch (GetParam().side) {
            case Side::Right: p.x = mouth.maxX() + left + gap; break;
            case Side::Above: p.y = mouth.maxY() + below + gap; break;
        }
        const Vec2 fingerAt = roomPoint({p.x, p.y - 100});
        ASSERT_TRUE(player.inWindow(fingerAt)) << "the finger would leave the window at gap " << gap;
        game.touchMove(fingerAt);
        if (room->ItemCount == 1) wentInAt = gap;
        game.frame();
    }
    EXPECT_EQ(wentInAt, kFirstGap - 11 * kStep) << "gap when the piece went in (negative: over the edge)";
}

INSTANTIATE_TEST_SUITE_P(Edges, BathroomMouth,
                         ::testing::Values(MouthEdge{"Above", Side::Above}, MouthEdge{"Right", Side::Right}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BathroomTest, TheSecondPieceEndsTheRubbishStageAndToolOneSlidesIn) {
    becomeInteractive();
    ASSERT_TRUE(player.binAllRubbish()) << player.problem();
    EXPECT_FALSE(room->isScheduled("ShowIndication1"));
    const Vec2 binRest{70 - room->xOffset, 100};
    EXPECT_EQ(tool(0)->position(), binRest);  // it waits half a second before it leaves
    // Tool 1 is still on its way: it cannot be picked until it rests.
    game.advance(1.0);
    ASSERT_GT(tool(1)->numberOfRunningActions(), 0);
    game.touchDown(at(tool(1)));
    EXPECT_EQ(room->selectedTool, -1);
    game.touchUp(at(tool(1)));
    game.advance(0.6);
    EXPECT_EQ(tool(1)->position(), room->PanelItemPos[1]);
    EXPECT_EQ(tool(1)->numberOfRunningActions(), 0);
    EXPECT_LT(GameHarness::screenBox(tool(0)).maxX(), 0);  // the bin has left
    game.touchDown(at(tool(1)));
    EXPECT_EQ(room->selectedTool, 1);
}

TEST_F(BathroomTest, FortySixMoveEventsCleanAPiece) {
    becomeInteractive();
    ASSERT_TRUE(player.binAllRubbish());
    engine::Sprite* piece = room->colourDust[4].get();
    holdToolOver(1, piece->position());  // the first move event
    EXPECT_EQ(piece->opacity(), 250);
    EXPECT_EQ(room->colourDustHints[4]->opacity(), 0);  // the marker goes at the first touch
    for (int i = 2; i <= 45; ++i) game.touchMove(finger);
    EXPECT_EQ(piece->opacity(), 30);
    EXPECT_EQ(room->colourDustCount, 0);
    EXPECT_FALSE(burstAt(room, piece->position()));
    game.touchMove(finger);
    EXPECT_EQ(piece->opacity(), 0);
    EXPECT_EQ(room->colourDustCount, 1);
    EXPECT_EQ(game.logLinesMatching("walldust").back(), "walldust 1");
    EXPECT_TRUE(burstAt(room, piece->position()));  // a clean piece sparkles
}

TEST_F(BathroomTest, TwoPiecesUnderTheToolFadeTogether) {
    becomeInteractive();
    ASSERT_TRUE(player.binAllRubbish());
    engine::Sprite* a = room->colourDust[0].get();
    engine::Sprite* b = room->colourDust[3].get();
    const Vec2 between = (a->position() + b->position()) * 0.5f;
    holdToolOver(1, between);
    for (int i = 0; i < 9; ++i) game.touchMove(finger);
    EXPECT_EQ(a->opacity(), 205);
    EXPECT_EQ(b->opacity(), 205);
}

TEST_F(BathroomTest, RubbingWithTheToolHeldStillDoesNothing) {
    becomeInteractive();
    ASSERT_TRUE(player.binAllRubbish());
    holdToolOver(1, room->colourDust[4]->position());
    const int after = room->colourDust[4]->opacity();
    game.advance(3.0);
    EXPECT_EQ(room->colourDust[4]->opacity(), after);
}

TEST_F(BathroomTest, TheRubSoundRestartsAtMostEveryPacingDelayAndBlocksTheBackKey) {
    becomeInteractive();
    ASSERT_TRUE(player.binAllRubbish());
    holdToolOver(1, room->colourDust[4]->position());
    for (int i = 0; i < 5; ++i) game.touchMove(finger);
    EXPECT_EQ(game.audio().countPlayed("soap rub.mp3"), 1);
    game.back();
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 0);
    game.advance(1.2);
    game.touchMove(finger);
    EXPECT_EQ(game.audio().countPlayed("soap rub.mp3"), 1);
    game.advance(0.1);
    game.touchMove(finger);
    EXPECT_EQ(game.audio().countPlayed("soap rub.mp3"), 2);
    game.touchUp(finger);
    const auto sounding = game.audio().soundingEffects();  // lifting the finger stops the rub sound
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "soap rub.mp3"), 0);
    game.advance(1.3);
    game.back();
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 1);
}

namespace {
// One of the bathroom's five tools, on the stage where it is in play.
struct ToolCase {
    const char* name;
    int tool;
    float landingY;  // where a tap sets the tool down, above (+) or below (-) the tapped piece
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class BathroomTool : public BathroomTest, public ::testing::WithParamInterface<ToolCase> {
protected:
    int t() const { return GetParam().tool; }
    bool taps() const { return t() == 3 || t() == 5; }

    // Plays every stage before this tool's.
    void reachStage() {
        becomeInteractive();
        ASSERT_TRUE(player.binAllRubbish()) << player.problem();
        for (int before = 1; before < t(); ++before) {
            const bool tapped = before == 3 || before == 5;
            ASSERT_TRUE(tapped ? player.tapWith(before) : player.rubWith(before)) << player.problem();
        }
        ASSERT_TRUE(player.waitForPanelItem(t())) << player.problem();
    }
    // The tool's dirt and its markers, in index order.
    std::vector<engine::Sprite*> pieces() const { return kind(false); }
    std::vector<engine::Sprite*> markers() const { return kind(true); }
    std::vector<int> shownMarkers() const {
        std::vector<int> shown;
        const auto all = markers();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (GameHarness::isShown(all[i])) shown.push_back(static_cast<int>(i));
        return shown;
    }
    Vec2 toolMiddle() const {
        const engine::Rect box = GameHarness::screenBox(tool(t()));
        return {box.midX(), box.midY()};
    }

private:
    std::vector<engine::Sprite*> kind(bool marker) const {
        std::vector<engine::Sprite*> out;
        if (t() == 1) {
            for (auto& s : marker ? room->colourDustHints : room->colourDust) out.push_back(s.get());
            return out;
        }
        auto slots = [&](const auto& pieces, const auto& markers, std::size_t count) {
            for (std::size_t i = 1; i <= count; ++i) out.push_back(marker ? markers[i] : pieces[i]);
        };
        switch (t()) {
            case 2:
                slots(room->wallDust, room->wallDustHints, 5);
                break;
            case 3:
                slots(room->floorDust, room->floorDustHints, 3);
                break;
            case 4:
                slots(room->whiteDust, room->whiteDustHints, 5);
                break;
            default:
                slots(room->greenDust, room->greenDustHints, 3);
                break;
        }
        return out;
    }
};
}  // namespace

TEST_P(BathroomTool, ShowsTheMarkersOfTheDirtLeftOnlyWhileItIsHeld) {
    ASSERT_NO_FATAL_FAILURE(reachStage());
    const auto dirt = pieces();
    // The first piece is cleaned by play.
    holdToolOver(t(), dirt[0]->position());
    if (taps()) {
        game.touchUp(finger);
        game.advance(2.1);
    } else {
        for (int i = 1; i < 46; ++i) game.touchMove(finger);
        game.touchUp(finger);
        game.advance(0.3);
    }
    ASSERT_TRUE(dirt[0]->opacity() == 0 || dirt[0]->scaleX() == 0);

    // Rubbing it may have cleaned a neighbour under the tool as well.
    std::vector<int> left;
    for (int i = 0; i < static_cast<int>(dirt.size()); ++i)
        if (dirt[static_cast<std::size_t>(i)]->opacity() > 0 &&
            dirt[static_cast<std::size_t>(i)]->scaleX() > 0)
            left.push_back(i);
    ASSERT_FALSE(left.empty());
    const int clicks = game.audio().countPlayed("TapButton63.mp3");
    game.touchDown(toolMiddle());
    ASSERT_EQ(room->selectedTool, t());
    EXPECT_EQ(game.audio().countPlayed("TapButton63.mp3"), clicks + 1) << "picking a tool clicks";
    EXPECT_EQ(shownMarkers(), left);
    game.touchUp(toolMiddle());
    EXPECT_TRUE(shownMarkers().empty()) << "letting go hides them";
    game.advance(0.2);
    EXPECT_EQ(tool(t())->position(), room->PanelItemPos[static_cast<std::size_t>(t())]);

    // One move over a piece still dirty: tools 1 and 4 hide its marker at the first touch, tool 2
    // only when it is clean, and a tap hides the kind's markers.
    const auto target = static_cast<std::size_t>(left.front());
    game.touchDown(toolMiddle());
    const bool below = t() == 2 || t() == 3;
    finger = roomPoint(dirt[target]->position() + Vec2{0, below ? 100.0f : -100.0f});
    game.touchMove(finger);
    const auto shown = shownMarkers();
    const bool targetShown = std::find(shown.begin(), shown.end(), left.front()) != shown.end();
    EXPECT_EQ(targetShown, t() == 2);
    if (taps()) {
        EXPECT_TRUE(shown.empty());
    } else {
        // Markers of the pieces the tool does not touch stay on.
        for (int i : left)
            if (!tool(t())->boundingBox().intersectsRect(dirt[static_cast<std::size_t>(i)]->boundingBox())) {
                EXPECT_NE(std::find(shown.begin(), shown.end(), i), shown.end()) << "marker " << i;
            }
    }
    game.touchUp(finger);
}

using BathroomTapTool = BathroomTool;

TEST_P(BathroomTapTool, CountsOnePieceOnceWhileTheFingerStaysOnIt) {
    ASSERT_NO_FATAL_FAILURE(reachStage());
    const auto dirt = pieces();
    engine::Sprite* piece = dirt[0];
    // A second piece under the tool as well: one move event taps one piece.
    engine::Sprite* other = dirt[1];
    const Vec2 otherHome = other->position();
    other->setPosition(piece->position());
    const int tapsBefore = game.audio().countPlayed("tree tap.mp3");
    holdToolOver(t(), piece->position());
    EXPECT_EQ(game.audio().countPlayed("tree tap.mp3"), tapsBefore + 1);
    EXPECT_EQ(other->numberOfRunningActions(), 0);
    other->setPosition(otherHome);
    EXPECT_EQ(tool(t())->position(), (piece->position() + Vec2{0, GetParam().landingY}));

    // The finger stays down on the piece, moving a little every frame, through the hold-off.
    const Vec2 homeSlot = room->PanelItemPos[static_cast<std::size_t>(t())];
    const double tapped = game.now();
    bool wiggled = false, wentHome = false;
    for (int i = 0; i < 150; ++i) {
        game.touchMove({finger.x + ((i % 2) ? 1.0f : -1.0f), finger.y});
        game.frame();
        const double since = game.now() - tapped;
        wiggled = wiggled || tool(t())->rotation() < -5;
        if (since > 1.25 && since < 1.95) wentHome = wentHome || tool(t())->position() == homeSlot;
    }
    EXPECT_EQ(piece->scaleX(), 0);
    EXPECT_EQ(t() == 3 ? room->floorDustCount : room->greenDustCount, 1);
    EXPECT_EQ(game.audio().countPlayed("tree tap.mp3"), tapsBefore + 1);
    EXPECT_TRUE(burstAt(room, piece->position())) << "the tapped piece sparkles as it goes";
    EXPECT_TRUE(wiggled);
    EXPECT_TRUE(wentHome) << "the tool goes home once the piece has gone";
    game.touchUp(finger);
}

INSTANTIATE_TEST_SUITE_P(Tools, BathroomTool,
                         ::testing::Values(ToolCase{"Tool1", 1, 0}, ToolCase{"Tool2", 2, 0},
                                           ToolCase{"Tool3", 3, 150}, ToolCase{"Tool4", 4, 0},
                                           ToolCase{"Tool5", 5, -150}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Tools, BathroomTapTool,
                         ::testing::Values(ToolCase{"Tool3", 3, 150}, ToolCase{"Tool5", 5, -150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BathroomTest, ATapHoldsTouchesOffAndTheToolStaysInHand) {
    becomeInteractive();
    ASSERT_TRUE(player.binAllRubbish());
    ASSERT_TRUE(player.rubWith(1));
    ASSERT_TRUE(player.rubWith(2));
    engine::Sprite* piece = room->floorDust[1];
    holdToolOver(3, piece->position());
    EXPECT_EQ(game.audio().countPlayed("tree tap.mp3"), 1);
    EXPECT_EQ(tool(3)->position(), (piece->position() + Vec2{0, 150}));
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(room->floorDustHints[m]->opacity(), 0);

    const auto linesBefore = game.logLinesMatching("pos[").size();
    game.touchUp(finger);  // swallowed by the hold-off
    EXPECT_EQ(room->selectedTool, 3);
    EXPECT_EQ(game.logLinesMatching("pos[").size(), linesBefore);

    game.advance(1.05);
    EXPECT_EQ(piece->scaleX(), 0);
    EXPECT_EQ(room->floorDustCount, 1);
    game.advance(1.0);
    // The next touch, wherever it starts, drives the tool still in hand.
    const Vec2 anywhere = roomPoint({600, 500});
    game.touchDown(anywhere);
    game.touchMove(anywhere);
    EXPECT_TRUE(near(tool(3)->position(), {600, 400}));
    // Back over the tapped piece: it is gone and is not counted again.
    game.touchMove(roomPoint(piece->position() + Vec2{0, 100}));
    EXPECT_EQ(room->floorDustCount, 1);
    EXPECT_EQ(game.audio().countPlayed("tree tap.mp3"), 1);
}

TEST_F(BathroomTest, TheNextButtonIsDeadUntilTheRoomIsCompleteThenLeadsToTheCloseUp) {
    const Vec2 nextPlace = roomPoint(room->nextButton->position());
    becomeInteractive();
    game.tap(nextPlace);
    game.advance(1.0);
    EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), 0);
    EXPECT_EQ(game.screenAs<Bathroom>(), room);

    ASSERT_TRUE(player.playToCompletion()) << player.problem();
    // The phase-complete burst rains from above the top edge; the next button pulses.
    bool burst = false;
    for (const auto& c : room->children())
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get());
            ps && ps->file() == "PhaseCompleteParticle.plist")
            burst = ps->position() == Vec2{512, 768 + 120} && ps->scaleY() == -1;
    EXPECT_TRUE(burst);
    float low = 2, high = 0;
    for (int i = 0; i < 30; ++i) {
        game.frame();
        low = std::min(low, room->nextButton->scaleX());
        high = std::max(high, room->nextButton->scaleX());
    }
    EXPECT_NEAR(low, 1.0f, 0.02f);
    EXPECT_NEAR(high, 1.1f, 0.02f);

    game.tap(nextPlace);
    EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), 1);
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 1);
    game.advance(0.3);
    EXPECT_FALSE(game.isFading());  // the press animation runs first
    game.advance(0.2);
    ASSERT_TRUE(game.isFading());
    EXPECT_DOUBLE_EQ(dynamic_cast<engine::TransitionFade*>(game.scene())->duration(), 1.0);
    game.advance(1.1);
    EXPECT_NE(game.screenAs<Bathroom_Zoom>(), nullptr);
}

TEST_F(BathroomTest, TheMenuButtonAsksForAnAdvertAndFadesToTheLevelScreen) {
    becomeInteractive();
    // A piece lying under the button is picked up by the same touch.
    rubbish(0)->setPosition(room->menuButton->position());
    game.tap(at(room->menuButton));
    EXPECT_EQ(game.audio().countPlayed("TapButton63.mp3"), 1);
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 1);
    EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), 1);
    game.advance(0.5);
    ASSERT_TRUE(game.isFading());
    EXPECT_DOUBLE_EQ(dynamic_cast<engine::TransitionFade*>(game.scene())->duration(), 1.0);
    game.advance(1.1);
    EXPECT_NE(game.screenAs<LevelScreen>(), nullptr);
}

TEST_F(BathroomTest, BackTwiceWithinTwoSecondsShowsOneAdvertAndChangesTheSceneOnce) {
    becomeInteractive();
    game.controller().handleKeyReleased(engine::keycode::kBack + 1);  // only the back key counts
    game.advance(0.1);
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 0);
    EXPECT_FALSE(game.isFading());
    game.back();
    game.back();
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 1);
    game.advance(0.6);
    auto* level = game.screenAs<LevelScreen>();
    ASSERT_NE(level, nullptr);
    game.advance(2.0);
    EXPECT_EQ(game.screenAs<LevelScreen>(), level);
    EXPECT_FALSE(game.isFading());
}

TEST_F(BathroomTest, TouchEndsWriteTheirPositionFromIndexZero) {
    becomeInteractive();
    const Vec2 p = roomPoint({500, 300});
    game.tap(p);
    game.tap(p);
    const Vec2 inRoom = room->convertToNodeSpace(p);
    const auto lines = game.logLinesMatching("pos[");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], touchEndLine(0, inRoom));
    EXPECT_EQ(lines[1], touchEndLine(1, inRoom));
}

TEST_F(BathroomTest, PlaysToCompletionInFourByThree) {
    GameHarness square(GameHarness::Options::in(harness::kLandscape));
    square.controller().replaceScene(Bathroom::createScene());
    square.frame();
    RoomPlayer p(square);
    EXPECT_TRUE(p.playToCompletion()) << p.problem();
}

TEST(BathroomLayout, TheWideLayoutMovesOnlyThePanelTheMouthAndTheEdgeGreens) {
    GameHarness game;
    isIphone5 = false;
    auto narrow = Bathroom::create();
    isIphone5 = true;
    auto wide = Bathroom::create();
    ASSERT_TRUE(narrow && wide);
    EXPECT_EQ(wide->xOffset, 130);
    EXPECT_EQ(wide->scaleX(), 0.8f);
    EXPECT_EQ(narrow->scaleX(), 1.0f);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(wide->PanelItemPos[i], (narrow->PanelItemPos[i] - Vec2{130, 0}));
        EXPECT_EQ(wide->wallDust[i]->position(), narrow->wallDust[i]->position());
        EXPECT_EQ(wide->whiteDust[i]->position(), narrow->whiteDust[i]->position());
    }
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(wide->colourDust[i]->position(), narrow->colourDust[i]->position());
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(wide->dustbinItems[i]->position(), narrow->dustbinItems[i]->position());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(wide->floorDust[i]->position(), narrow->floorDust[i]->position());
    EXPECT_EQ(wide->greenDust[1]->position(), (narrow->greenDust[1]->position() - Vec2{130, 0}));
    EXPECT_EQ(wide->greenDust[2]->position(), (narrow->greenDust[2]->position() - Vec2{130, 0}));
    EXPECT_EQ(wide->greenDust[3]->position(), (narrow->greenDust[3]->position() + Vec2{130, 0}));
    EXPECT_EQ(wide->menuButton->position(), (narrow->menuButton->position() - Vec2{130, 0}));
    EXPECT_EQ(wide->nextButton->position(), (narrow->nextButton->position() + Vec2{130, 0}));
}

TEST_F(BathroomTest, TheBinsMouthMovesLeftWithThePanel) {
    becomeInteractive();
    // Where the mouth would be without the wide layout swallows nothing...
    game.touchDown(at(rubbish(0)));
    game.touchMove(roomPoint({86, 74}));
    EXPECT_EQ(room->ItemCount, 0);
    // ...while the mouth moved 130 units left does.
    game.touchMove(roomPoint({86 - 130, 74}));
    EXPECT_EQ(room->ItemCount, 1);
}

TEST_F(PortraitBathroomTest, FollowsTheWindowForBackgroundAndButtons) {
    EXPECT_EQ(room->background->position(), (Vec2{384, 512}));
    EXPECT_EQ(room->menuButton->position(), (Vec2{60 - 130, 964}));
    EXPECT_EQ(room->nextButton->position(), (Vec2{708 + 130, 964}));
    EXPECT_EQ(room->scaleY(), 0.8f);
    EXPECT_EQ(room->scaleX(), 1.0f);
    // The rubbish is in reach and the rubbish stage can be played.
    EXPECT_TRUE(player.playToCompletion() || room->ItemCount == 2) << player.problem();
    EXPECT_EQ(room->ItemCount, 2);
}
