// The headless player's hold on the runner's session: design points land where they are drawn
// in the window, and an advert the stand-in host puts up is closed by a tap on its close
// button, with a finger of its own, so a finger already on the game stays the game's; and with
// the banner taking the touches in its strip, every room can still be finished.
#include "harness/GameHarness.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/support/SessionFixture.h"
#include "tests/support/Windows.h"
#include "tools/headless/Camera.h"
#include "tools/headless/SessionPlayable.h"
#include "tools/headless/Tour.h"

namespace {

using desktop::StandInHost;

void showAdvert(desktop_test::HostedGame& g) { g.host().callStaticVoid("ShowFullScreenAd", "()V"); }

TEST(SessionPlayable, TouchesAtDesignPointsPressWhatIsDrawnThere) {
    desktop_test::HostedGame g;
    headless::SessionPlayable game(g.session());
    game.advance(2.5);
    auto* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr);
    const engine::Vec2 play = harness::GameHarness::onScreen(main->playButton);
    game.touchDown(play);
    game.frame();
    game.touchUp(play);
    game.advance(1.6);
    EXPECT_NE(game.screenAs<LevelScreen>(), nullptr) << "the play button was not pressed";
}

TEST(SessionPlayable, ClosesAnAdvertByItsCloseButtonBeforeTheNextFrame) {
    desktop_test::HostedGame g;
    headless::SessionPlayable game(g.session());
    game.advance(0.5);
    showAdvert(g);
    ASSERT_EQ(g.host().overlay(), StandInHost::Overlay::FullScreenAd);
    game.frame();
    EXPECT_EQ(g.host().overlay(), StandInHost::Overlay::None);
    EXPECT_EQ(game.overlaysClosed(), 1);
    EXPECT_TRUE(engine::logsink::contains("full-screen advert closed"));
}

TEST(SessionPlayable, ClosesAnAdvertBeforeATouchSoTheTouchReachesTheGame) {
    desktop_test::HostedGame g;
    headless::SessionPlayable game(g.session());
    game.advance(2.5);  // the main screen listens
    showAdvert(g);
    const int before = g.touchesSeen();
    game.touchDown({500, 300});
    game.touchUp({500, 300});
    EXPECT_EQ(g.host().overlay(), StandInHost::Overlay::None);
    EXPECT_EQ(g.touchesSeen(), before + 1);
}

TEST(SessionPlayable, AFingerOnTheGameStaysTheGamesWhileAnAdvertIsClosed) {
    desktop_test::HostedGame g;
    headless::SessionPlayable game(g.session());
    game.advance(2.5);
    const int before = g.touchesSeen();
    game.touchDown({500, 300});
    showAdvert(g);  // comes up under the finger
    game.frame();
    game.touchUp({500, 300});
    EXPECT_EQ(g.host().overlay(), StandInHost::Overlay::None);
    EXPECT_EQ(g.touchesSeen(), before + 1) << "the finger's end went to the host, not the game";
}

class NoCamera : public headless::Camera {
public:
    void shoot(const std::string&) override {}
};

class SessionPlayableUnderTheBanner : public ::testing::TestWithParam<harness::NamedWindow> {};

// The banner comes up on the main screen, before any room is built, and takes every touch that
// begins in its strip: the child-like players finish every room all the same.
TEST_P(SessionPlayableUnderTheBanner, FinishesEveryRoom) {
    desktop_test::HostedGame g(nullptr, GetParam().window);
    headless::SessionPlayable game(g.session());
    NoCamera camera;
    const headless::TourOutcome tour = headless::playWholeGame(game, camera);
    ASSERT_TRUE(g.host().bannerShown());
    EXPECT_GT(g.host().bannerStrip().h, GetParam().window.height * 0.09f);
    EXPECT_TRUE(tour.allComplete()) << tour.problem;
}

INSTANTIATE_TEST_SUITE_P(Windows, SessionPlayableUnderTheBanner,
                         ::testing::ValuesIn(harness::kLandscapeWindows), harness::windowName);

}  // namespace
