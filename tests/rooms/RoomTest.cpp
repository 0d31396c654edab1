// Rules every room of the family keeps, checked in each of them: what it shows behind the play
// (its background and its scenery), the rubbish markers' blinking loop, and the random fractions
// and timers of the build, down to the top draws and the longest frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "engine/core/Random.h"
#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"

using engine::Vec2;
using harness::GameHarness;
using harness::RoomPlayer;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr std::uint32_t kTopDraw = 0xffffffffu;

Room* openRoom(GameHarness& game, std::shared_ptr<engine::Scene> (*scene)()) {
    game.controller().replaceScene(scene());
    game.frame();
    return game.screenAs<Room>();
}

// ---------------------------------------------------------------- background and scenery

struct SceneryCase {
    const char* name;
    std::shared_ptr<engine::Scene> (*scene)();
    const char* background;
    std::vector<std::string> scenery;  // drawn over the background, in this order
};
void PrintTo(const SceneryCase& c, std::ostream* os) { *os << c.name; }

class RoomScenery : public ::testing::TestWithParam<SceneryCase> {};

const SceneryCase kScenery[] = {
    {"Bathroom", &Bathroom::createScene, "Bathroombg.png", {}},
    {"BathroomZoom", &Bathroom_Zoom::createScene, "BZ_bg.png", {}},
    {"BedRoom", &BedRoom::createScene, "B_bg.png", {}},
    {"FoodTable",
     &FoodTable::createScene,
     "K_bg.png",
     {"K_back.png", "K_fridge.png", "K_chair.png", "K_table.png"}},
    {"Kitchen", &Kitchen::createScene, "K1_bg.png", {}},
    {"StudyRoom", &StudyRoom::createScene, "S_bg.png", {}},
};

}  // namespace

TEST_P(RoomScenery, ShowsItsOwnBackgroundWithItsSceneryOverIt) {
    GameHarness game;
    Room* room = openRoom(game, GetParam().scene);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->background, nullptr);
    EXPECT_EQ(room->background->picture(), GetParam().background);
    EXPECT_TRUE(GameHarness::isShown(room->background));
    // What lies on the background's level, in drawing order: the background, then the scenery.
    std::vector<std::string> behindThePlay;
    for (const auto& child : room->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->localZOrder() == 0)
            behindThePlay.push_back(s->picture());
    std::vector<std::string> expected{GetParam().background};
    expected.insert(expected.end(), GetParam().scenery.begin(), GetParam().scenery.end());
    EXPECT_EQ(behindThePlay, expected);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomScenery, ::testing::ValuesIn(kScenery),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the rubbish markers' loop

namespace {

struct HintCase {
    const char* name;
    std::shared_ptr<engine::Scene> (*scene)();
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

const HintCase kHintRooms[] = {{"Bathroom", &Bathroom::createScene},
                               {"BedRoom", &BedRoom::createScene},
                               {"FoodTable", &FoodTable::createScene},
                               {"Kitchen", &Kitchen::createScene},
                               {"StudyRoom", &StudyRoom::createScene}};

class RubbishHints : public ::testing::TestWithParam<HintCase> {
protected:
    RubbishHints() : player(game) { room = openRoom(game, GetParam().scene); }

    std::size_t pieces() const { return room->dustbinItemHints.size(); }
    int markerOpacity(std::size_t i) const { return room->dustbinItemHints[i]->opacity(); }
    bool anyMarkerOn() const {
        for (std::size_t i = 0; i < pieces(); ++i)
            if (markerOpacity(i) > 0) return true;
        return false;
    }
    // Runs frames for `seconds`; which markers came on, and whether any did.
    std::vector<bool> watch(double seconds) {
        std::vector<bool> on(pieces(), false);
        for (double t = 0; t < seconds; t += kFrame) {
            game.frame();
            for (std::size_t i = 0; i < pieces(); ++i) on[i] = on[i] || markerOpacity(i) == 255;
        }
        return on;
    }
    // A piece out of the bin that the window shows.
    std::size_t reachablePiece() {
        const engine::Size win = game.controller().winSize();
        for (std::size_t i = 0; i < pieces(); ++i) {
            engine::Sprite* piece = room->dustbinItems[i].get();
            if (piece->scaleX() > 0 &&
                GameHarness::screenBox(piece).intersectsRect({0, 0, win.width, win.height}))
                return i;
        }
        return pieces();
    }

    GameHarness game;
    RoomPlayer player;
    Room* room = nullptr;
};

}  // namespace

TEST_P(RubbishHints, EveryPieceOutOfTheBinBlinksOnItsOwn) {
    ASSERT_NE(room, nullptr);
    ASSERT_GT(pieces(), 1u);
    // The first tick comes 3 s after the build; each marker shows 2 to 4 s after it, for 1 to 2 s.
    std::vector<double> shown(pieces(), -1), hidden(pieces(), -1);
    for (double t = 0; t < 9.1; t += kFrame) {
        game.frame();
        for (std::size_t i = 0; i < pieces(); ++i) {
            const int o = markerOpacity(i);
            if (o == 255 && shown[i] < 0) shown[i] = game.now();
            if (o == 0 && shown[i] >= 0 && hidden[i] < 0) hidden[i] = game.now();
        }
    }
    for (std::size_t i = 0; i < pieces(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_GE(shown[i], 5.0 - 0.02);
        EXPECT_LE(shown[i], 7.0 + 0.02);
        EXPECT_GE(hidden[i] - shown[i], 1.0 - 0.02);
        EXPECT_LE(hidden[i] - shown[i], 2.0 + 0.02);
        EXPECT_NE(room->dustbinItemHints[i]->rotation(), 0) << "it spins while it blinks";
    }
}

TEST_P(RubbishHints, StopWhileAPieceIsCarriedAndComeBackWhenItIsLetGo) {
    ASSERT_NE(room, nullptr);
    player.waitUntilInteractive();
    const std::size_t i = reachablePiece();
    ASSERT_LT(i, pieces());
    // Pick the piece up while a marker is on.
    for (double t = 0; t < 8.0 && !anyMarkerOn(); t += kFrame) game.frame();
    ASSERT_TRUE(anyMarkerOn());
    const Vec2 at = player.visibleMiddle(room->dustbinItems[i].get());
    game.touchDown(at);
    ASSERT_EQ(room->selectedItem, static_cast<int>(i));
    EXPECT_FALSE(anyMarkerOn()) << "picking a piece puts every marker out";
    for (double t = 0; t < 8.0; t += kFrame) {
        game.frame();
        ASSERT_FALSE(anyMarkerOn()) << "a marker blinked while a piece was carried, at " << t << " s";
    }
    // Let go outside the bin: the loop starts again, and every piece's marker blinks.
    game.touchUp(at);
    const auto on = watch(7.1);
    for (std::size_t p = 0; p < pieces(); ++p) EXPECT_TRUE(on[p]) << "piece " << p;
}

TEST_P(RubbishHints, ABinnedPieceNeverBlinksAgainWhileTheOthersDo) {
    ASSERT_NE(room, nullptr);
    player.waitUntilInteractive();
    const std::size_t i = reachablePiece();
    ASSERT_LT(i, pieces());
    ASSERT_TRUE(player.binRubbish(i)) << player.problem();
    ASSERT_TRUE(room->isScheduled("ShowIndication1")) << "the rubbish stage goes on";
    const auto on = watch(7.1);
    for (std::size_t p = 0; p < pieces(); ++p) EXPECT_EQ(on[p], p != i) << "piece " << p;
}

INSTANTIATE_TEST_SUITE_P(Rooms, RubbishHints, ::testing::ValuesIn(kHintRooms),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- top draws and long frames

namespace {
class RoomDraws : public ::testing::TestWithParam<HintCase> {};
}  // namespace

// Fractions over 2^32 stay below 1 even for the top draw: no piece turned by a full 360 degrees.
TEST_P(RoomDraws, TheTopDrawTurnsAPieceShortOfAFullTurn) {
    GameHarness game;
    engine::Random::setSequence({kTopDraw});
    Room* room = openRoom(game, GetParam().scene);
    ASSERT_NE(room, nullptr);
    for (auto& piece : room->dustbinItems) EXPECT_LT(piece->rotation(), 360.0f);
    for (std::size_t i = 1; i <= room->catalogue().whiteDust.count(); ++i)
        EXPECT_LT(room->whiteDust[i]->rotation(), 360.0f);
    engine::Random::setSequence({});
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomDraws, ::testing::ValuesIn(kHintRooms),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// A bathroom that notes whether its listeners were there at the first run of its hint loop.
class WatchedBathroom : public Bathroom {
public:
    void ShowIndication1() override {
        if (hintRuns++ == 0) listenersAtFirstHint = touchListener != nullptr && keyListener != nullptr;
        Bathroom::ShowIndication1();
    }
    int hintRuns = 0;
    bool listenersAtFirstHint = false;
};
}  // namespace

TEST(RoomBuildOrder, ListenersComeBeforeTheFirstHintRunEvenInOneLongFrame) {
    GameHarness game;
    game.controller().replaceScene(GameScreen::sceneOf<WatchedBathroom>());
    game.frame();
    auto* room = game.screenAs<WatchedBathroom>();
    ASSERT_NE(room, nullptr);
    // A stalled device: one frame covers both the 2 s quiet time and the 3 s hint tick.
    game.controller().mainLoop(3.0);
    ASSERT_EQ(room->hintRuns, 1);
    EXPECT_TRUE(room->listenersAtFirstHint);
}

// ---------------------------------------------------------------- used panel items leave

namespace {
class UsedPanelItems : public ::testing::TestWithParam<HintCase> {};
}  // namespace

// The bin once the rubbish is in, and each tool once its stage has ended, leave the window and
// stay out of it while the rest of the room is played.
TEST_P(UsedPanelItems, LeaveTheWindowWhenTheirStageEnds) {
    GameHarness game;
    RoomPlayer player(game);
    Room* room = openRoom(game, GetParam().scene);
    ASSERT_NE(room, nullptr);
    const engine::Size win = game.controller().winSize();
    std::vector<int> used;
    auto ended = [&](int item) {
        used.push_back(item);
        game.advance(1.6);  // the bin waits 0.5 s and slides 1.0 s; a tool goes home and off in 0.4 s
        for (int u : used)
            EXPECT_FALSE(GameHarness::screenBox(room->panelItems[static_cast<std::size_t>(u)].get())
                             .intersectsRect({0, 0, win.width, win.height}))
                << "panel item " << u << " is still in the window after panel item " << item << "'s stage";
    };
    player.waitUntilInteractive();
    ASSERT_TRUE(player.binAllRubbish()) << player.problem();
    ended(0);
    if (room->catalogue().colourStage) {
        ASSERT_TRUE(player.rubWith(1)) << player.problem();
        ended(1);
    }
    ASSERT_TRUE(player.rubWith(2)) << player.problem();
    ended(2);
    ASSERT_TRUE(player.tapWith(3)) << player.problem();
    ended(3);
    ASSERT_TRUE(player.rubWith(4)) << player.problem();
    ended(4);
    ASSERT_TRUE(player.tapWith(5)) << player.problem();
    ended(5);
}

INSTANTIATE_TEST_SUITE_P(Rooms, UsedPanelItems, ::testing::ValuesIn(kHintRooms),
                         [](const auto& info) { return std::string(info.param.name); });
