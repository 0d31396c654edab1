/*
 * Checks the screen controller's main loop: how scenes are replaced, how a fade between two scenes
 * proceeds, and how work posted from other threads reaches the main thread. Tests ask for
 * something, let a set number of frames pass, and look at the state in between, since scene
 * changes and posted tasks wait for a frame. Weak handles, node counts and listener counts show
 * whether dropped scenes are really freed, which is why many tests give up their own handles
 * first. The last tests cover the pivots of scaled scenes and layers, and the frame interval.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/input/EventListener.h"
#include "engine/screen/Application.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::EngineTest;
using test::HeadlessEngine;
using test::kFrame;
using test::VecNear;
using ::testing::ElementsAre;

class ScreenControllerTest : public EngineTest {
protected:
    // A scene with one child, so that a leak of either would show in the weak handles.
    std::shared_ptr<Scene> sceneWithChild() {
        auto s = Scene::create();
        s->addChild(Node::create());
        return s;
    }
    // Null when the running scene is not a fade, which the tests use to tell whether one is still
    // going.
    TransitionFade* fade() const { return dynamic_cast<TransitionFade*>(engine.controller.runningScene()); }
};

TEST(ScreenControllerSetupTest, IsTheOneCurrentControllerWhileItLives) {
    {
        HeadlessEngine engine;
        EXPECT_EQ(ScreenController::current(), &engine.controller);
        EXPECT_EQ(engine.controller.runningScene(), nullptr);
        auto scene = engine.runNewScene();
        EXPECT_EQ(engine.controller.runningScene(), scene.get());
        EXPECT_TRUE(scene->isRunning());
    }
    EXPECT_EQ(ScreenController::current(), nullptr);
}

TEST(ScreenControllerSetupTest, ScenesAndLayersCoverTheDesignArea) {
    HeadlessEngine engine({1136, 640});
    auto scene = Scene::create();
    auto layer = Layer::create();
    EXPECT_EQ(scene->contentSize(), HeadlessEngine::kDesign);
    EXPECT_EQ(layer->contentSize(), HeadlessEngine::kDesign);
    // The engine is made with 1136 by 640, yet scenes and layers keep the design size of 1024 by
    // 768.
    EXPECT_THAT(scene->boundingBox(), test::RectNear(Rect(0, 0, 1024, 768), 1e-3f));
    EXPECT_THAT(layer->boundingBox(), test::RectNear(Rect(0, 0, 1024, 768), 1e-3f));
}

TEST_F(ScreenControllerTest, SettingsAreKept) {
    auto& c = engine.controller;
    c.setDisplayStats(true);
    c.setProjection(Projection::TwoD);
    c.setAnimationInterval(1.0 / 30);
    EXPECT_TRUE(c.isDisplayStats());
    EXPECT_EQ(c.projection(), Projection::TwoD);
    EXPECT_DOUBLE_EQ(c.animationInterval(), 1.0 / 30);
}

TEST_F(ScreenControllerTest, EndGoesThroughTheHook) {
    engine.controller.end();
    EXPECT_EQ(engine.endHookCalls, 1);
    EXPECT_TRUE(engine.controller.hasEnded());
}

TEST_F(ScreenControllerTest, PauseFreezesGameTimeButFramesGoOn) {
    engine.frames(6);
    engine.controller.pause();
    EXPECT_TRUE(engine.controller.isPaused());
    const double t = engine.controller.gameTime();
    engine.frames(6);
    EXPECT_EQ(engine.controller.gameTime(), t);
    EXPECT_EQ(engine.controller.frameCount(), 12u);
    engine.controller.resume();
    EXPECT_FALSE(engine.controller.isPaused());
    engine.frames(6);
    // Of the 18 frames, 12 ran unpaused: 12 / 60 = 0.2 s.
    EXPECT_NEAR(engine.controller.gameTime(), 0.2, 1e-9);
}

// ---- scene changes ----

TEST_F(ScreenControllerTest, AChangeIsAppliedBetweenFramesNeverInsideTheCallbackThatAskedForIt) {
    auto node = Node::create();
    scene->addChild(node);
    auto next = sceneWithChild();
    std::weak_ptr<Scene> oldScene = scene;
    Scene* runningInCallback = nullptr;
    bool nodeAliveInCallback = false;
    // The action takes a raw pointer, so that it does not own the node it runs on.
    node->runAction(actions::callFunc([&, raw = node.get()] {
        engine.controller.replaceScene(next);
        runningInCallback = engine.controller.runningScene();
        nodeAliveInCallback = raw->isRunning();
    }));
    // Without the fixture's handle nothing in the test keeps the old scene alive, so its expiry at
    // the end shows that the controller let go of it.
    scene.reset();

    engine.frames(1);
    EXPECT_EQ(runningInCallback, oldScene.lock().get());
    EXPECT_TRUE(nodeAliveInCallback);
    EXPECT_EQ(engine.controller.runningScene(), oldScene.lock().get()) << "not even at the end of that frame";
    EXPECT_TRUE(engine.controller.hasPendingScene());

    // The first frame ended with the request still pending; the second carries it out.
    engine.frames(1);
    EXPECT_EQ(engine.controller.runningScene(), next.get());
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(oldScene.expired());
}

TEST_F(ScreenControllerTest, TwoRequestsInOneFrameTheLastWinsWithALogLine) {
    auto first = sceneWithChild();
    auto second = sceneWithChild();
    std::weak_ptr<Scene> weakFirst = first;
    // The first scene is built like a screen would be, with a listener and a timer.
    auto listener = TouchListener::create();
    listener->onTouchBegan = [](const Touch&) { return true; };
    // Counted before the listener is added, so the final check shows that a scene dropped before
    // it could run takes its listener with it.
    const std::size_t listenersBefore = engine.controller.eventDispatcher().listenerCount();
    engine.controller.eventDispatcher().addListener(listener, first.get());
    first->scheduleOnce([] {}, 0.1, "intro");

    // Moving the handle in leaves the pending request as the scene's owner. When the second
    // request replaces it, the first scene has to die, along with its listener and timer.
    engine.controller.replaceScene(std::move(first));
    engine.controller.replaceScene(second);
    engine.frames(1);

    EXPECT_EQ(engine.controller.runningScene(), second.get());
    EXPECT_TRUE(weakFirst.expired());
    EXPECT_EQ(test::countLogLines("last one wins"), 1);
    EXPECT_EQ(engine.controller.eventDispatcher().listenerCount(), listenersBefore);
    EXPECT_EQ(engine.controller.scheduler().pendingCount(), 0u);
}

TEST_F(ScreenControllerTest, ANullSceneIsRefusedAndTheRunningOneStays) {
    engine.controller.replaceScene(nullptr);
    engine.frames(1);
    EXPECT_EQ(engine.controller.runningScene(), scene.get());
    EXPECT_EQ(test::countLogLines("replaceScene"), 1);
}

// ---- the fade ----

struct FadeMoment {
    int frame;           // frames of 1/60 s into a one-second fade
    int overlayOpacity;  // within 2
    bool oldVisible, newVisible;
};

class FadeTest : public ScreenControllerTest, public ::testing::WithParamInterface<FadeMoment> {};

TEST_P(FadeTest, OldSceneDarkensOverTheFirstHalfAndTheNewOneComesUpOverTheSecond) {
    const auto& m = GetParam();
    auto next = sceneWithChild();
    Scene* old = scene.get();
    engine.controller.replaceScene(TransitionFade::create(1.0, next));
    engine.frames(m.frame);
    ASSERT_NE(fade(), nullptr);
    EXPECT_NEAR(fade()->overlayOpacity(), m.overlayOpacity, 2);
    EXPECT_EQ(old->isVisible(), m.oldVisible);
    EXPECT_EQ(next->isVisible(), m.newVisible);
}

// A one-second fade has 60 frames, and the frame that starts it counts as the first. The overlay
// climbs from 0 to 255 over 30 frames and falls back over the next 30: frame 1 gives 255 / 30 =
// 8.5, frame 15 gives 127.5 and frame 29 gives 246.5. At frame 30 it is full and the two scenes
// swap visibility. Frame 59 has one step left, 8.5 again.
INSTANTIATE_TEST_SUITE_P(Moments, FadeTest,
                         ::testing::Values(FadeMoment{1, 9, true, false}, FadeMoment{15, 128, true, false},
                                           FadeMoment{29, 247, true, false}, FadeMoment{30, 255, false, true},
                                           FadeMoment{45, 128, false, true}, FadeMoment{59, 9, false, true}));

TEST_F(ScreenControllerTest, TheFadeIsTheRunningSceneUntilItEndsThenTheOldSceneIsGone) {
    auto next = sceneWithChild();
    std::weak_ptr<Scene> weakOld = scene;
    auto child = Node::create();
    scene->addChild(child);
    std::weak_ptr<Node> oldChild = child;
    // The test gives up its own handles here, so the weak ones show what the controller and the
    // fade still hold.
    child.reset();
    scene.reset();
    auto transition = TransitionFade::create(1.0, next);
    std::weak_ptr<Scene> weakFade = transition;
    engine.controller.replaceScene(std::move(transition));

    engine.frames(1);
    ASSERT_NE(fade(), nullptr);
    EXPECT_EQ(fade()->inScene(), next.get());
    EXPECT_EQ(fade()->outScene(), weakOld.lock().get());
    EXPECT_TRUE(next->isRunning()) << "the new scene runs from the start of the fade";
    EXPECT_FALSE(engine.controller.eventDispatcher().isEnabled());

    // This reaches frame 59 of 60: the fade is still the running scene and events stay off.
    engine.frames(58);
    EXPECT_NE(fade(), nullptr);
    EXPECT_FALSE(engine.controller.eventDispatcher().isEnabled());

    engine.frames(1);
    EXPECT_EQ(engine.controller.runningScene(), next.get());
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->parent(), nullptr);
    EXPECT_TRUE(engine.controller.eventDispatcher().isEnabled());
    EXPECT_TRUE(weakOld.expired());
    EXPECT_TRUE(oldChild.expired());
    EXPECT_TRUE(weakFade.expired());
    // These are the new scene and its child; the old pair and the fade have been freed.
    EXPECT_EQ(engine.controller.liveNodeCount(), 2u);
}

TEST_F(ScreenControllerTest, FadeLengthHoldsForFramesThatDoNotDivideIt) {
    auto next = sceneWithChild();
    engine.controller.replaceScene(TransitionFade::create(1.0, next));
    engine.frames(6, 0.15);  // 0.9 s
    EXPECT_NE(fade(), nullptr);
    // At 1.05 s the fade is over: it ends in the first frame that reaches its length, not after a
    // fixed number of frames.
    engine.frames(1, 0.15);
    EXPECT_EQ(engine.controller.runningScene(), next.get());
}

TEST_F(ScreenControllerTest, TouchesDuringTheFadeReachNobody) {
    auto next = sceneWithChild();
    int touches = 0;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&touches](const Touch&) { return ++touches > 0; };
    engine.controller.eventDispatcher().addListener(listener, next.get());
    engine.controller.replaceScene(TransitionFade::create(0.5, next));
    engine.frames(10);
    engine.touch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(touches, 0);
    // 10 + 20 frames are the whole 0.5 s, so events are on again.
    engine.frames(20);
    engine.touch(TouchPhase::Began, {100, 100}, 1);
    EXPECT_EQ(touches, 1);
}

TEST_F(ScreenControllerTest, TimersOfTheNewSceneRunDuringTheFade) {
    auto next = sceneWithChild();
    bool fired = false;
    // Set before the scene runs. A quarter of a second is 15 frames, so the timer has to count
    // from the first frame of the fade to fire in time.
    next->scheduleOnce([&fired] { fired = true; }, 0.25, "intro");
    engine.controller.replaceScene(TransitionFade::create(1.0, next));
    engine.frames(15);
    EXPECT_TRUE(fired);
    EXPECT_NE(fade(), nullptr);
}

TEST_F(ScreenControllerTest, AChangeDuringAFadeCompletesItAndStartsTheNextLastWins) {
    auto b = sceneWithChild();
    auto c = sceneWithChild();
    auto d = sceneWithChild();
    std::weak_ptr<Scene> weakA = scene, weakB = b, weakC = c;
    scene.reset();
    // The scenes b and c are moved into their fades, so no strong handle in the test keeps them
    // alive; d is kept for the checks.
    auto fadeToB = TransitionFade::create(1.0, std::move(b));
    std::weak_ptr<Scene> weakFadeB = fadeToB;
    engine.controller.replaceScene(std::move(fadeToB));
    engine.frames(20);

    engine.controller.replaceScene(TransitionFade::create(1.0, std::move(c)));
    engine.controller.replaceScene(TransitionFade::create(1.0, d));  // the last request wins
    // After this one frame the fade to b has been completed, the fade to c is gone together with
    // its scene, and the fade to d has begun with b as its outgoing scene.
    engine.frames(1);

    EXPECT_TRUE(weakA.expired()) << "the first fade completed at once";
    EXPECT_TRUE(weakFadeB.expired());
    EXPECT_TRUE(weakC.expired());
    ASSERT_NE(fade(), nullptr);
    EXPECT_EQ(fade()->outScene(), weakB.lock().get());
    EXPECT_EQ(fade()->inScene(), d.get());
    // At frame 20 of 60 b was still hidden, so completing the fade early has to show it.
    EXPECT_TRUE(weakB.lock()->isVisible()) << "the completed fade left its new scene shown";

    engine.frames(60);
    EXPECT_EQ(engine.controller.runningScene(), d.get());
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(engine.controller.eventDispatcher().isEnabled());
    EXPECT_EQ(engine.controller.liveNodeCount(), 2u);
}

TEST_F(ScreenControllerTest, APlainChangeDuringAFadeCompletesItToo) {
    auto b = sceneWithChild();
    auto c = sceneWithChild();
    std::weak_ptr<Scene> weakA = scene, weakB = b;
    scene.reset();
    engine.controller.replaceScene(TransitionFade::create(1.0, std::move(b)));
    engine.frames(40);
    engine.controller.replaceScene(c);
    engine.frames(1);
    EXPECT_EQ(engine.controller.runningScene(), c.get());
    EXPECT_TRUE(weakA.expired());
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(engine.controller.eventDispatcher().isEnabled());
}

TEST_F(ScreenControllerTest, AZeroLengthFadeCutsOnTheNextFrame) {
    auto next = sceneWithChild();
    engine.controller.replaceScene(TransitionFade::create(0, next));
    engine.frames(1);
    EXPECT_EQ(engine.controller.runningScene(), next.get());
}

TEST(ScreenControllerFirstSceneTest, TheFirstSceneMayComeInThroughAFade) {
    HeadlessEngine engine;
    auto first = Scene::create();
    engine.controller.runWithScene(TransitionFade::create(0.5, first));
    engine.frames(30);
    EXPECT_EQ(engine.controller.runningScene(), first.get());
    EXPECT_TRUE(first->isRunning());
}

// ---- tasks from other threads ----

TEST_F(ScreenControllerTest, TasksPostedFromAnotherThreadRunInOrderOnTheMainLoopAtTheNextFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMainThread = true;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            engine.inbox.post([&, i] {
                order.push_back(i);
                allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
            });
    });
    // Joining first makes sure that the 50 tasks are queued before the frame. The list is still
    // empty then, as posting alone runs nothing.
    worker.join();
    EXPECT_TRUE(order.empty());

    engine.frames(1);

    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(allOnMainThread);
}

TEST_F(ScreenControllerTest, ATaskPostedByATaskWaitsForTheFrameAfter) {
    std::vector<int> frames;
    engine.inbox.post([&] {
        frames.push_back(1);
        // A task posted while the queue is being run goes to the next frame. Otherwise a task that
        // posts itself again could keep one frame from ending.
        engine.inbox.post([&] { frames.push_back(2); });
    });
    engine.frames(1);
    EXPECT_THAT(frames, ElementsAre(1));
    engine.frames(1);
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

// What the reports below did, in order: "b1" is a banner report of true, "v0" a video's false.
std::vector<std::string> g_reported;  // main thread only
// The reports are plain functions: the same function with the same value, twice in a row, is what
// the cases below expect to share one entry.
void bannerReport(bool value) { g_reported.push_back(value ? "b1" : "b0"); }
void videoReport(bool value) { g_reported.push_back(value ? "v1" : "v0"); }

struct ReportCase {
    const char* label;
    std::string sent;  // one letter per report: B b (banner true, false), V v (video), T (a task)
    std::vector<std::string> ran;
    // A run of identical reports shares one entry, so this can be less than the number of letters
    // sent: BB waits as 1, Bb as 2.
    std::size_t waiting;  // entries queued before the frame
};
std::ostream& operator<<(std::ostream& os, const ReportCase& c) { return os << c.label; }

class ScreenControllerReportTest : public ScreenControllerTest,
                                   public ::testing::WithParamInterface<ReportCase> {};

// Every report runs at the next frame, in the order it came, with its own effect: a false never
// replaces a true still waiting, and identical reports in a row each run (up to the cap).
TEST_P(ScreenControllerReportTest, EveryReportRunsInArrivalOrder) {
    const ReportCase c = GetParam();
    g_reported.clear();
    for (char k : c.sent) {
        if (k == 'T')
            engine.inbox.post([] { g_reported.push_back("task"); });
        else
            engine.inbox.report("report", k == 'B' || k == 'b' ? &bannerReport : &videoReport,
                                k == 'B' || k == 'V');
    }
    EXPECT_EQ(engine.inbox.pendingTaskCount(), c.waiting);
    EXPECT_TRUE(g_reported.empty()) << "nothing runs before the frame";
    engine.frames(1);
    EXPECT_EQ(g_reported, c.ran);
    EXPECT_EQ(engine.inbox.pendingTaskCount(), 0u);
}

// Only neighbours share an entry. In BTB the task parts the two trues, so three entries wait and
// three things run. In the last case nine trues make one entry and the false another; the first is
// replayed four times, the cap, and its other five are left out.
INSTANTIATE_TEST_SUITE_P(
    Reports, ScreenControllerReportTest,
    ::testing::Values(ReportCase{"TrueThenFalse", "Bb", {"b1", "b0"}, 2},
                      ReportCase{"FalseThenTrue", "bB", {"b0", "b1"}, 2},
                      ReportCase{"TwoTrues", "BB", {"b1", "b1"}, 1},
                      ReportCase{"VideoTrueThenFalse", "Vv", {"v1", "v0"}, 2},
                      ReportCase{"BothInterleaved", "BVbVB", {"b1", "v1", "b0", "v1", "b1"}, 5},
                      ReportCase{"ATaskBetweenTwoTrues", "BTB", {"b1", "task", "b1"}, 3},
                      ReportCase{
                          "ALongRunIsReplayedUpToTheCap", "BBBBBBBBBv", {"b1", "b1", "b1", "b1", "v0"}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ScreenControllerTest, ARunOfIdenticalReportsPastTheCapIsToldInOneLine) {
    g_reported.clear();
    logsink::clear();
    // These wait as one run of 1000, and the label and value appear in the log line as
    // callScaleMyView(1).
    for (int i = 0; i < 1000; ++i) engine.inbox.report("callScaleMyView", &bannerReport, true);
    engine.frames(1);
    EXPECT_EQ(g_reported.size(), HostInbox::kMaxReplays);
    EXPECT_TRUE(
        logsink::contains("host: callScaleMyView(1) came 1000 times in a row before this frame; 4 "
                          "replayed"));
    engine.frames(1);
    EXPECT_EQ(g_reported.size(), HostInbox::kMaxReplays) << "run once, not again at the next frame";
}

// Eight host threads flood distinct reports (never two alike in a row from one thread) while the
// main thread makes frames, or makes none: the queue never holds more than its bound, what is
// dropped is the oldest and is told, and each thread's last word, sent once all have flooded,
// runs.
std::array<std::atomic<int>, 8> g_lastWord{};
// A report function is handed just a bool, so the slot it writes has to come from the template
// argument. Each thread thereby gets functions of its own, and reports from different threads are
// not taken for a run of identical ones.
template <int T>
void lastWord(bool) {
    g_lastWord[T] = 100 + T;
}
template <int T>
void floodWord(bool) {
    // This would overwrite a last word if it ran after it, so a final value of 100 + T also proves
    // the order.
    g_lastWord[T] = 1;
}
template <int... T>
constexpr std::array<void (*)(bool), 8> words(std::integer_sequence<int, T...>, bool last) {
    // Expands to one pointer per T: with T from 0 to 7, slot t holds the function for thread t.
    return {(last ? &lastWord<T> : &floodWord<T>)...};
}

class ScreenControllerFloodTest : public ScreenControllerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenControllerFloodTest, StaysWithinItsBoundAndEndsOnEachLastWord) {
    constexpr int kThreads = 8, kPostsEach = 20000;
    const bool framesRun = GetParam();
    const auto flood = words(std::make_integer_sequence<int, kThreads>{}, false);
    const auto last = words(std::make_integer_sequence<int, kThreads>{}, true);
    for (auto& w : g_lastWord) w = -1;
    logsink::clear();
    // Doubles as a barrier. Each thread counts itself down after its 20000 reports and waits for
    // the others before sending its last word. The eight last words are thus the youngest entries,
    // and with room for 64 no late flood report can push them out.
    std::atomic<int> flooding{kThreads};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t)
        hosts.emplace_back([&, t] {
            for (int i = 0; i < kPostsEach; ++i) engine.inbox.report("flood", flood[t], i % 2 == 0);
            --flooding;
            while (flooding > 0) std::this_thread::yield();
            engine.inbox.report("last", last[t], true);
        });
    std::size_t mostWaiting = 0;
    while (flooding > 0) {
        mostWaiting = std::max(mostWaiting, engine.inbox.pendingTaskCount());
        if (framesRun)
            engine.frames(1);
        else
            std::this_thread::yield();
    }
    for (auto& h : hosts) h.join();
    mostWaiting = std::max(mostWaiting, engine.inbox.pendingTaskCount());
    engine.frames(1);

    EXPECT_LE(mostWaiting, HostInbox::kMaxWaiting);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(g_lastWord[t], 100 + t) << "thread " << t;
    EXPECT_EQ(engine.inbox.pendingTaskCount(), 0u);
    EXPECT_TRUE(logsink::contains("report(s) dropped, the oldest first: more than 64 waited"));
}

INSTANTIATE_TEST_SUITE_P(Reports, ScreenControllerFloodTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "DuringFrames" : "WithNoFrames");
                         });

// A host thread keeps posting while controllers are made, run and destroyed on the main thread,
// as when a callback arrives while the game ends. Each post is refused (no controller), runs at a
// frame, or is counted among those the dying controller reports dropped; none reaches a
// controller that is gone (under the sanitizers: no use-after-free, no data race).
TEST(ScreenControllerLifetimeTest, PostsFromAnotherThreadWhileControllersEndRunOrAreRefused) {
    // The loop runs for at least 300 lives. The larger number ends it even if one of the outcomes
    // does not come up, so that the checks below fail instead of the test hanging.
    constexpr int kLives = 300, kMaxLives = 100000;
    logsink::clear();
    std::atomic<bool> stop{false};
    std::atomic<long> queued{0}, refused{0}, ran{0};
    std::thread host([&] {
        while (!stop) {
            // The result tells whether the task was queued. The counter is raised after the post,
            // so a task may run before it is counted; the sums are therefore compared after the
            // thread has been joined.
            if (GameContext::postToCurrent([&ran] { ++ran; }))
                ++queued;
            else
                ++refused;
        }
    });
    while (queued + refused == 0) std::this_thread::yield();  // the host is under way
    // At least kLives, and on until every outcome has come up: on a loaded machine the host
    // thread may get few turns while controllers come and go.
    for (int life = 0; life < kMaxLives; ++life) {
        if (life >= kLives && ran > 0 && refused > 0 && logsink::contains("posted task(s) dropped")) break;
        // A local of the loop body: each pass ends with the controller's destruction, when tasks
        // still queued are dropped and reported.
        HeadlessEngine engine;
        engine.runNewScene();
        // The host gets turns while this controller lives, even on one core, where the main
        // thread would otherwise give the processor up only outside it (in its file calls).
        for (int frame = 0; frame < life % 3; ++frame) {
            std::this_thread::yield();
            // Queued tasks run here. By life % 3 a life gets 0, 1 or 2 frames, and one with none
            // leaves its tasks to be dropped.
            engine.frames(1);
        }
        // Gives the host a last turn after the final frame, so that some tasks can be left for the
        // dying controller to drop.
        std::this_thread::yield();
    }
    stop = true;
    host.join();

    long dropped = 0;
    for (const LogEntry& e : logsink::entries()) {
        long n = 0;
        // Each dying controller reports its own count, so the numbers are added up.
        if (std::sscanf(e.text.c_str(), "%ld posted task(s) dropped", &n) == 1) dropped += n;
    }
    EXPECT_EQ(ran + dropped, queued) << "every queued task ran or was reported dropped";
    EXPECT_GT(ran, 0);
    EXPECT_GT(dropped, 0);
    EXPECT_GT(refused, 0) << "some posts came between two controllers";
    EXPECT_EQ(ScreenController::current(), nullptr);
    logsink::clear();
}

// ---- scaling of roots ----

TEST_F(ScreenControllerTest, ASceneScalesAboutItsTopCentre) {
    auto top = Node::create();
    top->setPosition(100, 768);
    auto bottom = Node::create();
    bottom->setPosition(100, 0);
    scene->addChild(top);
    scene->addChild(bottom);
    scene->setScale(1, 0.8f);  // the squeeze of a wide layout keeps the top edge
    EXPECT_THAT(top->convertToWorldSpace({0, 0}), VecNear(Vec2(100, 768), 1e-3f));
    // The scene's pivot is (512, 768), so a point at y 0 lands at 768 - 768 * 0.8 = 153.6.
    EXPECT_THAT(bottom->convertToWorldSpace({0, 0}), VecNear(Vec2(100, 768 * 0.2f), 1e-3f));
    scene->setScale(0.5f, 1);
    // The new scale replaces the old one. An x of 100 is 412 left of the centre line, and half of
    // that is 206.
    EXPECT_THAT(top->convertToWorldSpace({0, 0}), VecNear(Vec2(512 - 206, 768), 1e-3f));
}

TEST_F(ScreenControllerTest, ALayerScalesAboutTheScreenCentre) {
    auto layer = Layer::create();
    scene->addChild(layer);
    auto corner = Node::create();
    auto centre = Node::create();
    centre->setPosition(512, 384);
    layer->addChild(corner);
    layer->addChild(centre);
    // The pivot is (512, 384), so the corner at (0, 0) moves halfway towards it, to (256, 192).
    layer->setScale(0.5f);
    EXPECT_THAT(centre->convertToWorldSpace({0, 0}), VecNear(Vec2(512, 384), 1e-3f));
    EXPECT_THAT(corner->convertToWorldSpace({0, 0}), VecNear(Vec2(256, 192), 1e-3f));
}

TEST_F(ScreenControllerTest, ApplicationIntervalReachesTheController) {
    struct Game : Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    // The application is handed over first, because shared() on the next line has to find it.
    engine.game.setApplication(std::make_unique<Game>());
    Application::shared()->setAnimationInterval(1.0 / 20);
    EXPECT_DOUBLE_EQ(engine.controller.animationInterval(), 1.0 / 20);
}

}  // namespace
}  // namespace engine
