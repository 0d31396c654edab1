/*
 * Drives actions on nodes of a running scene by stepping the engine a chosen number of frames,
 * then compares position, scale, rotation, opacity and the count of running actions with
 * worked-out values. Unless a test passes its own frame length, sixty frames make one second, so
 * frame counts read directly as parts of an action's duration. The parametrised suites repeat one
 * body over action kinds, frame lengths, callback shapes and target nodes. Between them they pin
 * the timing rules: time left over flows into the next step, a newly started action first advances
 * on the following frame, and a stop holds at once, even from inside a callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::EngineTest;
using test::kFrame;
using test::VecNear;
using ::testing::ElementsAre;

// What an action can change on a node.
struct Look {
    // The defaults describe an untouched node, so a case names just what differs: {{50, 25}} sets
    // the position alone, {{}, 2, 2} the scale alone.
    Vec2 position;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int opacity = 255;
};

Look lookOf(const Node& n) { return {n.position(), n.scaleX(), n.scaleY(), n.rotation(), n.opacity()}; }

// Floats may be off by just under 0.01, which absorbs the rounding of summed frame times. Opacity
// is an integer and must match exactly, so a fade that rounds the other way fails.
MATCHER_P(LooksLike, expected, "") {
    constexpr float kTol = 1e-2f;
    return std::fabs(arg.position.x - expected.position.x) < kTol &&
           std::fabs(arg.position.y - expected.position.y) < kTol &&
           std::fabs(arg.scaleX - expected.scaleX) < kTol && std::fabs(arg.scaleY - expected.scaleY) < kTol &&
           std::fabs(arg.rotation - expected.rotation) < kTol && arg.opacity == expected.opacity;
}

// GoogleTest finds this by argument-dependent lookup and prints a mismatched Look by its fields
// instead of as raw bytes, so it has to stay in the namespace of Look.
void PrintTo(const Look& l, std::ostream* os) {
    *os << "pos (" << l.position.x << ", " << l.position.y << ") scale (" << l.scaleX << ", " << l.scaleY
        << ") rot " << l.rotation << " opacity " << l.opacity;
}

class ActionTest : public EngineTest {
protected:
    // The node goes straight into the running scene, because actions of a node outside it do not
    // advance.
    NodePtr addNode() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
};

// ---- each kind, over one second ----

struct KindCase {
    const char* label;
    Look from;
    // A factory rather than a finished action, so that each test run starts one that has made no
    // progress yet.
    std::function<ActionPtr()> make;
    Look atHalf, atEnd;
};

// WithParamInterface adds the parameter to a fixture that already derives from a test class;
// TestWithParam would bring in a second testing::Test base.
class ActionKindTest : public ActionTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ActionKindTest, MapsElapsedTimeToProgressAndEndsExactlyOnTime) {
    const auto& c = GetParam();
    auto node = addNode();
    // The starting look is in place before any frame runs, as the relative kinds count from it:
    // rotateBy -90 from 30 stands at -15 at half time and ends at -60.
    node->setPosition(c.from.position);
    node->setScale(c.from.scaleX, c.from.scaleY);
    node->setRotation(c.from.rotation);
    node->setOpacity(c.from.opacity);
    node->runAction(c.make());

    engine.frames(30);
    EXPECT_THAT(lookOf(*node), LooksLike(c.atHalf));
    // This brings the action to frame 59 of 60. One that ends early through rounding is caught
    // here, one that ends late by the check after the next frame.
    engine.frames(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1) << "still running one frame before the end";
    engine.frames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    EXPECT_THAT(lookOf(*node), LooksLike(c.atEnd));
    engine.frames(10);
    EXPECT_THAT(lookOf(*node), LooksLike(c.atEnd)) << "nothing moves once it has ended";
}

const Look kStill{{0, 0}, 1, 1, 0, 255};

// The fades fix which way a half step of opacity goes. At half time 127.5 of 255 is covered:
// fadeIn expects 127 and fadeOut 128, so the fraction is dropped from the change and not from the
// resulting opacity.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionKindTest,
    ::testing::Values(
        KindCase{"moveTo",
                 kStill,
                 [] {
                     return actions::moveTo(1, {100, 50});
                 },
                 {{50, 25}},
                 {{100, 50}}},
        KindCase{"moveBy",
                 {{5, 5}},
                 [] {
                     return actions::moveBy(1, {10, -20});
                 },
                 {{10, -5}},
                 {{15, -15}}},
        KindCase{"scaleToUniform", kStill, [] { return actions::scaleTo(1, 3); }, {{}, 2, 2}, {{}, 3, 3}},
        KindCase{"scaleToPerAxis",
                 kStill,
                 [] { return actions::scaleTo(1, 2, 0.5f); },
                 {{}, 1.5f, 0.75f},
                 {{}, 2, 0.5f}},
        KindCase{"rotateTo",
                 {{}, 1, 1, 30},
                 [] { return actions::rotateTo(1, 90); },
                 {{}, 1, 1, 60},
                 {{}, 1, 1, 90}},
        KindCase{"rotateBy",
                 {{}, 1, 1, 30},
                 [] { return actions::rotateBy(1, -90); },
                 {{}, 1, 1, -15},
                 {{}, 1, 1, -60}},
        KindCase{"jumpToOnce",
                 kStill,
                 [] {
                     // With a single jump, half time is the top of the arc: 40 above the straight
                     // line from (0, 0) to (100, 0), hence (50, 40).
                     return actions::jumpTo(1, {100, 0}, 40, 1);
                 },
                 {{50, 40}},
                 {{100, 0}}},
        KindCase{"jumpToTwiceIsDownAtHalfTime",
                 kStill,
                 [] {
                     // With two jumps, half time is the landing between them. The arc adds nothing
                     // there, and y is just half of the climb to 20.
                     return actions::jumpTo(1, {100, 20}, 40, 2);
                 },
                 {{50, 10}},
                 {{100, 20}}},
        KindCase{"fadeIn",
                 {{}, 1, 1, 0, 0},
                 [] { return actions::fadeIn(1); },
                 {{}, 1, 1, 0, 127},  // rounds toward the start
                 {{}, 1, 1, 0, 255}},
        KindCase{"fadeOut", kStill, [] { return actions::fadeOut(1); }, {{}, 1, 1, 0, 128}, {{}, 1, 1, 0, 0}},
        KindCase{
            "fadeTo", kStill, [] { return actions::fadeTo(1, 55); }, {{}, 1, 1, 0, 155}, {{}, 1, 1, 0, 55}},
        KindCase{"delay", {{7, 8}}, [] { return actions::delay(1); }, {{7, 8}}, {{7, 8}}},
        KindCase{"spawn",
                 kStill,
                 [] {
                     // The parts have different lengths: the turn is complete at 0.5 s and has to
                     // hold its 90 degrees while the move goes on to 1 s.
                     return actions::spawn(actions::moveTo(1, {100, 0}), actions::rotateBy(0.5, 90));
                 },
                 {{50, 0}, 1, 1, 90},
                 {{100, 0}, 1, 1, 90}},
        KindCase{"repeatTwice",
                 kStill,
                 [] {
                     return actions::repeat(actions::moveBy(0.5, {10, 0}), 2);
                 },
                 {{10, 0}},
                 {{20, 0}}},
        KindCase{"elasticOutEndsOnTarget",
                 kStill,
                 [] {
                     // With period 0.4 the curve crosses its target at half time, since 2^-5 *
                     // sin(0.4 * 2 pi / 0.4) is 0, so both checks expect x = 100.
                     return actions::elasticOut(actions::moveTo(1, {100, 0}), 0.4f);
                 },
                 {{100, 0}},
                 {{100, 0}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ActionTest, JumpRisesToItsHeightHalfwayThroughEachJump) {
    auto node = addNode();
    node->runAction(actions::jumpTo(1, {100, 0}, 40, 2));
    // Fifteen frames are a quarter of the whole and therefore the middle of the first of two
    // jumps, where the full height of 40 shows.
    engine.frames(15);
    EXPECT_THAT(node->position(), VecNear(Vec2(25, 40), 0.01f));
}

TEST_F(ActionTest, ElasticOutOvershootsTheTargetOnTheWay) {
    auto node = addNode();
    // Period 0.4 s: at a fifth of the way the curve stands at 1.25.
    node->runAction(actions::elasticOut(actions::moveTo(1, {100, 0}), 0.4f));
    // Twelve frames are 0.2 s, and 2^-2 * sin(0.1 * 2 pi / 0.4) + 1 = 1.25, so x stands 25 past
    // the target of 100.
    engine.frames(12);
    EXPECT_THAT(node->position(), VecNear(Vec2(125, 0), 0.05f));
}

// ---- instant actions ----

TEST_F(ActionTest, CallbackRunsOnceOnTheNextFrameNotWhenStarted) {
    auto node = addNode();
    int calls = 0;
    node->runAction(actions::callFunc([&calls] { ++calls; }));
    EXPECT_EQ(calls, 0);
    engine.frames(1);
    EXPECT_EQ(calls, 1);
    engine.frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

// ---- sequences and time carried between steps ----

TEST_F(ActionTest, SecondStepOfASequenceStartsWhereTheFirstEnded) {
    auto node = addNode();
    node->runAction(actions::sequence(actions::moveTo(0.5, {100, 0}), actions::moveTo(0.5, {100, 100}),
                                      actions::scaleTo(0.5, 3), actions::scaleTo(0.5, 1)));
    // At 0.75 s the second move is half done. The 60 frames that follow lead to 1.75 s, the middle
    // of the last step: from 3 to 1 gives 2. Had each step taken its start when the sequence was
    // built, that step would run from 1 to 1 and show 1.
    engine.frames(45);
    EXPECT_THAT(node->position(), VecNear(Vec2(100, 50), 0.01f));
    engine.frames(60);
    EXPECT_NEAR(node->scaleX(), 2.0f, 0.01f) << "the last step shrinks from 3, where the one before ended";
}

TEST_F(ActionTest, SequenceAndSpawnEachCountAsOneRunningAction) {
    auto node = addNode();
    node->runAction(
        actions::sequence(actions::delay(0.5), actions::moveBy(0.5, {1, 0}), actions::delay(0.5)));
    // This lasts as long as its longer part, 0.5 s or 30 frames, whereas the sequence adds up its
    // steps to 1.5 s or 90 frames.
    node->runAction(actions::spawn(actions::fadeOut(0.25), actions::rotateBy(0.5, 30)));
    EXPECT_EQ(node->numberOfRunningActions(), 2);
    engine.frames(30);
    EXPECT_EQ(node->numberOfRunningActions(), 1) << "the spawn ends with its longest part";
    engine.frames(60);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

// Move 0.2 s right, then 0.2 s up; frame lengths that do not divide the steps must not lose time.
class CarryOverTest : public ActionTest, public ::testing::WithParamInterface<double> {};

TEST_P(CarryOverTest, TimeLeftWhenAStepEndsCarriesIntoTheNext) {
    const double dt = GetParam();
    auto node = addNode();
    bool ended = false;
    node->runAction(actions::sequence(actions::moveBy(0.2, {100, 0}), actions::moveBy(0.2, {0, 100}),
                                      actions::callFunc([&ended] { ended = true; })));
    double t = 0;
    for (int frame = 1; t < 0.6; ++frame) {
        engine.frames(1, dt);
        t += dt;
        // The expected position comes from total time alone, whatever the frames were. With 0.15 s
        // frames the second one ends at 0.3 s: the first move is complete and the other half done,
        // giving (100, 50). Dropping the 0.1 s left over would leave y at 0.
        const double first = std::min(t, 0.2) / 0.2;
        const double second = std::clamp(t - 0.2, 0.0, 0.2) / 0.2;
        EXPECT_THAT(node->position(), VecNear(Vec2(float(100 * first), float(100 * second)), 0.01f))
            << "frame " << frame << " at " << t << " s";
        // The callback takes no time, so it is due in the very frame that completes the second
        // move. The 1e-9 covers a sum of frame lengths that lands a hair below 0.4.
        EXPECT_EQ(ended, t + 1e-9 >= 0.4) << "frame " << frame << " at " << t << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, CarryOverTest, ::testing::Values(1.0 / 60, 0.15, 0.07, 0.3, 0.5));

TEST_F(ActionTest, ASpawnHandsOnTheTimeLeftByItsLongestPart) {
    auto node = addNode();
    node->runAction(actions::sequence(actions::spawn(actions::moveBy(0.2, {100, 0}), actions::delay(0.1)),
                                      actions::moveBy(0.2, {0, 100})));
    engine.frames(1, 0.25);  // the spawn ends at 0.2 s: 0.05 s are left for the next step
    // Counting from the shorter part instead would pass on 0.15 s and put y at 75.
    EXPECT_THAT(node->position(), VecNear(Vec2(100, 25), 0.01f));
}

class RepeatTest : public ActionTest, public ::testing::WithParamInterface<double> {};

TEST_P(RepeatTest, RepeatNRunsItsRoundsBackToBackAndStops) {
    const double dt = GetParam();
    auto node = addNode();
    int rounds = 0;
    node->runAction(actions::repeat(
        actions::sequence(actions::moveBy(0.1, {10, 0}), actions::callFunc([&rounds] { ++rounds; })), 3));
    for (double t = 0; t < 0.5;) {
        engine.frames(1, dt);
        t += dt;
        // Each round moves 10 in 0.1 s, so x grows by 100 a second until the third round ends at
        // 0.3 s. A 0.25 s frame has to complete two rounds and half of the third at once: x = 25,
        // rounds = 2.
        const double clamped = std::min(t, 0.3);
        EXPECT_NEAR(node->position().x, 100 * clamped, 0.01) << "at " << t << " s";
        // The small addition is needed before rounding down: in doubles 0.3 / 0.1 comes out just
        // under 3 and would count as 2 rounds.
        EXPECT_EQ(rounds, static_cast<int>(std::floor(clamped / 0.1 + 1e-6))) << "at " << t << " s";
    }
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_P(RepeatTest, RepeatForeverKeepsGoing) {
    const double dt = GetParam();
    auto node = addNode();
    int rounds = 0;
    node->runAction(actions::repeatForever(
        actions::sequence(actions::moveBy(0.1, {10, 0}), actions::callFunc([&rounds] { ++rounds; }))));
    double t = 0;
    // The loop may step past 2 s, so the checks below use the time really reached: 0.07 s frames
    // stop at 2.03 s, with 20 rounds done and x at 203.
    while (t + 1e-9 < 2.0) {
        engine.frames(1, dt);
        t += dt;
    }
    EXPECT_EQ(rounds, static_cast<int>(std::floor(t / 0.1 + 1e-6)));
    EXPECT_NEAR(node->position().x, 100 * t, 0.05);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, RepeatTest, ::testing::Values(1.0 / 60, 0.25, 0.07));

TEST_F(ActionTest, RepeatForeverOfAnInstantActionRunsOnceAFrame) {
    auto node = addNode();
    int calls = 0;
    // An instant action uses up none of a frame's time, so repeating it until the time is spent
    // would never finish. One round a frame is the rule that keeps this loop bounded.
    node->runAction(actions::repeatForever(actions::callFunc([&calls] { ++calls; })));
    engine.frames(5);
    EXPECT_EQ(calls, 5);
}

// ---- frame animation ----

TEST_F(ActionTest, FrameAnimationShowsEachPictureInTurnAndStaysOnTheLast) {
    test::TempFolder pictures;
    // The sizes differ so that the content size checked at the end proves which picture the sprite
    // took on last.
    test::writePng(pictures.path(), "walk1.png", 10, 10);
    test::writePng(pictures.path(), "walk2.png", 20, 30);
    test::writePng(pictures.path(), "walk3.png", 40, 50);
    assets::prependSearchPath(pictures.path().string());
    auto sprite = Sprite::create("walk1.png");
    scene->addChild(sprite);
    sprite->runAction(actions::animate({"walk1.png", "walk2.png", "walk3.png"}, 0.1));

    std::vector<std::string> shown;
    // Three pictures of 0.1 s take 18 frames; the remaining 12 show that the last one stays and
    // the first does not come back.
    for (int frame = 0; frame < 30; ++frame) {
        engine.frames(1);
        // Only changes are noted, so the picture set at creation and the first one of the
        // animation, being the same, give one entry.
        if (shown.empty() || shown.back() != sprite->picture()) shown.push_back(sprite->picture());
    }
    EXPECT_THAT(shown, ElementsAre("walk1.png", "walk2.png", "walk3.png"));
    EXPECT_EQ(sprite->contentSize(), Size(40, 50));
    EXPECT_EQ(sprite->numberOfRunningActions(), 0);
}

// ---- stopping ----

// Shapes in which a callback stops every action of its own node; nothing after it may run.
struct StopShape {
    const char* label;
    // The test supplies both callbacks: stop ends all actions of the node and is expected once,
    // after must not be reached. A shape may ignore after, as repeat does, where the single stop
    // already proves that the other four rounds were skipped.
    std::function<ActionPtr(std::function<void()> stop, std::function<void()> after)> make;
};

class StopFromOwnCallbackTest : public ActionTest, public ::testing::WithParamInterface<StopShape> {};

TEST_P(StopFromOwnCallbackTest, NothingMoreOfTheActionRuns) {
    auto node = addNode();
    int stops = 0, afters = 0;
    // A plain pointer is enough for the callback, as the test's own node variable keeps the node
    // alive until the last frame has run.
    Node* raw = node.get();
    node->runAction(GetParam().make(
        [raw, &stops] {
            ++stops;
            raw->stopAllActions();
        },
        [&afters] { ++afters; }));
    node->runAction(actions::moveBy(1, {100, 0}));

    engine.frames(30);

    EXPECT_EQ(stops, 1);
    EXPECT_EQ(afters, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    // The latest stop comes after 0.05 s, when the move of 100 a second has covered about 5. Left
    // running, it would be at 50 after these 30 frames.
    EXPECT_LT(node->position().x, 10.0f) << "the node's other actions stopped too";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StopFromOwnCallbackTest,
    ::testing::Values(
        StopShape{"sequence",
                  [](auto stop, auto after) {
                      return actions::sequence(actions::delay(0.05), actions::callFunc(stop),
                                               actions::callFunc(after), actions::moveBy(0.1, {5, 0}));
                  }},
        StopShape{"spawn",
                  [](auto stop, auto after) {
                      return actions::spawn(actions::callFunc(stop), actions::callFunc(after));
                  }},
        StopShape{"repeat", [](auto stop, auto) { return actions::repeat(actions::callFunc(stop), 5); }},
        StopShape{"repeatForever",
                  [](auto stop, auto after) {
                      return actions::repeatForever(
                          actions::sequence(actions::callFunc(stop), actions::callFunc(after)));
                  }},
        StopShape{"nested",
                  [](auto stop, auto after) {
                      // The stop has to break through three levels: the inner sequence, the spawn
                      // around it and the outer sequence. Both uses of after raise the same
                      // counter, so a leak at either level fails the test.
                      return actions::sequence(
                          actions::spawn(actions::delay(0.02), actions::sequence(actions::callFunc(stop),
                                                                                 actions::callFunc(after))),
                          actions::callFunc(after));
                  }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ActionTest, StopActionEndsOnlyThatAction) {
    auto node = addNode();
    Action* move = node->runAction(actions::moveBy(1, {100, 0}));
    node->runAction(actions::rotateBy(1, 90));
    engine.frames(30);
    // The pointer returned by runAction identifies the action while it is still running, here at
    // half of its second, so x stays at 50 while the turn completes.
    node->stopAction(move);
    engine.frames(30);
    EXPECT_NEAR(node->position().x, 50, 0.01);
    EXPECT_NEAR(node->rotation(), 90, 0.01);
}

// ---- when actions advance ----

TEST_F(ActionTest, AdvanceOnlyInTheRunningSceneAndNotWhilePaused) {
    auto node = Node::create();
    node->runAction(actions::moveBy(1, {60, 0}));
    engine.frames(30);
    EXPECT_EQ(node->position(), Vec2(0, 0)) << "not in the running scene yet";

    auto waiting = Scene::create();  // built but not running
    waiting->addChild(node);
    engine.frames(30);
    EXPECT_EQ(node->position(), Vec2(0, 0));

    // Frames spent outside the running scene are not made up for: after 60 of them the move starts
    // from zero here and reaches 30 in half a second.
    node->removeFromParent();
    scene->addChild(node);
    engine.frames(30);
    EXPECT_NEAR(node->position().x, 30, 0.01);

    engine.controller.pause();
    engine.frames(30);
    EXPECT_NEAR(node->position().x, 30, 0.01);
    engine.controller.resume();
    engine.frames(30);
    EXPECT_NEAR(node->position().x, 60, 0.01);
}

// An action started while a frame advances actions must wait for the next frame, wherever its
// node stands in the frame's order.
enum class Starter { Self, EarlierNode, LaterNode };

class StartedDuringAFrameTest : public ActionTest, public ::testing::WithParamInterface<Starter> {};

TEST_P(StartedDuringAFrameTest, WaitsForTheNextFrame) {
    auto earlier = addNode();
    auto starter = addNode();
    auto later = addNode();
    // Targets before, at and after the starter in the scene cover the cases where a frame has
    // already passed the target, is on it, or has yet to reach it. In the last case an action that
    // joined at once would move the target one frame too soon.
    Node* target = GetParam() == Starter::Self          ? starter.get()
                   : GetParam() == Starter::EarlierNode ? earlier.get()
                                                        : later.get();
    starter->runAction(actions::callFunc([target] { target->runAction(actions::moveBy(1, {60, 0})); }));

    engine.frames(1);
    EXPECT_EQ(target->position(), Vec2(0, 0));
    engine.frames(1);
    // One sixtieth of a move of 60 is 1, so exactly one frame has counted.
    EXPECT_NEAR(target->position().x, 1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Targets, StartedDuringAFrameTest,
                         ::testing::Values(Starter::Self, Starter::EarlierNode, Starter::LaterNode));

TEST_F(ActionTest, ActionStartedByATimerWaitsForTheNextFrame) {
    auto node = addNode();
    node->scheduleOnce([n = node.get()] { n->runAction(actions::moveBy(1, {60, 0})); }, 0.05, "start");
    // The timer is due at 0.05 s, the third frame. The new action may not use that frame, and x
    // becomes 1 on the fourth.
    engine.frames(3);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    engine.frames(1);
    EXPECT_NEAR(node->position().x, 1, 1e-3);
}

}  // namespace
}  // namespace engine
