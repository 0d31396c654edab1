// What the host's callbacks and the game's calls into the host do on the game's side.
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "bridge/BridgeClass.h"
#include "engine/screen/TransitionFade.h"
#include "engine/store/KeyValueStore.h"
#include "harness/GameHarness.h"
#include "rooms/Bathroom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

using harness::GameHarness;

// The key is checked with has() because getBool() alone could not tell a stored false from a key
// that was never written. The full second of play outlasts the squeeze that a true report starts,
// so a squeeze begun by mistake would show in scaleY.
TEST(BannerReport, FalseIsLoggedAndChangesNothing) {
    GameHarness game;
    callScaleMyView(false);
    EXPECT_EQ(game.logLines().back(), "RESULT == 0");
    EXPECT_FALSE(game.store().has("isAdLoaded"));
    game.advance(1.0);
    EXPECT_EQ(game.scene()->scaleY(), 1.0f);
    EXPECT_TRUE(game.logLinesMatching("Ratio").empty());
}

// Follows one true report from the log through the store and the animation to the next launch. The
// expected ratio is 693 / 768 = 0.90234375, which the log prints to six decimals as 0.902344.
TEST(BannerReport, TrueStoresTheFlagAndSqueezesTheRunningScreen) {
    GameHarness game;
    callScaleMyView(true);
    const auto lines = game.logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "RESULT == 1");
    EXPECT_EQ(lines.back(), "Ratio : 0.902344");
    EXPECT_TRUE(game.store().getBool("isAdLoaded"));
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScaleRatio"), 0.90234375f);
    // Saving happens apart from the call, so the test waits for the writer before a second store
    // opened on the same folder reads the value back.
    EXPECT_TRUE(game.store().waitForWriter()) << "the ratio is handed to the writer at once";
    EXPECT_FLOAT_EQ(engine::KeyValueStore(game.storeFolder()).getFloat("AdScaleRatio"), 0.90234375f)
        << "the ratio is saved at once";
    // A quarter second in, the scale must lie strictly between start and end, which proves the
    // squeeze is animated and not set in one step. By 0.55 seconds it must have arrived.
    game.advance(0.25);
    EXPECT_GT(game.scene()->scaleY(), 0.9f);
    EXPECT_LT(game.scene()->scaleY(), 1.0f);
    game.advance(0.3);
    EXPECT_FLOAT_EQ(game.scene()->scaleY(), 0.90234375f);
    EXPECT_FLOAT_EQ(game.scene()->scaleX(), 1.0f);

    // A second report starts the same squeeze again; the screen ends where it was.
    callScaleMyView(true);
    // The ratio is a target and not a factor on the current scale: multiplying again would end
    // near 0.814.
    game.advance(0.6);
    EXPECT_FLOAT_EQ(game.scene()->scaleY(), 0.90234375f);
    // The flag is kept across launches.
    ASSERT_TRUE(game.store().waitForWriter());
    // The second game shares the first one's store folder, so it starts from what was saved there,
    // as a relaunch would.
    GameHarness::Options again;
    again.storeFolder = game.storeFolder();
    GameHarness next(again);
    EXPECT_TRUE(next.store().getBool("isAdLoaded"));
    // The launch resets the ratio: nothing is squeezed until the host reports its banner again.
    EXPECT_EQ(next.scene()->scaleY(), 1.0f);
    // The flag is still true here, so this also shows that a newly opened screen follows the reset
    // ratio and not the flag.
    next.controller().replaceScene(engine::TransitionFade::create(1.0, Bathroom::createScene()));
    next.advance(1.1);
    EXPECT_EQ(next.scene()->scaleY(), 1.0f);
}

// Every screen that comes on after the report starts where the squeezed one ended, so none of
// them runs on under the banner: one opened by play, one a fade was bringing in when the report
// came, and one asked for in the frame before the report.
TEST(BannerReport, ScreensOpenedAfterItStartSqueezed) {
    GameHarness game;
    callScaleMyView(true);
    game.advance(2.5);
    game.tap(GameHarness::onScreen(game.screenAs<MainScreen>()->playButton));
    game.advance(0.6);
    ASSERT_TRUE(game.isFading());
    // While a fade runs, scene() is the fade itself, so the incoming screen can only be reached
    // through inScene().
    auto* fade = dynamic_cast<engine::TransitionFade*>(game.scene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->inScene()->scaleY(), 0.90234375f) << "squeezed from its first frame";
    // If the fade and the screen inside it were both scaled, the picture would shrink twice, to
    // about 0.814 of its height.
    EXPECT_FLOAT_EQ(fade->scaleY(), 1.0f) << "the fade itself is not squeezed again";
    game.advance(1.0);
    ASSERT_NE(game.screenAs<LevelScreen>(), nullptr);
    EXPECT_FLOAT_EQ(game.scene()->scaleY(), 0.90234375f);
    EXPECT_FLOAT_EQ(game.scene()->scaleX(), 1.0f);
}

// The frame() call makes the fade the running scene before the report arrives, so the report has
// to reach the screen inside it. The single ratio line shows that one report works the ratio out
// once, although two screens are involved.
TEST(BannerReport, DuringAScreenChangeTheScreenComingInIsSqueezed) {
    GameHarness game;
    game.controller().replaceScene(engine::TransitionFade::create(1.0, Bathroom::createScene()));
    game.frame();
    ASSERT_TRUE(game.isFading());
    callScaleMyView(true);
    game.advance(1.2);
    ASSERT_FALSE(game.isFading());
    ASSERT_NE(game.screenAs<Bathroom>(), nullptr);
    EXPECT_FLOAT_EQ(game.scene()->scaleY(), 0.90234375f);
    EXPECT_EQ(game.logLinesMatching("Ratio : ").size(), 1u);
}

// Unlike the test above, no frame runs between the request and the report, so the fade is still
// pending and the main screen is the running one.
TEST(BannerReport, AScreenAskedForJustBeforeItComesOnSqueezed) {
    GameHarness game;
    game.controller().replaceScene(engine::TransitionFade::create(1.0, Bathroom::createScene()));
    callScaleMyView(true);  // the main screen is squeezed; the bathroom waits for the next frame
    game.advance(1.2);
    ASSERT_NE(game.screenAs<Bathroom>(), nullptr);
    EXPECT_FLOAT_EQ(game.scene()->scaleY(), 0.90234375f);
}

// With launch off there is no running scene. The report still stores and saves the flag, but the
// ratio step ends before it logs anything.
TEST(BannerReport, WithoutARunningSceneTheFlagIsStillSavedForTheNextLaunch) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness game(o);
    callScaleMyView(true);
    EXPECT_TRUE(game.store().waitForWriter());
    EXPECT_TRUE(engine::KeyValueStore(game.storeFolder()).getBool("isAdLoaded"));
    EXPECT_TRUE(game.logLinesMatching("Ratio").empty());
}

// The flag is set first so that the missing scene is the only reason left for scaleMyView() to do
// nothing. It must leave the ratio key absent, not write 1.
TEST(BannerReport, WithoutARunningSceneNothingHappensNotEvenTheLogLine) {
    GameHarness::Options o;
    o.launch = false;
    GameHarness game(o);
    game.store().setBool("isAdLoaded", true);
    BridgeClass::scaleMyView();
    EXPECT_TRUE(game.logLinesMatching("Ratio").empty());
    EXPECT_FALSE(game.store().has("AdScaleRatio"));
}

// One layout: wide is copied into isIphone5, and line and ratio are the same result as logged text
// and as stored value.
struct RatioCase {
    engine::Size window;
    bool wide;
    const char* line;
    float ratio;
};
class SqueezeRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(SqueezeRatio, LeavesTheBannerStripForTheLayout) {
    GameHarness game(GameHarness::Options::in(GetParam().window));
    // Set after the harness is built, so the case's value is in force when scaleMyView() runs,
    // whatever the launch left there.
    isIphone5 = GetParam().wide;
    game.store().setBool("isAdLoaded", true);
    BridgeClass::scaleMyView();
    EXPECT_EQ(game.logLines().back(), GetParam().line);
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScaleRatio"), GetParam().ratio);
}

// The ratio is the height left over divided by the full height: 75 units go when isIphone5 is true
// and 90 when it is false, so 768 gives 693 or 678 and 1024 gives 949 or 934. 678 / 768 is exactly
// 0.8828125, a tie that prints as 0.882812 because it rounds to the even digit.
INSTANTIATE_TEST_SUITE_P(Layouts, SqueezeRatio,
                         ::testing::Values(RatioCase{harness::kWide, true, "Ratio : 0.902344", 693.0f / 768},
                                           RatioCase{harness::kWide, false, "Ratio : 0.882812", 678.0f / 768},
                                           RatioCase{harness::kPortrait, true, "Ratio : 0.926758",
                                                     static_cast<float>(949.0 / 1024)},
                                           RatioCase{harness::kPortrait, false, "Ratio : 0.912109",
                                                     static_cast<float>(934.0 / 1024)}));

// A running scene without the flag still logs and stores a ratio, here 1, whereas without a scene
// nothing is written.
TEST(BannerReport, WithoutTheFlagTheRatioIsOne) {
    GameHarness game;
    BridgeClass::scaleMyView();
    EXPECT_EQ(game.logLines().back(), "Ratio : 1.000000");
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScaleRatio"), 1.0f);
}

// The flag starts as true so that the reset is visible. count() leaves out a call that did not get
// through, while attempts() records it, which proves the request was made although the host was
// away.
TEST(RewardedVideo, EachRequestResetsTheClosedFlagEvenWhenTheHostIsAway) {
    GameHarness game;
    game.store().setBool("isVideoClosed", true);
    game.host().setReachable(false);
    BridgeClass::ShowRewardedVideo();
    EXPECT_FALSE(game.store().getBool("isVideoClosed"));
    EXPECT_TRUE(game.store().has("isVideoClosed"));
    EXPECT_EQ(game.host().count("ShowRewardedVideo"), 0);
    EXPECT_EQ(game.host().attempts().back(), "ShowRewardedVideo");

    // The flush happened before the call: a second launch reads false.
    ASSERT_TRUE(game.store().waitForWriter());
    GameHarness::Options again;
    again.storeFolder = game.storeFolder();
    GameHarness next(again);
    EXPECT_FALSE(next.store().getBool("isVideoClosed"));
    EXPECT_TRUE(next.store().has("isVideoClosed"));
}

// The request first writes false, so the false report has a known value to leave alone.
TEST(RewardedVideo, TheClosedReportSetsTheFlagOnlyWhenTrue) {
    GameHarness game;
    BridgeClass::ShowRewardedVideo();
    callSetRewardedVideoClosed(false);
    EXPECT_EQ(game.logLines().back(), "RESULT == 0");
    EXPECT_FALSE(game.store().getBool("isVideoClosed"));
    callSetRewardedVideoClosed(true);
    EXPECT_EQ(game.logLines().back(), "RESULT == 1");
    EXPECT_TRUE(game.store().getBool("isVideoClosed"));
    // Saved at once: it survives the app dying right after the callback.
    EXPECT_TRUE(game.store().waitForWriter());
    EXPECT_TRUE(engine::KeyValueStore(game.storeFolder()).getBool("isVideoClosed"));
}

// Comparing the whole list checks the order too, and shows that neither the launch nor any of the
// four operations makes an extra host call.
TEST(HostCalls, EachOperationCallsItsHostMethodOnce) {
    GameHarness game;
    BridgeClass::openURL();
    BridgeClass::openRateUs();
    BridgeClass::ShowFullScreenAd();
    BridgeClass::ShowRewardedVideo();
    EXPECT_EQ(game.host().calls(),
              (std::vector<std::string>{"openURL", "openRateUs", "ShowFullScreenAd", "ShowRewardedVideo"}));
}
