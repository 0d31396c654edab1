// The stand-in host as the game meets it through the bridge: the banner and its strip, the
// two advert overlays and their close buttons, who gets a touch, and the links.
#include "bridge/BridgeClass.h"
#include "engine/store/KeyValueStore.h"
#include "tests/desktop/SessionFixture.h"

namespace {

using desktop::StandInHost;
using desktop_test::HostedGame;
using desktop_test::kWindow;

constexpr int kListening = 130;  // frames: the main screen takes input after 2 s

engine::Vec2 centreOf(const desktop::PixelBox& b) { return {b.x + b.w / 2, b.y + b.h / 2}; }

TEST(StandInBanner, IsReportedAFewSecondsAfterLaunchAndSqueezesTheScreen) {
    HostedGame game;
    game.frames(StandInHost::kBannerReadyFrame - 1);
    EXPECT_FALSE(game.host().bannerShown());
    EXPECT_FALSE(game.session().store().getBool("isAdLoaded"));

    game.frames(1);
    EXPECT_TRUE(game.host().bannerShown());
    EXPECT_TRUE(game.session().store().getBool("isAdLoaded"));
    EXPECT_EQ(desktop_test::countLines(0, "RESULT == 1"), 1);
    EXPECT_EQ(desktop_test::countLines(0, "Ratio : 0.902344"), 1);
    // The strip the squeeze frees: 75 of 768 design units of the window's height.
    EXPECT_NEAR(game.host().bannerStrip().h, kWindow.height * 75.0f / 768.0f, 0.01f);
    EXPECT_NEAR(game.host().bannerStrip().y + game.host().bannerStrip().h, kWindow.height, 0.01f);
}

// As a device's banner: a touch that begins on it is the banner's; one that begins on the game
// stays the game's wherever it moves.
TEST(StandInBanner, TakesTheTouchesThatBeginInItsStrip) {
    HostedGame game;
    game.frames(StandInHost::kBannerReadyFrame + 1);
    const desktop::PixelBox strip = game.host().bannerStrip();
    ASSERT_GT(strip.h, 0);
    game.tap({568, strip.y + strip.h / 2});
    EXPECT_EQ(game.touchesSeen(), 0);

    game.tap({568, strip.y - 2});
    EXPECT_EQ(game.touchesSeen(), 1);

    game.session().pointer(engine::TouchPhase::Began, 0, {568, strip.y - 2});
    game.session().pointer(engine::TouchPhase::Moved, 0, {568, strip.y + 5});
    game.session().pointer(engine::TouchPhase::Ended, 0, {568, strip.y + 5});
    EXPECT_EQ(game.touchesSeen(), 2);
}

TEST(StandInOverlay, RewardedVideoStaysUntilItsCloseButtonAndReportsTheClose) {
    HostedGame game;
    game.frames(kListening);
    BridgeClass::ShowRewardedVideo();
    ASSERT_EQ(game.host().overlay(), StandInHost::Overlay::RewardedVideo);
    EXPECT_FALSE(game.session().store().getBool("isVideoClosed"));

    game.tap({568, 320});  // on the video, not its close button
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::RewardedVideo);
    EXPECT_EQ(game.touchesSeen(), 0);  // the game under the overlay gets nothing

    game.tap(centreOf(game.host().closeButton()));
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::None);
    EXPECT_TRUE(game.session().store().getBool("isVideoClosed"));
    EXPECT_EQ(desktop_test::countLines(0, "RESULT == 1"), 1);
    EXPECT_EQ(game.touchesSeen(), 0);
}

TEST(StandInOverlay, FullScreenAdvertClosesWithoutACallback) {
    HostedGame game;
    game.frames(kListening);
    BridgeClass::ShowFullScreenAd();
    ASSERT_EQ(game.host().overlay(), StandInHost::Overlay::FullScreenAd);
    game.tap(centreOf(game.host().closeButton()));
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::None);
    EXPECT_EQ(desktop_test::countLines(0, "RESULT =="), 0);
}

TEST(StandInOverlay, ATouchThatBeganOnTheGameEndsOnTheGame) {
    HostedGame game;
    game.frames(kListening);
    game.session().pointer(engine::TouchPhase::Began, 0, {300, 300});
    game.frames(1);
    BridgeClass::ShowFullScreenAd();
    game.session().pointer(engine::TouchPhase::Ended, 0, {300, 300});
    EXPECT_EQ(game.touchesSeen(), 1);
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::FullScreenAd);
}

TEST(StandInOverlay, ACloseButtonPressThatSlidesOffDoesNotClose) {
    HostedGame game;
    BridgeClass::ShowFullScreenAd();
    const engine::Vec2 close = centreOf(game.host().closeButton());
    game.session().pointer(engine::TouchPhase::Began, 0, close);
    game.session().pointer(engine::TouchPhase::Moved, 0, {568, 320});
    game.session().pointer(engine::TouchPhase::Ended, 0, {568, 320});
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::FullScreenAd);
}

struct BackOnAdvertCase {
    const char* name;
    void (*show)();
    int framesShown;  // before the back key
    bool closes;
};

class StandInBackKey : public ::testing::TestWithParam<BackOnAdvertCase> {};

// On the main screen the back key would end the game: with an advert up, it is the advert's.
TEST_P(StandInBackKey, BelongsToTheAdvertWhileOneIsUp) {
    const BackOnAdvertCase& c = GetParam();
    HostedGame game;
    game.frames(kListening);
    c.show();
    ASSERT_NE(game.host().overlay(), StandInHost::Overlay::None);
    game.frames(c.framesShown);
    game.session().key(engine::keycode::kBack);
    game.frames(1);
    EXPECT_EQ(game.host().overlay() == StandInHost::Overlay::None, c.closes);
    EXPECT_FALSE(game.session().ended()) << "the back key went through the advert to the game";
    if (c.closes) {
        game.session().key(engine::keycode::kBack);
        game.frames(1);
        EXPECT_TRUE(game.session().ended()) << "with the advert gone the back key is the game's again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    StandInOverlay, StandInBackKey,
    ::testing::Values(BackOnAdvertCase{"FullScreenAdvertCloses", &BridgeClass::ShowFullScreenAd, 0, true},
                      BackOnAdvertCase{"RewardedVideoPlayingStays", &BridgeClass::ShowRewardedVideo,
                                       StandInHost::kVideoFrames - 2, false},
                      BackOnAdvertCase{"RewardedVideoPlayedCloses", &BridgeClass::ShowRewardedVideo,
                                       StandInHost::kVideoFrames, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
    std::string method;
    void (*call)();
    std::string url;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.method; }

class StandInLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StandInLinks, OpenTheirFixedPageOnlyWhenAllowed) {
    std::vector<std::string> opened;
    {
        HostedGame game([&](const std::string& url) { opened.push_back(url); });
        GetParam().call();
    }
    EXPECT_EQ(opened, std::vector<std::string>{GetParam().url});

    HostedGame logsOnly;
    GetParam().call();
    EXPECT_TRUE(engine::logsink::contains(GetParam().method + ": would open " + GetParam().url));
}

INSTANTIATE_TEST_SUITE_P(
    Links, StandInLinks,
    ::testing::Values(LinkCase{"openURL", BridgeClass::openURL, StandInHost::kMoreAppsUrl},
                      LinkCase{"openRateUs", BridgeClass::openRateUs, StandInHost::kRateUsUrl}),
    [](const auto& info) { return info.param.method; });

TEST(StandInHostCalls, AnUnknownMethodOrSignatureIsSkipped) {
    StandInHost host(kWindow, [](const std::string& url) { ADD_FAILURE() << "opened " << url; });
    host.callStaticVoid("ShowFullScreenAd", "(Z)V");
    host.callStaticVoid("openURL", "(I)V");
    host.callStaticVoid("NoSuchMethod", "()V");
    EXPECT_EQ(host.overlay(), StandInHost::Overlay::None);
}

}  // namespace
