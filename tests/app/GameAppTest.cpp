#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app/Globals.h"
#include "engine/core/Log.h"
#include "engine/screen/Application.h"
#include "harness/GameHarness.h"

using harness::GameHarness;

TEST(Launch, FollowsTheLaunchOrder) {
    GameHarness::Options o;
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
    for (const auto& e : engine::logsink::entries())
        if (e.platform && e.tag == "main" && e.priority == engine::LogPriority::Debug &&
            e.text.find("engine_app_init") != std::string::npos)
            hookLine = true;
    EXPECT_TRUE(hookLine);
    EXPECT_EQ(engine::Application::shared(), sharedGameApp());
}

TEST(Launch, SecondInitialisationKeepsTheOneApp) {
    GameHarness game;
    GameApp* first = sharedGameApp();
    engine_app_init(nullptr);
    EXPECT_EQ(sharedGameApp(), first);
}

struct WindowCase {
    engine::Size window;
    engine::Size design;
};
class LaunchResolution : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LaunchResolution, DesignResolutionFollowsOrientation) {
    GameHarness::Options o;
    o.window = GetParam().window;
    GameHarness game(o);
    EXPECT_EQ(game.controller().winSize(), GetParam().design);
}

INSTANTIATE_TEST_SUITE_P(Windows, LaunchResolution,
                         ::testing::Values(WindowCase{{1136, 640}, {1024, 768}},
                                           WindowCase{{1024, 768}, {1024, 768}},
                                           WindowCase{{640, 1136}, {768, 1024}},
                                           WindowCase{{800, 800}, {768, 1024}}));
