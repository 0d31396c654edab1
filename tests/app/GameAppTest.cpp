// The game application: its launch order, one app however often it is initialised, the design
// resolution each orientation takes, and what going to the background and back does.
#include <gtest/gtest.h>

#include "app/Feedback.h"
#include "app/GameApp.h"
#include "app/Globals.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/Application.h"
#include "engine/store/KeyValueStore.h"
#include "harness/GameHarness.h"

using harness::GameHarness;

TEST(Launch, FollowsTheLaunchOrder) {
    GameHarness::Options o;
    // Holds the launch back so that the store can be filled first. The 0.5 written there makes the
    // 1.0 read afterwards proof that the launch replaced the value, not that it was there by
    // default.
    o.launch = false;
    GameHarness game(o);
    game.store().setFloat("AdScaleRatio", 0.5f);
    game.launch();

    auto& c = game.controller();
    ASSERT_NE(c.openGLView(), nullptr);
    EXPECT_EQ(c.openGLView()->name(), "gameView");
    EXPECT_TRUE(isIphone5);
    EXPECT_FALSE(c.isDisplayStats());
    EXPECT_EQ(c.projection(), engine::Projection::TwoD);
    EXPECT_DOUBLE_EQ(c.animationInterval(), 1.0 / 60);
    EXPECT_EQ(c.winSize(), (engine::Size{1024, 768}));
    EXPECT_FLOAT_EQ(game.store().getFloat("AdScaleRatio"), 1.0f);
    EXPECT_EQ(game.audio().music(), "bg.mp3");
    EXPECT_TRUE(game.audio().musicLooping());
    EXPECT_NE(game.scene(), nullptr);
    EXPECT_EQ(engine::View::glContextAttrs(), (engine::GLContextAttrs{8, 8, 8, 8, 24, 8}));

    // The hook logged its name under "main" before making the one GameApp.
    bool hookLine = false;
    // Other lines may be logged as well, so the whole log is searched for one that meets all four
    // conditions; the name may stand anywhere in its text.
    for (const auto& e : engine::logsink::entries())
        if (e.platform && e.tag == "main" && e.priority == engine::LogPriority::Debug &&
            e.text.find("engine_app_init") != std::string::npos)
            hookLine = true;
    EXPECT_TRUE(hookLine);
    // The engine's application pointer and the game's own accessor must lead to the same object.
    EXPECT_EQ(engine::Application::shared(), sharedGameApp());
}

// Runs the init hook again once the harness has launched the game. Comparing the pointers shows
// that the app was neither replaced nor cleared.
TEST(Launch, SecondInitialisationKeepsTheOneApp) {
    GameHarness game;
    GameApp* first = sharedGameApp();
    engine_app_init(nullptr);
    EXPECT_EQ(sharedGameApp(), first);
}

// A window in pixels and the design resolution expected for it.
struct WindowCase {
    engine::Size window;
    engine::Size design;
};
class LaunchResolution : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LaunchResolution, DesignResolutionFollowsOrientation) {
    GameHarness::Options o;
    o.window = GetParam().window;
    // Options launch the game unless told otherwise, so the design size is already settled when
    // the constructor returns.
    GameHarness game(o);
    EXPECT_EQ(game.controller().winSize(), GetParam().design);
}

// Only a window wider than it is tall gets 1024 x 768: 1136 x 640 does, while the square 800 x 800
// falls to the tall 768 x 1024.
INSTANTIATE_TEST_SUITE_P(Windows, LaunchResolution,
                         ::testing::Values(WindowCase{{1136, 640}, {1024, 768}},
                                           WindowCase{{1024, 768}, {1024, 768}},
                                           WindowCase{{640, 1136}, {768, 1024}},
                                           WindowCase{{800, 800}, {768, 1024}}));

// ---- going to the background and back --------------------------------------------------

TEST(Lifecycle, BackgroundSilencesAndPausesForegroundRestoresWithTheSoundOn) {
    GameHarness game;
    engine::Node* screen = game.screen();
    ASSERT_NE(screen, nullptr);
    engine::Sprite* s = createSprite(screen, "home.png", {100, 100}, 0, 1, 1);
    TapEffect(s);
    game.enterBackground();
    EXPECT_TRUE(game.controller().isPaused());
    EXPECT_EQ(game.audio().backgroundMusicVolume(), 0);
    EXPECT_EQ(game.audio().effectsVolume(), 0);
    const float scaleAtPause = s->scaleX();
    game.advance(1.0);
    EXPECT_EQ(s->scaleX(), scaleAtPause);  // game time stands still

    game.enterForeground();
    EXPECT_FALSE(game.controller().isPaused());
    // Both volumes return at a fixed 1, not at the level the music had before, such as the main
    // screen's 0.8.
    EXPECT_EQ(game.audio().backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(game.audio().effectsVolume(), 1.0f);
    EXPECT_EQ(game.audio().music(), "bg.mp3");  // volumes only: the music never restarts
}

// Going to the background has already zeroed both volumes, so this checks that the return does not
// raise them. Music at 0 holds back the effects too, not just the music.
TEST(Lifecycle, ForegroundWithTheSoundOffKeepsBothVolumesAtZero) {
    GameHarness game;
    Music = 0;
    game.enterBackground();
    game.enterForeground();
    EXPECT_EQ(game.audio().backgroundMusicVolume(), 0);
    EXPECT_EQ(game.audio().effectsVolume(), 0);
}

TEST(Lifecycle, EveryLaunchOverwritesTheAdvertScaleRatio) {
    GameHarness::Options o;
    // The first harness never launches: it only leaves 0.7 in a store folder for the second to
    // find.
    o.launch = false;
    GameHarness first(o);
    first.store().setFloat("AdScaleRatio", 0.7f);
    // Written out now, because the second harness opens the same folder with a store of its own
    // and cannot see values held in this one's memory.
    first.store().flush();
    GameHarness::Options again;
    again.storeFolder = first.storeFolder();
    GameHarness second(again);
    EXPECT_FLOAT_EQ(second.store().getFloat("AdScaleRatio"), 1.0f);
    // Saving goes through a writer that may still be busy, so the test waits for it before reading
    // the folder. The fresh KeyValueStore below then sees what was saved, not what the running
    // game holds in memory.
    EXPECT_TRUE(second.store().waitForWriter());
    EXPECT_FLOAT_EQ(engine::KeyValueStore(second.storeFolder()).getFloat("AdScaleRatio"), 1.0f)
        << "saved at launch";
}
