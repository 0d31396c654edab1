// The bedroom, the food table, the kitchen and the study room, each played from its build to its
// end by touches and time alone, in the wide and the 4:3 window; then a touch where the next
// button sits at the top-right corner leads on through the chain (or, in the study room, does
// nothing).
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/scene/ParticleSystem.h"
#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"

using engine::Vec2;
using harness::GameHarness;
using harness::RoomPlayer;

namespace {

struct PlayCase {
    const char* name;
    std::shared_ptr<engine::Scene> (*scene)();
    const RoomCatalogue& (*contents)();
    int level;
    int rubbishBinned;      // pieces in the bin at the end
    int colourDustCleaned;  // the bedroom never plays its colour dust
    // The screen that a touch at the top-right corner opens once the room is complete; null when
    // that touch must do nothing.
    bool (*nextIs)(engine::Node* screen);
    int advertsFromNext;
};

template <class T>
bool is(engine::Node* screen) {
    return dynamic_cast<T*>(screen) != nullptr;
}

const PlayCase kRooms[] = {
    {"BedRoom", &BedRoom::createScene, &BedRoom::contents, 2, 13, 0, &is<FoodTable>, 1},
    {"FoodTable", &FoodTable::createScene, &FoodTable::contents, 3, 18, 5, &is<Kitchen>, 0},
    {"Kitchen", &Kitchen::createScene, &Kitchen::contents, 4, 18, 5, &is<StudyRoom>, 1},
    {"StudyRoom", &StudyRoom::createScene, &StudyRoom::contents, 5, 17, 5, nullptr, 0},
};

struct Window {
    const char* name;
    engine::Size size;
};
const Window kWindows[] = {{"Wide", harness::kWide}, {"FourByThree", harness::kLandscape}};

bool inWindow(GameHarness& game, const engine::Node* node) {
    const engine::Size win = game.controller().winSize();
    return GameHarness::screenBox(node).intersectsRect({0, 0, win.width, win.height});
}

bool phaseBurstRan(const Room& room) {
    for (const auto& c : room.children())
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get());
            ps && ps->file() == "PhaseCompleteParticle.plist")
            return true;
    return false;
}

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

class RoomPlayTest : public ::testing::TestWithParam<std::tuple<PlayCase, Window>> {};

}  // namespace

TEST_P(RoomPlayTest, PlaysToCompletionAndTheTopRightCornerLeadsOn) {
    const PlayCase& c = std::get<0>(GetParam());
    GameHarness game(GameHarness::Options::in(std::get<1>(GetParam()).size));
    game.controller().replaceScene(c.scene());
    game.frame();
    RoomPlayer player(game);
    Room* room = player.room();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(&room->catalogue(), &c.contents());
    EXPECT_EQ(whichLevel, c.level);

    ASSERT_TRUE(player.playToCompletion()) << player.problem();
    EXPECT_EQ(room->ItemCount, c.rubbishBinned);
    EXPECT_EQ(room->colourDustCount, c.colourDustCleaned);
    EXPECT_EQ(room->wallDustCount, 5);
    EXPECT_EQ(room->floorDustCount, 4);
    EXPECT_EQ(room->whiteDustCount, 5);
    EXPECT_EQ(room->greenDustCount, 5);
    EXPECT_TRUE(phaseBurstRan(*room));
    EXPECT_GT(room->nextButton->numberOfRunningActions(), 0);  // grown and pulsing, wherever it is
    EXPECT_EQ(inWindow(game, room->nextButton), c.nextIs != nullptr);

    const Vec2 corner = player.onScreen({layout::W() - 60 + room->xOffset, layout::H() - 60});
    const int advertsBefore = game.host().count("ShowFullScreenAd");
    const int tapsBefore = game.audio().countPlayed("buttonup.mp3");
    game.tap(corner);
    game.advance(1.6);  // the press, then the 1.0 s fade
    if (c.nextIs) {
        EXPECT_TRUE(c.nextIs(game.screen()));
        EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), tapsBefore + 1);
        EXPECT_EQ(game.host().count("ShowFullScreenAd"), advertsBefore + c.advertsFromNext);
    } else {
        EXPECT_EQ(game.screen(), room);
        EXPECT_FALSE(game.isFading());
        EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), tapsBefore);
        EXPECT_EQ(game.host().count("ShowFullScreenAd"), advertsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomPlayTest,
                         ::testing::Combine(::testing::ValuesIn(kRooms), ::testing::ValuesIn(kWindows)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });
