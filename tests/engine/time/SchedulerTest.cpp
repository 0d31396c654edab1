/*
 * Checks node-owned timers by running whole engine frames and recording the frame numbers in which
 * callbacks ran. Most tests schedule on `owner`, a node already in the running scene, let
 * callbacks raise the shared `fired` counter, and compare the frames with hand-worked ones. At
 * sixty frames a second a 0.1 s delay is due on frame 6. The later tests change the owner or the
 * clock while timers are pending: removal, destruction, pause and one enormous frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/Actions.h"
#include "engine/time/Scheduler.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::EngineTest;
using test::kFrame;
using ::testing::ElementsAre;

class SchedulerTest : public EngineTest {
protected:
    // The fixture and the scene each hold the node, so a test that wants it destroyed must both
    // remove it from its parent and reset `owner`.
    SchedulerTest() : owner(Node::create()) { scene->addChild(owner); }

    // Runs `count` frames of `dt` and returns the numbers (from 1) of the frames in which `fired` grew.
    std::vector<int> framesThatFired(const int& fired, int count, double dt = kFrame) {
        std::vector<int> out;
        for (int frame = 1; frame <= count; ++frame) {
            const int before = fired;
            engine.frames(1, dt);
            // One entry per call, not per frame: three calls within frame 2 give 2, 2, 2. `fired`
            // is a reference so that the growth made by callbacks during the frame is seen here.
            for (int i = before; i < fired; ++i) out.push_back(frame);
        }
        return out;
    }

    NodePtr owner;
    int fired = 0;
};

TEST_F(SchedulerTest, OnceFiresAfterItsDelayAndIsThenGone) {
    owner->scheduleOnce([this] { ++fired; }, 0.5, "once");
    EXPECT_TRUE(owner->isScheduled("once"));
    EXPECT_THAT(framesThatFired(fired, 90), ElementsAre(30));
    EXPECT_FALSE(owner->isScheduled("once"));
}

// 1/60 has no exact binary form, so a running sum of frames can land just short of 2.0; the call
// must still not slip to frame 121.
TEST_F(SchedulerTest, TwoSecondsOfSixtiethsFireExactlyOnTheHundredAndTwentiethFrame) {
    owner->scheduleOnce([this] { ++fired; }, 2.0, "two");
    EXPECT_THAT(framesThatFired(fired, 130), ElementsAre(120));
}

struct IntervalCase {
    double interval, dt;
    int frames;
    std::vector<int> expected;
};

class RepeatingTimerTest : public SchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(RepeatingTimerTest, FirstCallComesOneIntervalAfterScheduling) {
    const auto& c = GetParam();
    owner->schedule([this] { ++fired; }, c.interval, "tick");
    EXPECT_EQ(framesThatFired(fired, c.frames, c.dt), c.expected);
    EXPECT_TRUE(owner->isScheduled("tick"));
}

// Worked for 0.2 s with 0.15 s frames: calls fall due at 0.2, 0.4, 0.6 and 0.8, and frames end at
// 0.15, 0.30, 0.45, 0.60, 0.75 and 0.90, which gives frames 2, 3, 4 and 6. With 0.1 s and 0.25 s
// frames, the first frame covers two due times, the second three (0.3, 0.4, 0.5) and the third
// two.
INSTANTIATE_TEST_SUITE_P(
    Intervals, RepeatingTimerTest,
    ::testing::Values(IntervalCase{0.25, 1.0 / 60, 61, {15, 30, 45, 60}},
                      IntervalCase{1.0, 1.0 / 60, 240, {60, 120, 180, 240}},
                      // Odd frames: the timer keeps its own rhythm, several calls in a long frame.
                      IntervalCase{0.2, 0.15, 6, {2, 3, 4, 6}},
                      IntervalCase{0.1, 0.25, 3, {1, 1, 2, 2, 2, 3, 3}}));

TEST_F(SchedulerTest, UnscheduleCancelsAPendingTimer) {
    owner->scheduleOnce([this] { ++fired; }, 0.1, "once");
    owner->schedule([this] { ++fired; }, 0.1, "every");
    // Three frames are 0.05 s, half the delay, so both timers are still pending when cancelled.
    engine.frames(3);
    owner->unschedule("once");
    owner->unschedule("every");
    EXPECT_FALSE(owner->isScheduled("once"));
    EXPECT_FALSE(owner->isScheduled("every"));
    engine.frames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, SchedulingAPendingKeyReplacesIt) {
    std::vector<std::string> calls;
    owner->scheduleOnce([&calls] { calls.push_back("first"); }, 0.2, "k");
    // Half of the first timer's 0.2 s passes here. Had it survived, it would fire on frame 6 of
    // the loop below; its replacement starts afresh and fires on frame 12.
    engine.frames(6);
    owner->scheduleOnce([&calls] { calls.push_back("second"); }, 0.2, "k");
    owner->scheduleOnce([&calls] { calls.push_back("other key"); }, 0.05, "j");
    EXPECT_EQ(engine.controller.scheduler().pendingCount(), 2u);
    std::vector<int> when;
    for (int frame = 1; frame <= 30; ++frame) {
        engine.frames(1);
        if (calls.size() > when.size()) when.push_back(frame);
    }
    EXPECT_THAT(calls, ElementsAre("other key", "second"));
    EXPECT_THAT(when, ElementsAre(3, 12)) << "the replacement counts from its own scheduling";
}

TEST_F(SchedulerTest, KeysBelongToTheirOwner) {
    auto other = Node::create();
    scene->addChild(other);
    owner->scheduleOnce([this] { ++fired; }, 0.1, "same");
    // Adding 10 instead of 1 lets the final value tell which owner's timer ran.
    other->scheduleOnce([this] { fired += 10; }, 0.1, "same");
    other->unschedule("same");
    EXPECT_TRUE(owner->isScheduled("same"));
    engine.frames(6);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, ATimerCanCancelItselfInItsOwnCallback) {
    owner->schedule(
        [this] {
            if (++fired == 2) owner->unschedule("tick");
        },
        0.1, "tick");
    // Long enough for ten calls at 0.1 s, so a total of 2 proves the cancellation took effect from
    // inside the callback.
    engine.frames(60);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, AnOwnerMayRemoveItselfInItsOwnTimerCallback) {
    std::weak_ptr<Node> weak = owner;
    owner->schedule(
        [this] {
            // The callbacks capture the fixture, not the node, so `fired` stays valid after the
            // node has gone.
            ++fired;
            owner->removeFromParent();
            owner.reset();  // the last handle: the owner goes while its callback runs
        },
        0.1, "tick");
    // Due on frame 12, after the owner has gone on frame 6; a stray call would show as 101.
    owner->scheduleOnce([this] { fired += 100; }, 0.2, "later");
    engine.frames(30);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SchedulerTest, TimersWaitWhileTheirOwnerIsNotInTheRunningScene) {
    auto loose = Node::create();
    loose->scheduleOnce([this] { ++fired; }, 0.1, "later");
    engine.frames(30);
    EXPECT_EQ(fired, 0);
    scene->addChild(loose);
    // The 30 frames spent outside the scene count for nothing: the full 0.1 s runs from joining
    // it.
    EXPECT_THAT(framesThatFired(fired, 10), ElementsAre(6));
}

TEST_F(SchedulerTest, LeavingTheTreeStopsTimersForGood) {
    owner->schedule([this] { ++fired; }, 0.1, "tick");
    engine.frames(6);
    ASSERT_EQ(fired, 1);
    owner->removeFromParent();
    // The same node returns, but its timer does not, unlike one scheduled before the node first
    // joined a scene.
    scene->addChild(owner);
    engine.frames(60);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, ADestroyedOwnerTakesItsTimersWithIt) {
    owner->scheduleOnce([this] { ++fired; }, 0.1, "once");
    owner->removeFromParent();
    owner.reset();
    engine.frames(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.controller.scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, PauseStopsTheClockAndResumeCarriesOn) {
    owner->scheduleOnce([this] { ++fired; }, 0.5, "once");
    // Uses up 20 of the 30 frames in 0.5 s, leaving the 10 expected after resuming.
    engine.frames(20);
    engine.controller.pause();
    const double gameTime = engine.controller.gameTime();
    engine.frames(100);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.controller.gameTime(), gameTime);
    engine.controller.resume();
    EXPECT_THAT(framesThatFired(fired, 20), ElementsAre(10));
}

TEST_F(SchedulerTest, ATimerAddedWhileTimersFireWaitsForTheNextFrame) {
    std::vector<int> frames;
    int frame = 0;
    owner->scheduleOnce(
        [&] {
            frames.push_back(frame);
            // Even a zero delay waits for frame 7, while the 0.1 s timer counts from frame 6 and
            // ends on 12. The captured locals outlive these callbacks because all the frames run
            // inside this test.
            owner->scheduleOnce([&] { frames.push_back(frame); }, 0, "now");
            owner->scheduleOnce([&] { frames.push_back(frame); }, 0.1, "later");
        },
        0.1, "first");
    for (frame = 1; frame <= 20; ++frame) engine.frames(1);
    EXPECT_THAT(frames, ElementsAre(6, 7, 12));
}

TEST_F(SchedulerTest, ATimerScheduledByAnActionCountsFromTheMomentItWasAskedFor) {
    std::vector<int> frames;
    int frame = 0;
    // The callback stands at 0.1 s on the action's clock; a 0.1 s timer from there ends at 0.2 s.
    owner->runAction(actions::sequence(actions::delay(0.1), actions::callFunc([&] {
                                           owner->scheduleOnce([&] { frames.push_back(frame); }, 0.1, "t");
                                       })));
    for (frame = 1; frame <= 20; ++frame) engine.frames(1);
    EXPECT_THAT(frames, ElementsAre(12));
}

TEST_F(SchedulerTest, AHugeFrameIsBoundedAndLeavesNoBacklog) {
    owner->schedule([this] { ++fired; }, 0.01, "tick");
    engine.frames(1, 1.0e7);  // a device asleep for months; unbounded this would be 10^9 calls
    EXPECT_GT(fired, 0);
    EXPECT_LE(fired, 1000);
    const int afterHugeFrame = fired;
    // Frames as long as the interval give one call each; any backlog from the huge frame would
    // show as repeated numbers.
    EXPECT_THAT(framesThatFired(fired, 3, 0.01), ElementsAre(1, 2, 3));
    EXPECT_EQ(fired, afterHugeFrame + 3);
}

}  // namespace
}  // namespace engine
