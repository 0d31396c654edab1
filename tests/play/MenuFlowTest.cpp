// The whole road through the menus, played by touches and time: launch, main screen, play,
// level selection, a room and back, and a second launch that remembers the unlocked rooms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Globals.h"
#include "harness/GameHarness.h"
#include "rooms/Bathroom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/Room.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/support/Windows.h"

using harness::GameHarness;

namespace {
constexpr double kListensAfter = 2.0;
constexpr double kSpringSeconds = 1.0;

// From a freshly built main screen to a level selection that listens.
LevelScreen* playToLevels(GameHarness& game) {
    game.advance(kListensAfter);
    auto* main = game.screenAs<MainScreen>();
    if (!main) return nullptr;
    game.tapOn(main->playButton);
    game.advance(0.5 + 1.0 + 0.1);  // the wait, the fade, one frame to spare
    game.advance(kListensAfter);
    return game.screenAs<LevelScreen>();
}

// Pages from the first card with the next button until `card` is on show, then taps it and
// lets the room fade in.
void openCard(GameHarness& game, LevelScreen* screen, int card) {
    for (int i = 0; i < card; ++i) {
        game.tapOn(screen->nextButton);
        game.advance(0.5);
    }
    ASSERT_EQ(screen->shownIndex, card);
    game.advance(kSpringSeconds);
    game.tapOn(screen->levelCards[static_cast<std::size_t>(card)].get());
    game.advance(0.5 + 1.0 + 0.1);
}

enum class Exit { BackKey, MenuButton };

// Runs frames until a screen of type T is up, for at most `seconds`.
template <class T>
T* waitFor(GameHarness& game, double seconds) {
    for (double t = 0; t < seconds && !game.screenAs<T>(); t += 1.0 / 60) game.frame();
    return game.screenAs<T>();
}

// Leaves the room on show, once it listens (2 s after its build), by its back key or its menu
// button, and waits for the level selection to fade in.
LevelScreen* leaveRoom(GameHarness& game, Exit exit) {
    game.advance(kListensAfter + 0.1);
    if (exit == Exit::BackKey) {
        game.back();
    } else {
        auto* room = game.screenAs<Room>();
        if (!room) return nullptr;
        game.tapOn(room->menuButton);
    }
    return waitFor<LevelScreen>(game, 3.0);
}

std::string makeStoreFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tidynest-menuflow-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

class StoreFolder {
public:
    StoreFolder() : path_(makeStoreFolder()) {}
    ~StoreFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class MenuFlowLockedRoom : public ::testing::TestWithParam<harness::NamedWindow> {};

TEST_P(MenuFlowLockedRoom, UnlocksForGoodWithOneVideo) {
    StoreFolder folder;
    ASSERT_FALSE(folder.path().empty());
    GameHarness::Options o;
    o.window = GetParam().window;
    o.storeFolder = folder.path();
    constexpr int kKitchenCard = 3;
    {
        GameHarness game(o);
        LevelScreen* levels = playToLevels(game);
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->lockBadges[kKitchenCard]->opacity(), 255);
        EXPECT_EQ(levels->levelCards[kKitchenCard]->opacity(), 150);

        ASSERT_NO_FATAL_FAILURE(openCard(game, levels, kKitchenCard));
        EXPECT_EQ(game.host().count("ShowRewardedVideo"), 1);
        ASSERT_NE(game.screenAs<Kitchen>(), nullptr);
        EXPECT_EQ(whichLevel, 4);

        levels = leaveRoom(game, Exit::BackKey);
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->shownIndex, kKitchenCard);
        EXPECT_TRUE(GameHarness::isShown(levels->loadingCurtain));
        EXPECT_FLOAT_EQ(levels->levelCards[kKitchenCard]->scale(), 1.0f);
        EXPECT_EQ(levels->levelCards[kKitchenCard]->opacity(), 255);
        EXPECT_EQ(levels->lockBadges[kKitchenCard]->opacity(), 0);
        EXPECT_EQ(game.logLinesMatching("next3").size(), 1u);

        // Once the curtain is gone the card is there to tap again: no second video.
        game.advance(kListensAfter + 0.5);
        EXPECT_FALSE(GameHarness::isShown(levels->loadingCurtain));
        game.tapOn(levels->levelCards[kKitchenCard].get());
        game.advance(1.6);
        EXPECT_NE(game.screenAs<Kitchen>(), nullptr);
        EXPECT_EQ(game.host().count("ShowRewardedVideo"), 1);
    }
    {
        GameHarness game(o);
        LevelScreen* levels = playToLevels(game);
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->lockBadges[kKitchenCard]->opacity(), 0);
        EXPECT_EQ(levels->levelCards[kKitchenCard]->opacity(), 255);
        EXPECT_EQ(levels->lockBadges[1]->opacity(), 255);  // the others stay locked
        EXPECT_EQ(levels->lockBadges[4]->opacity(), 255);

        ASSERT_NO_FATAL_FAILURE(openCard(game, levels, kKitchenCard));
        EXPECT_NE(game.screenAs<Kitchen>(), nullptr);
        EXPECT_EQ(game.host().count("ShowRewardedVideo"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(MenuWindows, MenuFlowLockedRoom, ::testing::ValuesIn(harness::kLandscapeWindows),
                         harness::windowName);

template <class T>
bool is(engine::Node* n) {
    return dynamic_cast<T*>(n) != nullptr;
}

struct RoomCase {
    const char* name;
    int card;
    bool (*isRoom)(engine::Node*);
    int previousOpacity, nextOpacity;  // on the level selection after coming back
};
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }
class MenuFlowEveryRoom : public ::testing::TestWithParam<std::tuple<RoomCase, Exit>> {};

TEST_P(MenuFlowEveryRoom, IntoTheRoomAndBackToItsCard) {
    const RoomCase& room = std::get<0>(GetParam());
    GameHarness game;
    LevelScreen* levels = playToLevels(game);
    ASSERT_NE(levels, nullptr);
    ASSERT_NO_FATAL_FAILURE(openCard(game, levels, room.card));
    ASSERT_TRUE(room.isRoom(game.screen()));
    EXPECT_EQ(whichLevel, room.card + 1);

    levels = leaveRoom(game, std::get<1>(GetParam()));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->shownIndex, room.card);
    EXPECT_FLOAT_EQ(levels->levelCards[static_cast<std::size_t>(room.card)]->scale(), 1.0f);
    EXPECT_TRUE(GameHarness::isShown(levels->loadingCurtain));
    EXPECT_EQ(levels->previousButton->opacity(), room.previousOpacity);
    EXPECT_EQ(levels->nextButton->opacity(), room.nextOpacity);

    // Home again, and the back key there ends the game.
    game.advance(kListensAfter);
    game.tapOn(levels->homeButton);
    game.advance(1.1);
    ASSERT_NE(game.screenAs<MainScreen>(), nullptr);
    EXPECT_EQ(whichLevel, 0);
    game.advance(kListensAfter);
    game.back();
    EXPECT_TRUE(game.ended());
}

INSTANTIATE_TEST_SUITE_P(
    MenuRooms, MenuFlowEveryRoom,
    ::testing::Combine(::testing::Values(RoomCase{"Bathroom", 0, &is<Bathroom>, 150, 255},
                                         RoomCase{"BedRoom", 1, &is<BedRoom>, 255, 255},
                                         RoomCase{"FoodTable", 2, &is<FoodTable>, 255, 255},
                                         RoomCase{"Kitchen", 3, &is<Kitchen>, 255, 255},
                                         RoomCase{"StudyRoom", 4, &is<StudyRoom>, 255, 150}),
                       ::testing::Values(Exit::BackKey, Exit::MenuButton)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Exit::BackKey ? "ByBackKey" : "ByMenuButton");
    });

TEST(MenuFlowPortrait, PlaysTheBathroomAndComesBack) {
    GameHarness::Options o;
    o.window = harness::kPortrait;
    GameHarness game(o);
    LevelScreen* levels = playToLevels(game);
    ASSERT_NE(levels, nullptr);
    ASSERT_NO_FATAL_FAILURE(openCard(game, levels, 0));
    ASSERT_NE(game.screenAs<Bathroom>(), nullptr);
    EXPECT_EQ(game.host().count("ShowRewardedVideo"), 0);

    levels = leaveRoom(game, Exit::BackKey);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->shownIndex, 0);
    EXPECT_TRUE(GameHarness::isShown(levels->loadingCurtain));

    // Back key to the main screen after half a second's fade, and again to quit.
    game.advance(kListensAfter);
    game.back();
    game.advance(0.6);
    ASSERT_NE(game.screenAs<MainScreen>(), nullptr);
    game.advance(kListensAfter);
    game.back();
    EXPECT_TRUE(game.ended());
}

}  // namespace
