// The host's two native callbacks, called by Java code on the Java main thread and on a Java
// worker thread: they reach the game on its main thread, at its next frame, in arrival order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"
#include "tests/bridge/jni/JvmBridgeFixture.h"

namespace jvmtest {
namespace {

// The wide layout's squeeze: (768 - 75) / 768.
constexpr float kWideRatio = 0.90234375f;

struct Callback {
    const char* label;
    bool banner;  // callScaleMyView, else callSetRewardedVideoClosed
    bool value;
    bool onWorker;
};
std::ostream& operator<<(std::ostream& os, const Callback& c) { return os << c.label; }

class CallbackTest : public JvmBridgeTest, public ::testing::WithParamInterface<Callback> {
protected:
    void SetUp() override {
        JvmBridgeTest::SetUp();
        game->advance(0.5);  // the main screen is up and running
    }
    std::vector<std::string> resultLines() const { return game->logLinesMatching("RESULT == "); }
};

TEST_P(CallbackTest, RunsOnTheGameThreadAtTheNextFrameWithItsEffects) {
    const Callback c = GetParam();
    const float ratioBefore = game->store().getFloat("AdScaleRatio");
    ASSERT_EQ(ratioBefore, 1.0f);

    if (c.onWorker)
        jvm->reportOnWorker(c.banner, c.value);
    else
        jvm->report(c.banner, c.value);

    // Nothing has happened on the calling thread, nor outside a frame.
    EXPECT_TRUE(resultLines().empty());
    EXPECT_FALSE(game->store().has("isAdLoaded"));
    EXPECT_FALSE(game->store().has("isVideoClosed"));

    game->frame();
    EXPECT_EQ(resultLines(), std::vector<std::string>{std::string("RESULT == ") + (c.value ? "1" : "0")});
    const bool squeezes = c.banner && c.value;
    EXPECT_EQ(game->store().has("isAdLoaded"), squeezes);
    EXPECT_EQ(game->store().getBool("isAdLoaded"), squeezes);
    EXPECT_EQ(game->logLinesMatching("Ratio : ").size(), squeezes ? 1u : 0u);
    EXPECT_EQ(game->store().getFloat("AdScaleRatio"), squeezes ? kWideRatio : ratioBefore);
    const bool closes = !c.banner && c.value;
    EXPECT_EQ(game->store().has("isVideoClosed"), closes);
    EXPECT_EQ(game->store().getBool("isVideoClosed"), closes);

    game->advance(0.6);
    ASSERT_NE(game->scene(), nullptr);
    EXPECT_FLOAT_EQ(game->scene()->scaleY(), squeezes ? kWideRatio : 1.0f);
    EXPECT_FLOAT_EQ(game->scene()->scaleX(), 1.0f);
    EXPECT_EQ(resultLines().size(), 1u);  // run once, not once per frame
}

INSTANTIATE_TEST_SUITE_P(Bridge, CallbackTest,
                         ::testing::Values(Callback{"BannerReadyFromMain", true, true, false},
                                           Callback{"BannerReadyFromWorker", true, true, true},
                                           Callback{"NoBannerFromMain", true, false, false},
                                           Callback{"NoBannerFromWorker", true, false, true},
                                           Callback{"VideoClosedFromMain", false, true, false},
                                           Callback{"VideoClosedFromWorker", false, true, true},
                                           Callback{"VideoNotClosedFromMain", false, false, false},
                                           Callback{"VideoNotClosedFromWorker", false, false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Several reports before one frame, as they pile up while an advert is in front: each writes its
// own lines and has its own effect, in the order they came, whichever thread they came on; in
// play, or in the background, where they wait for the first frame after the return.
struct Sequence {
    const char* label;
    std::string sent;                // B b: callScaleMyView(true / false); V v: callSetRewardedVideoClosed
    std::vector<std::string> lines;  // "RESULT == " and "Ratio : " lines, in order
    bool adLoaded, videoClosed;      // the keys after the frame ("absent" reads false)
    int squeezes;                    // squeeze actions started on the running scene
};
std::ostream& operator<<(std::ostream& os, const Sequence& s) { return os << s.label; }

const char* const kRatioLine = "Ratio : 0.902344";

class CallbackSequenceTest : public JvmBridgeTest,
                             public ::testing::WithParamInterface<std::tuple<Sequence, bool>> {};

TEST_P(CallbackSequenceTest, EveryReportRunsInOrderWithItsLinesAndEffects) {
    const auto& [seq, inBackground] = GetParam();
    game->advance(0.5);
    const std::size_t start = engine::logsink::entries().size();
    auto lines = [start] {
        std::vector<std::string> found;
        for (const auto& e : engine::logsink::entriesFrom(start))
            if (e.text.rfind("RESULT == ", 0) == 0 || e.text.rfind("Ratio : ", 0) == 0)
                found.push_back(e.text);
        return found;
    };
    if (inBackground) game->enterBackground();
    for (std::size_t i = 0; i < seq.sent.size(); ++i) {
        const char k = seq.sent[i];
        const bool banner = k == 'B' || k == 'b', value = k == 'B' || k == 'V';
        if (i % 2 == 0)
            jvm->report(banner, value);
        else
            jvm->reportOnWorker(banner, value);
    }
    if (inBackground) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(lines().empty()) << "nothing runs while no frame does";
        game->enterForeground();
    }
    const int actionsBefore = game->scene()->numberOfRunningActions();
    game->frame();

    EXPECT_EQ(lines(), seq.lines);
    EXPECT_EQ(game->store().has("isAdLoaded"), seq.adLoaded);
    EXPECT_EQ(game->store().getBool("isAdLoaded"), seq.adLoaded);
    EXPECT_EQ(game->store().getBool("isVideoClosed"), seq.videoClosed);
    EXPECT_EQ(game->store().getFloat("AdScaleRatio"), seq.squeezes > 0 ? kWideRatio : 1.0f);
    EXPECT_EQ(game->scene()->numberOfRunningActions() - actionsBefore, seq.squeezes);
    game->advance(0.6);
    EXPECT_FLOAT_EQ(game->scene()->scaleY(), seq.squeezes > 0 ? kWideRatio : 1.0f);
    EXPECT_FLOAT_EQ(game->scene()->scaleX(), 1.0f);
    EXPECT_EQ(lines(), seq.lines) << "run once, not again at later frames";
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, CallbackSequenceTest,
    ::testing::Combine(
        ::testing::Values(
            Sequence{"BannerTrueThenFalse", "Bb", {"RESULT == 1", kRatioLine, "RESULT == 0"}, true, false, 1},
            Sequence{"BannerFalseThenTrue", "bB", {"RESULT == 0", "RESULT == 1", kRatioLine}, true, false, 1},
            Sequence{"TwoBannerTrues",
                     "BB",
                     {"RESULT == 1", kRatioLine, "RESULT == 1", kRatioLine},
                     true,
                     false,
                     2},
            Sequence{"BannerFalseAlone", "b", {"RESULT == 0"}, false, false, 0},
            Sequence{"VideoTrueThenFalse", "Vv", {"RESULT == 1", "RESULT == 0"}, false, true, 0},
            Sequence{"VideoFalseThenTrue", "vV", {"RESULT == 0", "RESULT == 1"}, false, true, 0},
            Sequence{"BothMixed",
                     "bVBvB",
                     {"RESULT == 0", "RESULT == 1", "RESULT == 1", kRatioLine, "RESULT == 0", "RESULT == 1",
                      kRatioLine},
                     true,
                     true,
                     2}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).label) +
               (std::get<1>(info.param) ? "InTheBackground" : "InPlay");
    });

// Eight advert SDK threads call both callbacks as fast as they can while the game plays, or
// while it is in the background and makes no frames: no more than the controller's bound waits
// (so memory stays flat and the next frame stays short), what went is told, and the last word of
// each, sent once the flood is over, is what the game ends with.
class CallbackFloodTest : public JvmBridgeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CallbackFloodTest, FromEightJavaThreadsStaysWithinTheBoundAndEndsOnTheLastWord) {
    constexpr int kThreads = 8, kCallsEach = 5000;
    const bool inBackground = GetParam();
    game->advance(0.5);
    if (inBackground) game->enterBackground();
    JavaVM* vm = jvm->vm();
    std::atomic<int> flooding{kThreads}, framesMade{0};
    std::vector<std::thread> sdks;
    for (int t = 0; t < kThreads; ++t)
        sdks.emplace_back([&, t] {
            void* env = nullptr;
            vm->AttachCurrentThread(&env, nullptr);
            // During play, on until the game has made a few frames under the flood.
            for (int i = 0; i < kCallsEach || (!inBackground && framesMade < 3); ++i)
                jvm->report((t + i) % 2 == 0, false);
            --flooding;
            while (flooding > 0) std::this_thread::yield();
            if (t < 2) jvm->report(t == 0, true);  // the banner is up, the video closed
            vm->DetachCurrentThread();
        });
    std::size_t mostWaiting = 0;
    while (flooding > 0) {
        mostWaiting = std::max(mostWaiting, game->game().inbox().pendingTaskCount());
        if (inBackground) {
            std::this_thread::yield();
        } else {
            game->frame();
            ++framesMade;
        }
    }
    for (auto& s : sdks) s.join();
    mostWaiting = std::max(mostWaiting, game->game().inbox().pendingTaskCount());
    if (inBackground) game->enterForeground();
    game->frame();

    EXPECT_LE(mostWaiting, engine::HostInbox::kMaxWaiting);
    EXPECT_EQ(framesMade >= 3, !inBackground);
    if (inBackground) {
        EXPECT_EQ(errorLines("report(s) dropped, the oldest first"), 1);
    }
    EXPECT_TRUE(game->store().getBool("isAdLoaded"));
    EXPECT_TRUE(game->store().getBool("isVideoClosed"));
    EXPECT_EQ(game->game().inbox().pendingTaskCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Bridge, CallbackFloodTest, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "InTheBackground" : "DuringPlay");
});

TEST(JvmCallbacksWithoutAGame, AreLoggedOnceEachAndDropped) {
    Jvm& jvm = Jvm::get();
    jvm.takeJvmWarnings();
    ASSERT_EQ(engine::ScreenController::current(), nullptr);
    const std::size_t start = engine::logsink::entries().size();
    jvm.report(true, true);
    jvm.reportOnWorker(false, true);
    const auto& entries = engine::logsink::entries();
    std::vector<std::string> lines;
    for (std::size_t i = start; i < entries.size(); ++i) lines.push_back(entries[i].text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("callScaleMyView(1)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("dropped"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("callSetRewardedVideoClosed(1)"), std::string::npos) << lines[1];

    // Not queued for a game that starts later either.
    harness::GameHarness game;
    game.advance(0.5);
    EXPECT_TRUE(game.logLinesMatching("RESULT == ").empty());
    EXPECT_FALSE(game.store().has("isAdLoaded"));
    EXPECT_FALSE(game.store().has("isVideoClosed"));
    EXPECT_EQ(jvm.takeJvmWarnings(), "");
}

// An advert SDK's thread keeps calling back while games start and end on the main thread, as
// when a banner report arrives just as the child quits. Each callback runs at a frame of a live
// game ("RESULT == "), is logged and dropped (no game, or one that ended before its next
// frame), or is one of a run of repeats or a flood past the bound; none touches a
// controller that is gone (under the sanitizers: no use-after-free, no data race on the queue
// of posted tasks).
TEST(JvmCallbacksWhileGamesEnd, RunAtAFrameOrAreLoggedAndDroppedNeverReachADeadGame) {
    constexpr int kGames = 300;
    constexpr long kMostCalls = 30000;  // well under the log sink's cap, so every line is counted
    Jvm& jvm = Jvm::get();
    jvm.takeJvmWarnings();
    engine::logsink::clear();
    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    JavaVM* vm = jvm.vm();
    std::thread sdk([&] {
        void* env = nullptr;
        vm->AttachCurrentThread(&env, nullptr);
        for (long n = 0; !stop && n < kMostCalls; ++n) {
            jvm.report(n % 2 == 0, false);  // false: logged, nothing stored
            ++calls;
            std::this_thread::sleep_for(std::chrono::microseconds(5));
        }
        vm->DetachCurrentThread();
    });
    for (int i = 0; i < kGames; ++i) {
        harness::GameHarness game;
        for (int f = 0; f < i % 4; ++f) game.frame();
    }
    stop = true;
    sdk.join();

    long ran = 0, refused = 0, droppedAtEnd = 0;
    for (const engine::LogEntry& e : engine::logsink::entries()) {
        long n = 0;
        if (e.text == "RESULT == 0")
            ++ran;
        else if (e.text.find("arrived while the game has no screen") != std::string::npos)
            ++refused;
        else if (std::sscanf(e.text.c_str(), "%ld posted task(s) dropped", &n) == 1)
            droppedAtEnd += n;
    }
    EXPECT_LE(ran + refused + droppedAtEnd, calls.load());
    EXPECT_GT(ran, 0);
    EXPECT_GT(refused + droppedAtEnd, 0);
    EXPECT_EQ(jvm.takeJvmWarnings(), "");
    engine::logsink::clear();
}

}  // namespace
}  // namespace jvmtest
