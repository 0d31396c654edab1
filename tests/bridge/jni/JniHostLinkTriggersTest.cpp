// The game's own triggers reach the Java host through the JNI link: the main screen's host
// buttons, and a room's menu button, back key and next button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "harness/RoomPlayer.h"
#include "rooms/Bathroom.h"
#include "tests/bridge/jni/JvmBridgeFixture.h"

namespace jvmtest {
namespace {

using harness::GameHarness;

constexpr double kListensAfter = 2.1;

struct Trigger {
    const char* label;
    const char* method;
    // Plays the game up to and including the one action that should reach `method`.
    void (*play)(GameHarness& game);
};
std::ostream& operator<<(std::ostream& os, const Trigger& t) { return os << t.label; }

void tapMainScreenPicture(GameHarness& game, const char* picture) {
    game.advance(kListensAfter);
    const engine::Sprite* button = game.sprite(picture);
    ASSERT_NE(button, nullptr) << picture;
    game.tap(GameHarness::screenCentre(button));
}

Room* openBathroom(GameHarness& game) {
    game.controller().replaceScene(Bathroom::createScene());
    game.frame();
    game.advance(kListensAfter);
    return harness::RoomPlayer(game).room();
}

const Trigger kTriggers[] = {
    {"MainScreenMoreApps", "openURL", [](GameHarness& g) { tapMainScreenPicture(g, "more-appss.png"); }},
    {"MainScreenRateUs", "openRateUs", [](GameHarness& g) { tapMainScreenPicture(g, "RateUs.png"); }},
    {"RoomMenuButton", "ShowFullScreenAd",
     [](GameHarness& g) {
         Room* room = openBathroom(g);
         ASSERT_NE(room, nullptr);
         g.tap(GameHarness::onScreen(room->menuButton));
     }},
    {"RoomBackKey", "ShowFullScreenAd",
     [](GameHarness& g) {
         ASSERT_NE(openBathroom(g), nullptr);
         g.back();
     }},
    {"RoomNextButton", "ShowFullScreenAd",
     [](GameHarness& g) {
         Room* room = openBathroom(g);
         ASSERT_NE(room, nullptr);
         harness::RoomPlayer player(g);
         ASSERT_TRUE(player.playToCompletion()) << player.problem();
         g.advance(0.5);
         g.tap(GameHarness::onScreen(room->nextButton));
     }},
};

class GameTriggerTest : public JvmBridgeTest, public ::testing::WithParamInterface<Trigger> {};

TEST_P(GameTriggerTest, ReachesItsHostMethodOnce) {
    const Trigger t = GetParam();
    t.play(*game);
    EXPECT_EQ(jvm->count(t.method), 1);
    EXPECT_EQ(jvm->totalCalls(), 1);
    game->advance(1.5);  // the screen change that follows asks for nothing more
    EXPECT_EQ(jvm->totalCalls(), 1);
    EXPECT_EQ(jvm->takePendingException(), "");
}

INSTANTIATE_TEST_SUITE_P(Bridge, GameTriggerTest, ::testing::ValuesIn(kTriggers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace jvmtest
