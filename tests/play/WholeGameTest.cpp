// The whole game from launch, as a child plays it: the main screen, the level selection, the
// bathroom's card, then every room of the chain cleaned by touches and left through its next
// button, and from the study room back to the level selection through the menu button.
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "harness/GameHarness.h"
#include "harness/GamePlayer.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

using harness::GameHarness;

namespace {

using namespace harness;  // the timings and steps of a child's way through the game

// Cleans the room on show the way a child does.
::testing::AssertionResult roomCleaned(GameHarness& game) {
    const std::string problem = cleanRoom(game);
    if (problem.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}

struct Stop {
    const char* name;
    bool (*isOnShow)(GameHarness&);
    int level;  // whichLevel while the room is on show
};

template <class T>
bool onShow(GameHarness& game) {
    return game.screenAs<T>() != nullptr;
}

}  // namespace

TEST(WholeGame, FromLaunchThroughEveryRoomAndBackToTheLevelSelection) {
    GameHarness game;  // wide window, launched

    // Main screen: play.
    game.advance(kListensAfter);
    auto* main = game.screenAs<MainScreen>();
    ASSERT_NE(main, nullptr) << "launch shows the main screen";
    tapCentreOf(game, main->playButton);
    game.advance(kMenuWaitAndFade + kSpare);

    // Level selection: the bathroom's card is on show; tap it.
    auto* levels = game.screenAs<LevelScreen>();
    ASSERT_NE(levels, nullptr) << "play leads to the level selection";
    game.advance(kListensAfter + kCardSprings);
    ASSERT_EQ(levels->shownIndex, 0);
    tapCentreOf(game, levels->levelCards[0].get());
    game.advance(kMenuWaitAndFade + kSpare);

    const Stop chain[] = {
        {"Bathroom", &onShow<Bathroom>, 1}, {"Bathroom_Zoom", &onShow<Bathroom_Zoom>, 1},
        {"BedRoom", &onShow<BedRoom>, 2},   {"FoodTable", &onShow<FoodTable>, 3},
        {"Kitchen", &onShow<Kitchen>, 4},   {"StudyRoom", &onShow<StudyRoom>, 5},
    };
    const std::size_t last = std::size(chain) - 1;
    for (std::size_t i = 0; i < std::size(chain); ++i) {
        SCOPED_TRACE(chain[i].name);
        ASSERT_TRUE(chain[i].isOnShow(game)) << chain[i].name << " is not on show";
        EXPECT_EQ(whichLevel, chain[i].level);
        ASSERT_TRUE(roomCleaned(game));
        auto* room = game.screenAs<Room>();
        ASSERT_NE(room, nullptr);
        // The study room has no next room: the child leaves it through the menu button.
        tapCentreOf(game, i == last ? room->menuButton : room->nextButton);
        game.advance(kButtonPressAndFade + kSpare);
    }

    levels = game.screenAs<LevelScreen>();
    ASSERT_NE(levels, nullptr) << "the study room's menu button leads to the level selection";
    EXPECT_EQ(whichLevel, 5);
    EXPECT_EQ(levels->shownIndex, 4) << "the level selection comes back on the study room's card";
}
