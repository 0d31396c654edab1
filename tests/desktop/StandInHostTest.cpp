// The stand-in host as the game meets it through the bridge: the banner and its strip, the
// two advert overlays and their close buttons, who gets a touch, and the links behind the
// grown-ups' check.
#include "bridge/BridgeClass.h"
#include "desktop/GrownUpsGateLayout.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/SessionFixture.h"

namespace {

using desktop::StandInHost;
using desktop_test::HostedGame;
using desktop_test::kWindow;

// Drives a game with the desktop's host attached and checks the host from outside: which overlay
// is up, what was stored and logged, and how many touches got past it. Calls go in through
// BridgeClass, touches and keys through the session. Several tests run kListening frames first,
// since a touch or back key that an unready screen ignores would prove nothing about who received
// it. The link tests add an opener that collects addresses, so an early or second opening shows.
constexpr int kListening = 130;  // frames: the main screen takes input after 2 s

// Stops one frame short of kBannerReadyFrame and then steps a single frame, so the banner and its
// stored flag must arrive on exactly that frame.
TEST(StandInBanner, IsReportedAFewSecondsAfterLaunchAndSqueezesTheScreen) {
    HostedGame game;
    game.frames(StandInHost::kBannerReadyFrame - 1);
    EXPECT_FALSE(game.host().bannerShown());
    EXPECT_FALSE(game.session().store().getBool("isAdLoaded"));

    game.frames(1);
    EXPECT_TRUE(game.host().bannerShown());
    EXPECT_TRUE(game.session().store().getBool("isAdLoaded"));
    EXPECT_EQ(desktop_test::countLines(0, "RESULT == 1"), 1);
    // The ratio is the share of the height left to the game: 1 - 75 / 768 = 0.90234375, logged to
    // six places. A change to the strip's height changes this text too.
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
    const desktop::FrameBox strip = game.host().bannerStrip();
    ASSERT_GT(strip.h, 0);
    game.tap({568, strip.y + strip.h / 2});
    EXPECT_EQ(game.touchesSeen(), 0);

    game.tap({568, strip.y - 2});
    EXPECT_EQ(game.touchesSeen(), 1);

    // The owner is settled where the touch begins, above the strip, and not by the later points
    // five units inside it. The count goes from 1 to 2 because a whole touch counts once, however
    // many phases it has.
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

    game.tap(game.host().closeButton().centre());
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::None);
    EXPECT_TRUE(game.session().store().getBool("isVideoClosed"));
    // The banner logs this same line when it becomes ready, so a count of one holds only while the
    // test ends before kBannerReadyFrame.
    EXPECT_EQ(desktop_test::countLines(0, "RESULT == 1"), 1);
    EXPECT_EQ(game.touchesSeen(), 0);
}

TEST(StandInOverlay, FullScreenAdvertClosesWithoutACallback) {
    HostedGame game;
    game.frames(kListening);
    BridgeClass::ShowFullScreenAd();
    ASSERT_EQ(game.host().overlay(), StandInHost::Overlay::FullScreenAd);
    game.tap(game.host().closeButton().centre());
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::None);
    EXPECT_EQ(desktop_test::countLines(0, "RESULT =="), 0);
}

// The advert comes up between the press and the release. Routing the release by what is on top at
// that moment would leave the game with a touch that never ended.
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

// Closing takes both press and release on the button; this release lands off it, so the advert
// stays.
TEST(StandInOverlay, ACloseButtonPressThatSlidesOffDoesNotClose) {
    HostedGame game;
    BridgeClass::ShowFullScreenAd();
    const engine::FramePoint close = game.host().closeButton().centre();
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
    // For the playing video this is kVideoFrames - 2, and the one frame after the key makes
    // kVideoFrames - 1, so it is still short of its end whether the key is handled at once or on
    // that frame.
    game.frames(c.framesShown);
    game.session().key(engine::keycode::kBack);
    game.frames(1);
    EXPECT_EQ(game.host().overlay() == StandInHost::Overlay::None, c.closes);
    EXPECT_FALSE(game.session().ended()) << "the back key went through the advert to the game";
    // The second press is the control: it shows that the main screen does end the game on this
    // key, so the first press was withheld from it and not merely ignored.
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

// Rebuilds the keypad's layout from the host's current frame, so taps follow the window's size.
// The digit is the index into keys and must be from 0 to 9.
engine::FramePoint keyOf(const StandInHost& host, int digit) {
    return desktop::GrownUpsGateLayout(host.frame()).keys[digit].centre();
}

// The check's answer, typed on its keypad as a parent would.
void answer(HostedGame& game, int value) {
    // Tens first, then units: 42 presses 4 and then 2. The value may have at most two digits,
    // since 100 / 10 would ask for a key 10; a value below 10 gets a leading 0.
    game.tap(keyOf(game.host(), value / 10));
    game.tap(keyOf(game.host(), value % 10));
}

// Has to be called while the check is up. The -1 for no check is not a value to type: -1 % 10 is
// -1, which is no key.
int productAsked(const StandInHost& host) {
    const desktop::GrownUpCheck* check = host.grownUpCheck();
    return check ? check->first() * check->second() : -1;
}

class StandInLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StandInLinks, OpenTheirFixedPageOnlyAfterTheGrownUpsCheck) {
    std::vector<std::string> opened;
    HostedGame game([&](const std::string& url) { opened.push_back(url); });
    game.frames(kListening);
    GetParam().call();
    ASSERT_EQ(game.host().overlay(), StandInHost::Overlay::GrownUpsGate);
    const int product = productAsked(game.host());
    // Typed one key at a time, not through answer(), so that the state between the two digits can
    // be checked.
    game.tap(keyOf(game.host(), product / 10));
    EXPECT_TRUE(opened.empty()) << "opened before the answer was whole";
    game.tap(keyOf(game.host(), product % 10));
    EXPECT_EQ(opened, std::vector<std::string>{GetParam().url});
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::None);
    EXPECT_EQ(game.touchesSeen(), 0) << "the keypad's taps reached the game";
}

TEST_P(StandInLinks, AreOnlyLoggedWithoutTheBrowserOnceTheCheckIsPassed) {
    HostedGame logsOnly;
    GetParam().call();
    // The line must come from passing the check and not from the call itself, so it is looked for
    // before the answer too.
    EXPECT_FALSE(engine::logsink::contains(GetParam().method + ": would open"));
    answer(logsOnly, productAsked(logsOnly.host()));
    EXPECT_TRUE(engine::logsink::contains(GetParam().method + ": would open " + GetParam().url));
}

INSTANTIATE_TEST_SUITE_P(
    Links, StandInLinks,
    ::testing::Values(LinkCase{"openURL", BridgeClass::openURL, StandInHost::kMoreAppsUrl},
                      LinkCase{"openRateUs", BridgeClass::openRateUs, StandInHost::kRateUsUrl}),
    [](const auto& info) { return info.param.method; });

struct GateEndCase {
    const char* name;
    // A plain function pointer: the cases' lambdas convert to it only because they capture nothing
    // and get the game as an argument.
    void (*end)(HostedGame&);
    const char* logLine;
};

void PrintTo(const GateEndCase& c, std::ostream* os) { *os << c.name; }

class StandInGrownUpsGate : public ::testing::TestWithParam<GateEndCase> {};

// A failed or cancelled check goes back to the game with nothing opened, and only the host saw it.
TEST_P(StandInGrownUpsGate, EndsWithNothingOpened) {
    std::vector<std::string> opened;
    HostedGame game([&](const std::string& url) { opened.push_back(url); });
    game.frames(kListening);
    BridgeClass::openURL();
    ASSERT_EQ(game.host().overlay(), StandInHost::Overlay::GrownUpsGate);
    GetParam().end(game);
    game.frames(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::None);
    EXPECT_TRUE(engine::logsink::contains(GetParam().logLine));
    EXPECT_EQ(game.touchesSeen(), 0);
    EXPECT_FALSE(game.session().ended()) << "the back key went through the check to the game";
}

// The wrong answer is the product plus one, so 42 would be typed as 43. The close button and the
// back key both count as cancelling and share one log line.
INSTANTIATE_TEST_SUITE_P(
    StandInOverlay, StandInGrownUpsGate,
    ::testing::Values(GateEndCase{"WrongAnswer", [](HostedGame& g) { answer(g, productAsked(g.host()) + 1); },
                                  "openURL: grown-ups' check answered wrongly; nothing opened"},
                      GateEndCase{"CloseButton",
                                  [](HostedGame& g) { g.tap(g.host().closeButton().centre()); },
                                  "openURL: grown-ups' check cancelled; nothing opened"},
                      GateEndCase{"BackKey", [](HostedGame& g) { g.session().key(engine::keycode::kBack); },
                                  "openURL: grown-ups' check cancelled; nothing opened"}),
    [](const auto& info) { return std::string(info.param.name); });

// A key counts only when press and release are both on it, so neither 5 nor 6 is entered.
TEST(StandInGrownUpsGateKeys, APressThatSlidesOffItsKeyTypesNothing) {
    HostedGame game;
    BridgeClass::openURL();
    game.session().pointer(engine::TouchPhase::Began, 0, keyOf(game.host(), 5));
    game.session().pointer(engine::TouchPhase::Ended, 0, keyOf(game.host(), 6));
    ASSERT_NE(game.host().grownUpCheck(), nullptr);
    EXPECT_EQ(game.host().grownUpCheck()->entered(), "");
}

// The advert keeps its place: the link's check neither replaces it nor lets the page open.
TEST(StandInGrownUpsGateKeys, ALinkAskedForUnderAnAdvertOpensNothing) {
    std::vector<std::string> opened;
    HostedGame game([&](const std::string& url) { opened.push_back(url); });
    BridgeClass::ShowFullScreenAd();
    BridgeClass::openRateUs();
    EXPECT_EQ(game.host().overlay(), StandInHost::Overlay::FullScreenAd);
    EXPECT_TRUE(opened.empty());
}

// A bare host with no game. The first two calls pair a known name with a JNI signature that takes
// a boolean or an int, where the bridge's calls take nothing; the third has an unknown name. The
// overlay is checked as well as the opener, because a link raises its check before it opens
// anything.
TEST(StandInHostCalls, AnUnknownMethodOrSignatureIsSkipped) {
    StandInHost host(kWindow, [](const std::string& url) { ADD_FAILURE() << "opened " << url; });
    host.callStaticVoid("ShowFullScreenAd", "(Z)V");
    host.callStaticVoid("openURL", "(I)V");
    host.callStaticVoid("NoSuchMethod", "()V");
    EXPECT_EQ(host.overlay(), StandInHost::Overlay::None);
}

}  // namespace
