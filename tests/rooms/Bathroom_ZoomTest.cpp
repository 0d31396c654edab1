// The bathroom close-up played by touches and time: its four stages, its jugs and their
// streams, its splashes and puddle, its markers, its completion and its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "harness/GameHarness.h"
#include "harness/ZoomPlayer.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "screens/LevelScreen.h"

using engine::Vec2;
using harness::GameHarness;
using harness::ZoomPlayer;

namespace {

// Timing tests use this to sample a couple of frames either side of an edge, so a check does not
// depend on which frame the edge falls in.
constexpr double kFrame = 1.0 / 60;
constexpr float kCarry = 100;  // every tool of the close-up rides this far above the finger

// Builds the expected log line for exact text comparison. Two decimals hide the small rounding
// left by the view conversion: index 1 at (512, 700) gives "pos[1]=Vec2(512.00,700.00);".
std::string touchEndLine(int index, Vec2 p) {
    char line[96];
    std::snprintf(line, sizeof line, "pos[%d]=Vec2(%0.2f,%0.2f);", index, p.x, p.y);
    return line;
}

// Points that went through the view conversion are exact to within rounding.
::testing::AssertionResult near(Vec2 a, Vec2 b) {
    // Both axes must pass, and the limit is strict: a difference of 0.01 or more on either one
    // fails.
    if (std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// The close-up as the bathroom's next button leaves it: the bathroom's number is chosen.
class ZoomRoom {
public:
    // The level number is set before the scene is created, so tests can tell whether the close-up
    // changes it. One frame runs before the room pointer is fetched. That pointer is not refreshed
    // if a test replaces the scene later.
    explicit ZoomRoom(engine::Size window) : game(GameHarness::Options::in(window)), player(game) {
        whichLevel = 1;
        game.controller().replaceScene(Bathroom_Zoom::createScene());
        game.frame();
        room = player.room();
    }

    engine::Sprite* tool(int i) const { return player.tool(i); }
    Vec2 home(int i) const { return room->PanelItemPos[static_cast<std::size_t>(i)]; }
    engine::Sprite* stain() const { return room->colourDust[0].get(); }

    // Plays the stages before `stage` (0 spray, 1 jug 1, 2 brush, 3 jug 2).
    bool reachStage(int stage) {
        // The stages build on one another, so they are played in order and the first failure ends
        // the attempt; player.problem() then gives the reason. Tests also pass a tool's number as
        // the stage, which works because the stages are numbered like the tools they bring into
        // play.
        player.waitUntilInteractive();
        if (stage > 0 && !player.tapGreenDirt()) return false;
        if (stage > 1 && !player.pourOnStain()) return false;
        if (stage > 2 && !player.rubWallDirt()) return false;
        return true;
    }

    // With tool `t` in hand: one move event makes it ride at `from` (room point), then up to
    // `steps` events carry it in even steps toward `to`, a frame after each, until it leaves the
    // hand. Returns whether it did; `touchingBefore` says whether `touches` held before the
    // event at which it left.
    bool carryUntilReleased(int t, Vec2 from, Vec2 to, int steps, const std::function<bool()>& touches) {
        // Converts a wanted tool position into a finger position and remembers it. To ride at
        // (200, 500) the finger goes to (200, 400). Because rodeAt is stored before the event is
        // sent, it holds the exact release point once the tool leaves the hand.
        auto rideAt = [&](Vec2 p) {
            rodeAt = p;
            game.touchMove(player.onScreen({p.x, p.y - kCarry}));
        };
        // The start must be clear of the target. If the tool leaves the hand on this event, the
        // loop below never runs and the result is false.
        rideAt(from);
        game.frame();
        // The fraction i / steps reaches 1 on the last pass, so the path ends exactly on `to`. A
        // run of 330 units in 200 steps moves 1.65 units per event, which sets how finely the
        // moment of contact can be found.
        for (int i = 1; i <= steps && room->selectedTool == t; ++i) {
            // Sampled before the move, so after a release it still describes the situation one
            // event earlier. A false value there proves that the tool reacted at first contact.
            touchingBefore = touches();
            rideAt(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            // Returns without running a frame, so callers see the room as the releasing event left
            // it and can take game.now() as the start of the pour.
            if (room->selectedTool != t) return true;
            game.frame();
        }
        return false;
    }
    bool jug1TouchesStain() const {
        return tool(ZoomPlayer::kJug1)->boundingBox().intersectsRect(stain()->boundingBox());
    }
    // Unlike jug 1, which needs two boxes to overlap, this asks whether the jug's box covers the
    // single point where the puddle is placed.
    bool jug2OverPuddle() const {
        return tool(ZoomPlayer::kJug2)->boundingBox().containsPoint(room->liquid->position());
    }

    // Jug 1 from the stain's left, the way most children come from the panel.
    bool pourJug1() {
        // A failed pick returns before any movement, so the caller sees the same false as for a
        // jug that never poured.
        if (!player.pickTool(ZoomPlayer::kJug1)) return false;
        const Vec2 at = stain()->position();
        return carryUntilReleased(ZoomPlayer::kJug1, at + Vec2{-330, 0}, at, 200,
                                  [this] { return jug1TouchesStain(); });
    }
    // Approaches from 250 units below in 200 steps, or 1.25 units per event.
    bool pourJug2() {
        if (!player.pickTool(ZoomPlayer::kJug2)) return false;
        const Vec2 at = room->liquid->position();
        return carryUntilReleased(ZoomPlayer::kJug2, at + Vec2{0, -250}, at, 200,
                                  [this] { return jug2OverPuddle(); });
    }

    // Every marker of the room with what it marks.
    std::vector<std::pair<std::string, engine::Sprite*>> markers() const {
        // The order is fixed as green, stain, wall, puddle, because tests compare whole name lists
        // for equality. Green and wall slots start at 1, while the stain is element 0 of its own
        // list.
        std::vector<std::pair<std::string, engine::Sprite*>> all;
        for (int p = 1; p <= 3; ++p) all.push_back({"green " + std::to_string(p), room->greenDustHints[p]});
        all.push_back({"stain", room->colourDustHints[0].get()});
        for (int p = 1; p <= 5; ++p) all.push_back({"wall " + std::to_string(p), room->wallDustHints[p]});
        all.push_back({"puddle", room->liquidHint});
        return all;
    }
    std::vector<std::string> shownMarkers() const {
        std::vector<std::string> shown;
        // Looks at opacity alone, so a marker that is partly faded still counts as shown.
        for (auto& [name, m] : markers())
            if (m->opacity() > 0) shown.push_back(name);
        return shown;
    }

    // The player is built from the game, so the game must be declared first: members are
    // constructed in declaration order and destroyed in reverse.
    GameHarness game;
    ZoomPlayer player;
    Bathroom_Zoom* room = nullptr;
    Vec2 rodeAt;
    // Meaningful only after carryUntilReleased has returned true.
    bool touchingBefore = false;
};

class BathroomZoomTest : public ::testing::Test, public ZoomRoom {
protected:
    BathroomZoomTest() : ZoomRoom(harness::kWide) {}
};

// GoogleTest needs a distinct name for each parameter. A 4:3 window has a ratio of 1.33, below the
// 1.5 limit, so it becomes "FourByThree". A second size on the same side of the limit would
// produce a duplicate name.
std::string windowName(const ::testing::TestParamInfo<engine::Size>& info) {
    return info.param.width > 1.5f * info.param.height ? "Wide" : "FourByThree";
}

}  // namespace

// ---------------------------------------------------------------- the whole room, by window shape

class BathroomZoomPlay : public ::testing::TestWithParam<engine::Size>, public ZoomRoom {
protected:
    // GetParam() can be used here because GoogleTest sets the parameter before it constructs the
    // fixture.
    BathroomZoomPlay() : ZoomRoom(GetParam()) {}
};

TEST_P(BathroomZoomPlay, CompletesByTouchesAndTimeAloneAndLeadsToTheBedroom) {
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(player.playToCompletion()) << player.problem();
    EXPECT_EQ(room->greenDustCount, 3);
    EXPECT_EQ(room->wallDustCount, 5);
    EXPECT_EQ(stain()->opacity(), 0);
    // The puddle is the one piece that ends visible: the dirt goes away, while the water poured by
    // jug 2 stays.
    EXPECT_EQ(room->liquid->opacity(), 255);
    EXPECT_EQ(whichLevel, 1) << "the close-up keeps the bathroom's number";

    // One phase-complete burst, and the next button pulses between 1.0 and 1.1 for good.
    const auto bursts = std::count_if(room->children().begin(), room->children().end(), [](auto& c) {
        // The room's children are of mixed types. The cast gives null for those that are not
        // particle systems, and the test of p skips them.
        auto* p = dynamic_cast<engine::ParticleSystem*>(c.get());
        return p && p->file() == "PhaseCompleteParticle.plist";
    });
    EXPECT_EQ(bursts, 1);
    // The starting values lie outside the range of the pulse, so the first sample replaces both.
    float least = 10, most = 0;
    for (double t = 0; t < 3.0; t += kFrame) {
        game.frame();
        least = std::min(least, room->nextButton->scaleX());
        most = std::max(most, room->nextButton->scaleX());
    }
    // The 0.02 tolerance allows for frames that fall just beside the peak or the trough of the
    // pulse.
    EXPECT_NEAR(least, 1.0f, 0.02f);
    EXPECT_NEAR(most, 1.1f, 0.02f);

    game.tap(GameHarness::onScreen(room->nextButton));
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 1);
    // Leaves time for the button's press animation and a one-second fade, plus a tenth of a second
    // to spare.
    game.advance(0.4 + 1.0 + 0.1);
    EXPECT_NE(game.screenAs<BedRoom>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, BathroomZoomPlay, ::testing::Values(harness::kWide, harness::kLandscape),
                         windowName);

// ---------------------------------------------------------------- build

TEST_F(BathroomZoomTest, RightAfterTheBuildOnlyTheSpraySlidesInAndTheWaterIsHidden) {
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->background, game.sprite("BZ_bg.png"));
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(GameHarness::isShown(room->greenDust[p])) << "green " << p;
    for (int p = 1; p <= 5; ++p) EXPECT_TRUE(GameHarness::isShown(room->wallDust[p])) << "wall " << p;
    EXPECT_TRUE(GameHarness::isShown(stain()));
    EXPECT_TRUE(shownMarkers().empty());
    // The puddle and the splashes wait at full size, unseen.
    EXPECT_EQ(room->liquid->opacity(), 0);
    EXPECT_EQ(room->liquid->scaleX(), 1.0f);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(room->splashes[s]->opacity(), 0) << "splash " << s;
        EXPECT_EQ(room->splashes[s]->scaleX(), 1.0f) << "splash " << s;
    }

    // Boxes and window are compared in screen space, so a tool may wait beyond any edge and still
    // pass. After one second the spray alone must have come into view.
    const engine::Size win = game.controller().winSize();
    const engine::Rect window{0, 0, win.width, win.height};
    for (int t = 0; t < 4; ++t)
        EXPECT_FALSE(GameHarness::screenBox(tool(t)).intersectsRect(window)) << "tool " << t;
    game.advance(1.0);
    EXPECT_EQ(tool(ZoomPlayer::kSpray)->position(), home(ZoomPlayer::kSpray));
    EXPECT_TRUE(GameHarness::screenBox(tool(ZoomPlayer::kSpray)).intersectsRect(window));
    for (int t = 1; t < 4; ++t)
        EXPECT_FALSE(GameHarness::screenBox(tool(t)).intersectsRect(window)) << "tool " << t;

    // Both streams wait, blue, on their jugs: jug 1's flipped and turned one way, jug 2's the other.
    ASSERT_NE(room->pourStream1, nullptr);
    // Both streams are dereferenced below, so a null pointer has to stop the test here.
    ASSERT_NE(room->pourStream2, nullptr);
    // Being a child of the jug is what makes a stream move along with it; JugStream checks the
    // resulting motion.
    EXPECT_EQ(room->pourStream1->parent(), tool(ZoomPlayer::kJug1));
    EXPECT_EQ(room->pourStream2->parent(), tool(ZoomPlayer::kJug2));
    for (auto* s : {room->pourStream1, room->pourStream2}) {
        EXPECT_FALSE(s->isActive());
        EXPECT_TRUE(s->isValid()) << s->file();
        EXPECT_EQ(s->color(), engine::Color3B::blue());
    }
    EXPECT_EQ(room->pourStream1->scaleX(), -1.0f);
    EXPECT_EQ(room->pourStream1->rotation(), -45.0f);
    EXPECT_EQ(room->pourStream2->scaleX(), 1.0f);
    EXPECT_EQ(room->pourStream2->rotation(), 45.0f);
}

TEST_F(BathroomZoomTest, LeavesTheChosenRoomNumberAlone) {
    // The fixture has already set 1, so a different number is needed to notice a room that writes
    // its own.
    whichLevel = 4;
    game.controller().replaceScene(Bathroom_Zoom::createScene());
    game.frame();
    ASSERT_NE(player.room(), nullptr);
    // The fixture's pointer still holds the first room's address. It is compared here but must not
    // be dereferenced, since that scene has been replaced.
    EXPECT_NE(player.room(), room);
    EXPECT_EQ(whichLevel, 4);
}

// ---------------------------------------------------------------- touch-ended lines

TEST_F(BathroomZoomTest, TheFirstTouchEndLineOfAVisitCarriesIndexOne) {
    game.tap(player.onScreen({512, 700}));  // during the first 2 s: nothing is heard
    game.advance(2.1);
    const Vec2 first{512, 700}, second{300, 600};
    game.tap(player.onScreen(first));
    game.frame();
    game.tap(player.onScreen(second));
    game.frame();
    const auto lines = game.logLinesMatching("pos[");
    // Three taps were made but two lines are expected: the one during the opening hold-off must
    // neither write a line nor use up an index.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], touchEndLine(1, first));
    EXPECT_EQ(lines[1], touchEndLine(2, second));
}

// ---------------------------------------------------------------- jug 1 and the stain

namespace {
struct Approach {
    const char* name;
    Vec2 from;  // where the jug starts, from the stain's centre
};
// GoogleTest calls this to print the parameter, so a failure shows the case's name instead of raw
// bytes.
void PrintTo(const Approach& a, std::ostream* os) { *os << a.name; }
}  // namespace

class Jug1Approach : public ::testing::TestWithParam<Approach>, public ZoomRoom {
protected:
    Jug1Approach() : ZoomRoom(harness::kWide) {}
};

// The jug rides above the finger, so contact has to be judged by the jug's box and not by the
// touch point. Coming from several sides shows that no direction is special.
TEST_P(Jug1Approach, PoursAsSoonAsItsBoxTouchesTheStainWhereverTheFingerIs) {
    ASSERT_TRUE(reachStage(1)) << player.problem();
    ASSERT_TRUE(player.pickTool(ZoomPlayer::kJug1));
    engine::Sprite* jug = tool(ZoomPlayer::kJug1);
    const Vec2 at = stain()->position();
    // With 300 steps the longest straight run, 330 units, advances 1.1 units per event, so a late
    // reaction of even one small step is caught.
    ASSERT_TRUE(carryUntilReleased(ZoomPlayer::kJug1, at + GetParam().from, at, 300, [this] {
        return jug1TouchesStain();
    })) << "jug 1 never poured";
    // This would also fail if the starting point already touched the stain, so the starts must
    // stay clear of it.
    EXPECT_FALSE(touchingBefore) << "it should have poured one move earlier";
    EXPECT_TRUE(jug1TouchesStain());
    EXPECT_EQ(room->selectedTool, -1);
    EXPECT_EQ(game.audio().countPlayed("soap rub.mp3"), 1);

    // It pours where it is: it tilts in place, it does not go home first.
    game.advance(0.5);
    // The release point passed through the view conversion, hence the rounded comparison instead
    // of strict equality.
    EXPECT_TRUE(near(jug->position(), rodeAt));
    EXPECT_NEAR(jug->rotation(), 45.0f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(FromEverySide, Jug1Approach,
                         ::testing::Values(Approach{"FromTheLeft", {-330, 0}},
                                           Approach{"FromTheRight", {330, 0}},
                                           Approach{"FromAbove", {0, 300}}, Approach{"FromBelow", {0, -230}},
                                           Approach{"FromBelowLeft", {-300, -200}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the number of seconds between the pour and the lift.
class Jug1Lift : public ::testing::TestWithParam<double>, public ZoomRoom {
protected:
    Jug1Lift() : ZoomRoom(harness::kWide) {}
};

// Lifting during the pour's hold-off, or after it: either way the jug carries on alone.
TEST_P(Jug1Lift, TheTouchThatCarriedItEndsWithoutEffect) {
    ASSERT_TRUE(reachStage(1)) << player.problem();
    ASSERT_TRUE(pourJug1());
    game.advance(GetParam());
    game.touchUp(player.onScreen({rodeAt.x, rodeAt.y - kCarry}));
    // The remainder brings the total to 5.5 seconds after the pour in both cases: 0.1 + 5.4 or 4.1
    // + 1.4. The final state can then be compared directly.
    game.advance(5.5 - GetParam());

    EXPECT_EQ(room->selectedTool, -1);
    // Jug 1 finishes 2000 units left of its slot, well outside the room, and upright again.
    const Vec2 gone = home(ZoomPlayer::kJug1) - Vec2{2000, 0};
    EXPECT_TRUE(near(tool(ZoomPlayer::kJug1)->position(), gone));
    EXPECT_EQ(tool(ZoomPlayer::kJug1)->rotation(), 0.0f);
    EXPECT_EQ(tool(ZoomPlayer::kBrush)->position(), home(ZoomPlayer::kBrush));
    // A tool that is still sliding in cannot be picked, so the brush must have no action left as
    // well as being in place.
    EXPECT_EQ(tool(ZoomPlayer::kBrush)->numberOfRunningActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(LiftAfter, Jug1Lift, ::testing::Values(0.1, 4.1), [](const auto& info) {
    return info.param < 4.0 ? std::string("DuringThePour") : std::string("AfterTheHoldOff");
});

TEST_F(BathroomZoomTest, TheStainFadesInOneAndAHalfSecondsAndIsNeverCounted) {
    ASSERT_TRUE(reachStage(1)) << player.problem();
    ASSERT_TRUE(pourJug1());
    game.touchUp(player.finger());
    game.advance(0.75);
    // Half of 255 is 127.5. The fade loses about 2.8 per frame over 90 frames, so a tolerance of 6
    // allows roughly two frames.
    EXPECT_NEAR(stain()->opacity(), 128, 6);
    // Stops two frames short of 1.5 seconds, where an opacity of about 5 should remain. The next
    // two frames must finish the fade.
    game.advance(0.75 - 2 * kFrame);
    EXPECT_GT(stain()->opacity(), 0);
    game.advance(2 * kFrame);
    EXPECT_EQ(stain()->opacity(), 0);
    EXPECT_EQ(room->colourDustHints[0]->opacity(), 0);

    // The stage ends with the pour itself: the brush comes in, nothing was counted.
    game.advance(3.0);
    // In the bathroom a cleaned piece of this kind raises the count and logs "walldust". Here the
    // stain must do neither, so the stage cannot depend on that count.
    EXPECT_EQ(room->colourDustCount, 0);
    EXPECT_TRUE(game.logLinesMatching("walldust").empty());
    EXPECT_EQ(tool(ZoomPlayer::kBrush)->position(), home(ZoomPlayer::kBrush));
    EXPECT_TRUE(player.pickTool(ZoomPlayer::kBrush));
}

// Each splash draws its own wait and its own fade-out, in splash order.
TEST_F(BathroomZoomTest, EachSplashFlashesWithItsOwnRandomWaitAndFadeOut) {
    ASSERT_TRUE(reachStage(1)) << player.problem();
    ASSERT_TRUE(player.pickTool(ZoomPlayer::kJug1));
    const Vec2 at = stain()->position();
    const Vec2 start = at + Vec2{-330, 0};
    // Brings the jug close without touching, so that the next move event alone starts the pour.
    game.touchMove(player.onScreen({start.x, start.y - kCarry}));
    game.frame();
    // r = 0, 1/2 and 3/4 for the waits; 1/4, 1/2 and 0 for the fade-outs.
    engine::Random::setSequence({0u, 1u << 30, 1u << 31, 1u << 31, 3u << 30, 0u});
    game.touchMove(player.onScreen({at.x, at.y - kCarry}));
    // Ends the fixed sequence straight after that event, so later draws do not use it.
    engine::Random::setSequence({});
    ASSERT_EQ(room->selectedTool, -1) << "jug 1 did not pour";

    struct Expected {
        double wait, fadeOut;
    };
    // A wait is 0.5 + r/2 and a fade-out is 1 + r. For the third splash, r = 3/4 gives a wait of
    // 0.875 and r = 0 gives a fade-out of 1.0.
    const Expected expected[] = {{0.5, 1.25}, {0.75, 1.5}, {0.875, 1.0}};
    // No frame has run since the pouring event, so this is the exact zero of the splash timeline.
    const double poured = game.now();
    // Can only move forward, which is why the samples are sorted first. The tiny allowance
    // prevents an extra frame caused by rounding in the summed times.
    auto advanceTo = [&](double t) {
        while (game.now() - poured < t - 1e-9) game.frame();
    };
    // Sample each splash just before and after the edges of its flash, in time order.
    struct Sample {
        double at;
        int splash;
        int low, high;
    };
    std::vector<Sample> samples;
    for (int s = 0; s < 3; ++s) {
        // Half a second of fade-in follows the wait, then one second at full opacity, then the
        // fade-out. Splash 1 starts at 0.5, is full at 1.0, begins to fade at 2.0 and is gone at
        // 3.25.
        const double in = expected[s].wait, shown = in + 0.5, out = shown + 1.0,
                     gone = out + expected[s].fadeOut;
        // Splash slots start at 1, hence s + 1.
        samples.push_back({in - 2 * kFrame, s + 1, 0, 0});
        // Halfway through the fade-in the opacity should be near 127, so the band is wide enough
        // for a few frames of error.
        samples.push_back({in + 0.25, s + 1, 100, 155});
        samples.push_back({shown + 2 * kFrame, s + 1, 255, 255});
        samples.push_back({out - 2 * kFrame, s + 1, 255, 255});
        // Three frames before the end, about 8 to 13 of 255 remain, depending on the fade-out. The
        // lower bound of 1 catches a splash that vanishes early.
        samples.push_back({gone - 3 * kFrame, s + 1, 1, 40});
        samples.push_back({gone + 2 * kFrame, s + 1, 0, 0});
    }
    // The flashes overlap, so samples of different splashes interleave and must be put in time
    // order before playing them.
    std::sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.at < b.at; });
    for (const auto& s : samples) {
        advanceTo(s.at);
        const int o = room->splashes[s.splash]->opacity();
        EXPECT_TRUE(o >= s.low && o <= s.high)
            << "splash " << s.splash << " at " << s.at << " s: opacity " << o;
    }
}

// ---------------------------------------------------------------- the streams

namespace {
struct StreamCase {
    const char* name;
    int jug;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class JugStream : public ::testing::TestWithParam<StreamCase>, public ZoomRoom {
protected:
    JugStream() : ZoomRoom(harness::kWide) {}
    engine::ParticleSystem* stream() const {
        // Any jug other than jug 1 selects the second stream, so the cases must name one of the
        // two.
        return GetParam().jug == ZoomPlayer::kJug1 ? room->pourStream1 : room->pourStream2;
    }
};

TEST_P(JugStream, RunsForOneSecondOfThePourAndFollowsItsJug) {
    const int jug = GetParam().jug;
    ASSERT_TRUE(reachStage(jug)) << player.problem();
    EXPECT_FALSE(stream()->isActive());
    ASSERT_TRUE(jug == ZoomPlayer::kJug1 ? pourJug1() : pourJug2());
    game.touchUp(player.finger());

    // Tilt 0.5 s, stream 1.0 s, tilt back 0.5 s.
    game.advance(0.5 - 2 * kFrame);
    EXPECT_FALSE(stream()->isActive());
    // The checks bracket both edges by two frames: off just before 0.5 s, on just after it, still
    // on just before 1.5 s and off just after.
    game.advance(4 * kFrame);
    EXPECT_TRUE(stream()->isActive());
    EXPECT_GT(stream()->particleCount(), 0);
    game.advance(1.0 - 4 * kFrame);
    EXPECT_TRUE(stream()->isActive());
    game.advance(4 * kFrame);
    EXPECT_FALSE(stream()->isActive());

    // Upright again, the jug goes home and leaves: the stream moves with it, every step.
    game.advance(0.5);
    engine::Node* carrier = tool(jug);
    // The first sample waits until the jug is upright. During a tilt, a child placed away from the
    // pivot would shift by a different amount than the jug itself.
    const Vec2 streamFrom = stream()->convertToWorldSpace({0, 0});
    const Vec2 jugFrom = GameHarness::onScreen(carrier);
    game.advance(0.6);
    const Vec2 streamShift = stream()->convertToWorldSpace({0, 0}) - streamFrom;
    const Vec2 jugShift = GameHarness::onScreen(carrier) - jugFrom;
    // Without this, the comparison below would pass for a jug and a stream that both stood still.
    EXPECT_GT(std::abs(jugShift.x) + std::abs(jugShift.y), 100.0f);
    EXPECT_TRUE(near(streamShift, jugShift));
    EXPECT_FALSE(stream()->isActive());
}

// The pour keeps touches off for 4 s: not even the menu button answers before then.
TEST_P(JugStream, KeepsEveryTouchOffForTheWholePour) {
    const int jug = GetParam().jug;
    ASSERT_TRUE(reachStage(jug)) << player.problem();
    ASSERT_TRUE(jug == ZoomPlayer::kJug1 ? pourJug1() : pourJug2());
    const double poured = game.now();
    game.touchUp(player.finger());
    // Taken once and used for both taps, so the time of the tap is the difference between them.
    const Vec2 menu = GameHarness::onScreen(room->menuButton);
    while (game.now() - poured < 3.9) game.frame();
    game.tap(menu);
    EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), 0);
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 0);
    while (game.now() - poured < 4.05) game.frame();
    game.tap(menu);
    // A count of exactly one also shows that the tap during the hold-off was dropped, not kept and
    // answered later.
    EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), 1);
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), 1);
}

INSTANTIATE_TEST_SUITE_P(BothJugs, JugStream,
                         ::testing::Values(StreamCase{"Jug1", ZoomPlayer::kJug1},
                                           StreamCase{"Jug2", ZoomPlayer::kJug2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- jug 2 and the puddle

TEST_F(BathroomZoomTest, ThePuddleStaysInvisibleUntilJug2PoursThenSpreadsToFullWidthInOneSecond) {
    player.waitUntilInteractive();
    ASSERT_TRUE(player.tapGreenDirt()) << player.problem();
    EXPECT_EQ(room->liquid->opacity(), 0);
    ASSERT_TRUE(player.pourOnStain()) << player.problem();
    EXPECT_EQ(room->liquid->opacity(), 0);
    ASSERT_TRUE(player.rubWallDirt()) << player.problem();
    EXPECT_EQ(room->liquid->opacity(), 0);
    // Holding jug 2 short of the puddle shows its marker but not the puddle.
    ASSERT_TRUE(player.pickTool(ZoomPlayer::kJug2));
    // This is the finger's position; the jug rides 100 above it, at (200, 600), away from the
    // puddle.
    game.touchMove(player.onScreen({200, 500}));
    game.frame();
    EXPECT_EQ(room->liquid->opacity(), 0);
    EXPECT_EQ(room->liquidHint->opacity(), 255);

    const Vec2 at = room->liquid->position();
    ASSERT_TRUE(carryUntilReleased(ZoomPlayer::kJug2, at + Vec2{0, -250}, at, 200,
                                   [this] { return jug2OverPuddle(); }));
    EXPECT_FALSE(touchingBefore);
    // The puddle turns fully opaque at once but has no width yet, so what the player sees is a
    // spread and not a fade.
    EXPECT_EQ(room->liquid->opacity(), 255);
    EXPECT_EQ(room->liquid->scaleX(), 0.0f);
    EXPECT_EQ(room->liquidHint->opacity(), 0);
    // Jug 2 is placed at a fixed spot when it pours, whereas jug 1 tilts wherever it was released.
    EXPECT_EQ(tool(ZoomPlayer::kJug2)->position(), (Vec2{663, 299})) << "jug 2 pours from its own spot";

    game.advance(0.5);
    // Width grows by about 0.017 per frame, so 0.03 allows for nearly two frames.
    EXPECT_NEAR(room->liquid->scaleX(), 0.5f, 0.03f);
    game.advance(0.5 - 2 * kFrame);
    EXPECT_LT(room->liquid->scaleX(), 1.0f);
    game.advance(2 * kFrame);
    EXPECT_EQ(room->liquid->scaleX(), 1.0f);
    const float layerScale = room->scaleX();
    // Compares the drawn width with the image's own width times the room's scale, which catches a
    // wrong scale anywhere between the puddle and the screen.
    EXPECT_NEAR(GameHarness::screenBox(room->liquid).size.width,
                room->liquid->contentSize().width * layerScale, 0.01f);
    EXPECT_EQ(room->liquid->scaleY(), 1.0f);
}

// ---------------------------------------------------------------- markers

TEST_F(BathroomZoomTest, NoMarkerBlinksByItself) {
    player.waitUntilInteractive();
    for (double t = 0; t < 12.0; t += kFrame) {
        game.frame();
        // ASSERT ends the test at the first marker seen. The message is built only on failure,
        // when the list is not empty, so front() is valid there.
        ASSERT_TRUE(shownMarkers().empty()) << "at " << t << " s: " << shownMarkers().front();
    }
    ASSERT_TRUE(player.tapGreenDirt()) << player.problem();
    for (double t = 0; t < 8.0; t += kFrame) {
        game.frame();
        ASSERT_TRUE(shownMarkers().empty()) << "at " << t << " s: " << shownMarkers().front();
    }
}

namespace {
struct MarkerCase {
    const char* name;
    int tool;
    // Must follow the order of markers(), since the lists are compared element by element.
    std::vector<std::string> shown;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class MarkersWhileHeld : public ::testing::TestWithParam<MarkerCase>, public ZoomRoom {
protected:
    MarkersWhileHeld() : ZoomRoom(harness::kWide) {}
};

TEST_P(MarkersWhileHeld, ShowTheToolsDirtOnlyWhileTheToolIsHeld) {
    const MarkerCase& c = GetParam();
    ASSERT_TRUE(reachStage(c.tool)) << player.problem();
    EXPECT_TRUE(shownMarkers().empty());
    ASSERT_TRUE(player.pickTool(c.tool));
    EXPECT_EQ(shownMarkers(), c.shown);
    // Carried somewhere clear of every piece, the tool keeps them on show.
    player.glide(player.onScreen({150, 650}));
    EXPECT_EQ(shownMarkers(), c.shown);
    player.lift();
    EXPECT_TRUE(shownMarkers().empty());
    game.advance(0.3);
    EXPECT_EQ(tool(c.tool)->position(), home(c.tool)) << "the tool goes back to its slot";
    // Waits well after the tool is back, in case a marker reappears on a timer.
    game.advance(6.0);
    EXPECT_TRUE(shownMarkers().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryTool, MarkersWhileHeld,
    ::testing::Values(MarkerCase{"Spray", ZoomPlayer::kSpray, {"green 1", "green 2", "green 3"}},
                      MarkerCase{"Jug1", ZoomPlayer::kJug1, {"stain"}},
                      MarkerCase{
                          "Brush", ZoomPlayer::kBrush, {"wall 1", "wall 2", "wall 3", "wall 4", "wall 5"}},
                      MarkerCase{"Jug2", ZoomPlayer::kJug2, {"puddle"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The spray taps as the other rooms' tools do, but lands beside the piece, up and to the right.
TEST_F(BathroomZoomTest, TheSprayLandsBesideATappedPieceAndCountsItOnce) {
    player.waitUntilInteractive();
    ASSERT_TRUE(player.pickTool(ZoomPlayer::kSpray));
    engine::Sprite* piece = room->greenDust[1];
    player.glide(player.fingerFor(ZoomPlayer::kSpray, piece->position()));
    ASSERT_EQ(game.audio().countPlayed("tree tap.mp3"), 1);
    // The landing offset is (100, 100) from the piece, so a tapped spray is no longer where the
    // finger would carry it.
    EXPECT_EQ(tool(ZoomPlayer::kSpray)->position(), (piece->position() + Vec2{100, 100}));
    // The finger stays on the piece, moving a little, through the hold-off.
    const Vec2 finger = player.finger();
    // 150 frames are about 2.5 seconds, longer than the hold-off after a tap. The finger
    // alternates one unit left and right, so move events keep arriving over a piece that has
    // already been tapped.
    for (int i = 0; i < 150; ++i) {
        game.touchMove({finger.x + ((i % 2) ? 1.0f : -1.0f), finger.y});
        game.frame();
    }
    EXPECT_EQ(room->greenDustCount, 1);
    EXPECT_EQ(game.audio().countPlayed("tree tap.mp3"), 1);
    player.lift();
}

// After the last green piece jug 1 comes in within 0.2 s.
TEST_F(BathroomZoomTest, JugOneArrivesQuicklyAfterTheLastGreenPiece) {
    player.waitUntilInteractive();
    for (int p = 1; p <= 3; ++p) {
        ASSERT_TRUE(player.pickTool(ZoomPlayer::kSpray));
        player.glide(player.fingerFor(ZoomPlayer::kSpray, room->greenDust[p]->position()));
        player.lift();
        // The wait lets the tap's hold-off end so that the spray can be picked again. It is
        // skipped after the last piece because the timing below starts there.
        if (p < 3) game.advance(2.1);
    }
    const double tapped = game.now();
    while (room->greenDustCount < 3 && game.now() - tapped < 1.1) game.frame();
    ASSERT_EQ(room->greenDustCount, 3);
    // The piece is counted when it has gone, not when it is tapped, so the jug's slide is timed
    // from the count. The extra 0.05 s is margin.
    game.advance(0.25);
    EXPECT_EQ(tool(ZoomPlayer::kJug1)->position(), home(ZoomPlayer::kJug1));
}

TEST_F(BathroomZoomTest, PickingTheSprayAfterATapShowsOnlyTheGreenDirtLeft) {
    player.waitUntilInteractive();
    ASSERT_TRUE(player.pickTool(ZoomPlayer::kSpray));
    player.glide(player.fingerFor(ZoomPlayer::kSpray, room->greenDust[1]->position()));
    player.lift();
    game.advance(2.1);
    ASSERT_EQ(room->greenDustCount, 1);
    ASSERT_TRUE(player.pickTool(ZoomPlayer::kSpray));
    std::vector<std::string> visible;
    // Uses isShown instead of shownMarkers(), which reads opacity alone, so this checks what can
    // really be seen on screen.
    for (auto& [name, m] : markers())
        if (GameHarness::isShown(m)) visible.push_back(name);
    EXPECT_EQ(visible, (std::vector<std::string>{"green 2", "green 3"}));
    player.lift();
}

// ---------------------------------------------------------------- after completion

TEST_F(BathroomZoomTest, AfterCompletionNoToolCanBePickedAndOnlyTheButtonsWork) {
    ASSERT_TRUE(player.playToCompletion()) << player.problem();
    game.advance(1.0);  // jug 2 is still on its way out
    const engine::Size win = game.controller().winSize();
    const engine::Rect window{0, 0, win.width, win.height};
    std::vector<Vec2> parked;
    for (int t = 0; t < 4; ++t) {
        EXPECT_FALSE(GameHarness::screenBox(tool(t)).intersectsRect(window))
            << "tool " << t << " is still in sight";
        // Remembered so the later check can prove that none of the touches moved a tool.
        parked.push_back(tool(t)->position());
    }
    // Touch every home slot and every piece, and drag across the room.
    std::vector<Vec2> spots;
    // Together these make 14 starting points: four slots, three green pieces, five wall pieces,
    // the stain and the puddle.
    for (int t = 0; t < 4; ++t) spots.push_back(home(t));
    for (int p = 1; p <= 3; ++p) spots.push_back(room->greenDust[p]->position());
    for (int p = 1; p <= 5; ++p) spots.push_back(room->wallDust[p]->position());
    spots.push_back(stain()->position());
    spots.push_back(room->liquid->position());
    const auto playedBefore = game.audio().playedEffects().size();
    for (Vec2 s : spots) {
        const Vec2 p = player.onScreen(s);
        // Some points can fall outside the window, so the start is pulled to at least one unit
        // inside it. Otherwise it would not be a touch a player could make.
        game.drag({std::clamp(p.x, 1.0f, win.width - 1), std::clamp(p.y, 1.0f, win.height - 1)},
                  player.onScreen({512, 384}));
        game.frame();
        EXPECT_EQ(room->selectedTool, -1);
    }
    // Gives a delayed reaction time to show before positions and sounds are compared.
    game.advance(1.0);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(tool(t)->position(), parked[static_cast<std::size_t>(t)]) << "tool " << t;
    // Compares the number of effects played, so a sound of any name would be noticed.
    EXPECT_EQ(game.audio().playedEffects().size(), playedBefore) << "no tap sound, no rub sound";
    EXPECT_TRUE(shownMarkers().empty());

    // The menu button still leads back to the level selection.
    game.tap(GameHarness::onScreen(room->menuButton));
    game.advance(0.4 + 1.0 + 0.1);
    EXPECT_NE(game.screenAs<LevelScreen>(), nullptr);
}
