// Where the bedroom, the food table, the kitchen and the study room play differently from the
// bathroom, as each one's catalogue says: how many pieces of rubbish end the first stage and which
// tool follows, the four floor and five green pieces and where tools 3 and 5 land on them, the
// adverts, the wide layout and the touch-ended log line. A room's own rules are in its own file.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <tuple>

#include "app/Globals.h"
#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "tests/rooms/RoomFixture.h"

using engine::Vec2;
using harness::GameHarness;
using harness::RoomPlayer;
using rooms_test::RoomFixture;

namespace {

// The expected figures are written out by hand instead of being read from the room's catalogue, so
// a change to a catalogue fails here until its row is changed as well.
struct RoomCase {
    const char* name;
    std::shared_ptr<engine::Scene> (*scene)();
    std::shared_ptr<Room> (*build)();  // a room outside any scene, under the current isIphone5
    int rubbishMade;
    int rubbishToClear;
    int toolAfterRubbish;
    bool adverts;
    float nextButtonShift;  // how far the wide layout moves the next button
    const char* touchEndedFormat;
};

// Gives every room class the same function signature, so that builders of different classes fit in
// one column of the table.
template <class T>
std::shared_ptr<Room> build() {
    return T::create();
}

// Rows must use these two constants, not a copy of the text: the touch-ended test tells the
// formats apart by comparing pointers, not characters.
constexpr const char* kPosLine = "pos[%d]=Vec2(%0.2f,%0.2f);";
constexpr const char* kBinLine = "DustBinItemPos[%d]=Vec2(%0.2f,%0.2f);";

const RoomCase kRooms[] = {
    {"BedRoom", &BedRoom::createScene, &build<BedRoom>, 13, 13, 2, true, 130, kPosLine},
    {"FoodTable", &FoodTable::createScene, &build<FoodTable>, 18, 18, 1, false, 130, kBinLine},
    {"Kitchen", &Kitchen::createScene, &build<Kitchen>, 18, 18, 1, true, 130, kBinLine},
    // The study room's next button is parked far away in either layout.
    {"StudyRoom", &StudyRoom::createScene, &build<StudyRoom>, 18, 17, 1, true, 0, kBinLine},
};

// The name ends up in the googletest test name, so it has to be unique in the table and made of
// letters, digits or underscores.
std::string caseName(const RoomCase& c) { return c.name; }
// Googletest finds this by argument-dependent lookup; without it a failure would print the row as
// raw bytes.
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

// Builds the expected log line with two decimals, as in "pos[1]=Vec2(600.00,600.00);". A longer
// text than the buffer holds would be cut by snprintf, not overrun it.
std::string line(const char* format, int index, Vec2 p) {
    char text[96];
    std::snprintf(text, sizeof text, format, index, p.x, p.y);
    return text;
}

class RoomDifferences : public RoomFixture, public ::testing::TestWithParam<RoomCase> {
protected:
    // RoomFixture is the first base, so it is built before TestWithParam. Reading the parameter
    // this early works because GetParam() is static and googletest sets the parameter before it
    // creates the test object.
    RoomDifferences() : RoomFixture(GetParam().scene) {}
};

}  // namespace

// Stops one piece short of the room's target, checks that nothing has moved on, then bins one
// more. For the study room that is 16 pieces and then the 17th out of 18.
TEST_P(RoomDifferences, TheLastPieceOfRubbishEndsTheFirstStageAndBringsTheRoomsNextTool) {
    const RoomCase& c = GetParam();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(static_cast<int>(room->dustbinItems.size()), c.rubbishMade);
    becomeInteractive();
    binUntil(c.rubbishToClear - 1);
    // Longer than the 1.6 s the bin is given to leave further down, so a stage that ended one
    // piece too early would show up here as a missing bin.
    game.advance(2.0);
    // With the wide layout's offset of 130 this is x = 70 - 130 = -60 in the room's own space. The
    // room's 0.8 horizontal scale still brings the bin into the window.
    EXPECT_EQ(tool(0)->position(), (Vec2{70 - room->xOffset, 100}));
    EXPECT_TRUE(inWindow(tool(0)));
    EXPECT_TRUE(room->isScheduled("ShowIndication1"));
    for (int t = 1; t <= 5; ++t) EXPECT_FALSE(inWindow(tool(t))) << "tool " << t;

    binUntil(c.rubbishToClear);
    EXPECT_FALSE(room->isScheduled("ShowIndication1"));
    game.advance(1.6);
    EXPECT_FALSE(inWindow(tool(0)));
    EXPECT_EQ(tool(c.toolAfterRubbish)->position(),
              room->PanelItemPos[static_cast<std::size_t>(c.toolAfterRubbish)]);
    for (int t = 1; t <= 5; ++t) EXPECT_EQ(inWindow(tool(t)), t == c.toolAfterRubbish) << "tool " << t;
    // What is left out of the bin is what no window shows.
    int left = 0;
    // A binned piece has shrunk to scale 0, so a positive scale means it is still out. That leaves
    // 18 - 17 = 1 piece in the study room and none in the others.
    for (auto& piece : room->dustbinItems)
        if (piece->scaleX() > 0) {
            ++left;
            EXPECT_FALSE(inWindow(piece.get()));
        }
    EXPECT_EQ(left, c.rubbishMade - c.rubbishToClear);
}

TEST_P(RoomDifferences, FourFloorAndFiveGreenPiecesEndTheTapStagesWhereToolsLandOnThem) {
    const RoomCase& c = GetParam();
    becomeInteractive();
    ASSERT_TRUE(player.binAllRubbish()) << player.problem();
    // The bedroom goes straight from the bin to tool 2; the other three rooms have tool 1's stage
    // to finish first.
    if (c.toolAfterRubbish == 1) {
        ASSERT_TRUE(player.rubWith(1)) << player.problem();
    }
    ASSERT_TRUE(player.rubWith(2)) << player.problem();
    // Slots are counted from 1. The pointers are checked up front because the loops below
    // dereference them.
    for (std::size_t slot = 1; slot <= 4; ++slot) ASSERT_NE(room->floorDust[slot], nullptr);
    for (std::size_t slot = 1; slot <= 5; ++slot) ASSERT_NE(room->greenDust[slot], nullptr);

    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE("floor piece " + std::to_string(slot));
        engine::Sprite* piece = room->floorDust[static_cast<std::size_t>(slot)];
        const Tap tap = tapWith(3, piece, room->floorDustHints, 4);
        // Tool 3 is held with the finger 100 above the target and lands another 50 higher. For a
        // piece at (300, 200) the finger goes to (300, 300) and the tool to (300, 350).
        EXPECT_EQ(tap.landed, (piece->position() + Vec2{0, 150}));
        // Counts down from four to one: picking the tool for slot 1 shows 4 markers, for slot 4
        // just 1, because pieces already tapped get no marker.
        EXPECT_EQ(tap.shownOnPick, 4 - slot + 1) << "one marker for each piece left";
        EXPECT_EQ(tap.shownAfter, 0);
        // Holds because tapWith() lets 2.1 s pass after the tap, enough for the piece to shrink
        // away.
        EXPECT_EQ(piece->scaleX(), 0);
        EXPECT_EQ(room->floorDustCount, slot);
        // Tool 4 must stay away through the first three taps and be there after the fourth.
        EXPECT_EQ(inWindow(tool(4)), slot == 4);
    }
    EXPECT_FALSE(inWindow(tool(3)));
    EXPECT_EQ(tool(4)->position(), room->PanelItemPos[4]);
    ASSERT_TRUE(player.rubWith(4)) << player.problem();

    // Holding tool 5 shows all five green markers; letting go hides every one of them.
    pickTool(5);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(room->greenDustHints[static_cast<std::size_t>(slot)]->opacity(), 255);
    game.touchUp(at(tool(5)));  // a touch that never moved: nothing tapped
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(room->greenDustHints[static_cast<std::size_t>(slot)]->opacity(), 0);
    game.advance(0.3);

    for (int slot = 1; slot <= 5; ++slot) {
        SCOPED_TRACE("green piece " + std::to_string(slot));
        engine::Sprite* piece = room->greenDust[static_cast<std::size_t>(slot)];
        const Tap tap = tapWith(5, piece, room->greenDustHints, 5);
        // Tool 5 has no such lift: with the finger 100 below the piece, the tool lands exactly on
        // it.
        EXPECT_EQ(tap.landed, piece->position());
        EXPECT_EQ(tap.shownOnPick, 5 - slot + 1) << "one marker for each piece left";
        EXPECT_EQ(tap.shownAfter, 0);
        EXPECT_EQ(room->greenDustCount, slot);
        // The next button has no running action until the fifth green piece is gone, which is how
        // the end of the room shows.
        EXPECT_EQ(room->nextButton->numberOfRunningActions() > 0, slot == 5);
    }
    EXPECT_FALSE(inWindow(tool(5)));
}

TEST_P(RoomDifferences, TouchEndsWriteTheRoomsLineFromIndexOne) {
    const RoomCase& c = GetParam();
    becomeInteractive();
    const Vec2 p = roomPoint({600, 600});
    game.tap(p);
    game.frame();
    game.tap(p);
    // The log gives the point in the room's own space, so the window point that was tapped is
    // converted back through the room's scale. The index starts at 1 here, while the level
    // selection starts at 0.
    const Vec2 inRoom = room->convertToNodeSpace(p);
    const bool binFormat = c.touchEndedFormat == kBinLine;
    const auto lines = game.logLinesMatching(binFormat ? "DustBinItemPos[" : "pos[");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], line(c.touchEndedFormat, 1, inRoom));
    EXPECT_EQ(lines[1], line(c.touchEndedFormat, 2, inRoom));
    EXPECT_TRUE(game.logLinesMatching(binFormat ? "pos[" : "DustBinItemPos[").empty());
}

TEST_P(RoomDifferences, TheBinsMouthMovesLeftWithThePanel) {
    becomeInteractive();
    engine::Sprite* piece = room->dustbinItems[0].get();
    game.touchDown(at(piece));
    ASSERT_EQ(room->selectedItem, 0);
    // Dropping on the narrow layout's spot must not count. The mouth has gone left by 130, to x =
    // 86 - 130 = -44, and the second move, still in the same touch, bins the piece there.
    game.touchMove(roomPoint({86, 74}));  // the piece rides onto where the mouth is without the wide layout
    EXPECT_EQ(room->ItemCount, 0);
    game.touchMove(roomPoint({86 - 130, 74}));
    EXPECT_EQ(room->ItemCount, 1);
}

TEST_P(RoomDifferences, TheWideLayoutMovesOnlyThePanelAndTheButtons) {
    const RoomCase& c = GetParam();
    // The flag is read while a room is being built, so it has to be set before each build. Both
    // rooms can then be compared side by side.
    isIphone5 = false;
    auto narrow = c.build();
    isIphone5 = true;
    auto wide = c.build();
    ASSERT_TRUE(narrow && wide);
    EXPECT_EQ(narrow->xOffset, 0);
    EXPECT_EQ(wide->xOffset, 130);
    EXPECT_EQ(wide->scaleX(), 0.8f);

    for (std::size_t i = 0; i < narrow->dustbinItems.size(); ++i) {
        EXPECT_EQ(wide->DustBinItemPos[i], narrow->DustBinItemPos[i]) << "rubbish " << i;
        EXPECT_EQ(wide->dustbinItems[i]->position(), narrow->dustbinItems[i]->position()) << "rubbish " << i;
    }
    // Colour pieces are indexed from 0, unlike the slots below. The bedroom has its five as well,
    // although tool 1 is not used there.
    ASSERT_EQ(wide->colourDust.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(wide->colourDust[i]->position(), narrow->colourDust[i]->position());
    for (std::size_t i = 1; i <= 5; ++i) {
        ASSERT_TRUE(wide->wallDust[i] && wide->whiteDust[i] && wide->greenDust[i]) << "slot " << i;
        EXPECT_EQ(wide->wallDust[i]->position(), narrow->wallDust[i]->position()) << "wall " << i;
        EXPECT_EQ(wide->whiteDust[i]->position(), narrow->whiteDust[i]->position()) << "white " << i;
        EXPECT_EQ(wide->greenDust[i]->position(), narrow->greenDust[i]->position()) << "green " << i;
    }
    for (std::size_t i = 1; i <= 4; ++i) {
        ASSERT_NE(wide->floorDust[i], nullptr) << "floor " << i;
        EXPECT_EQ(wide->floorDust[i]->position(), narrow->floorDust[i]->position()) << "floor " << i;
    }

    for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_EQ(wide->PanelItemPos[i], (narrow->PanelItemPos[i] - Vec2{130, 0}));
    // Starts at 0 to take in the bin, which the loop over PanelItemPos leaves out.
    for (std::size_t i = 0; i <= 5; ++i)
        EXPECT_EQ(wide->panelItems[i]->position(), (narrow->panelItems[i]->position() - Vec2{130, 0}))
            << "panel " << i;
    EXPECT_EQ(wide->menuButton->position(), (narrow->menuButton->position() - Vec2{130, 0}));
    // The next button moves right, against the panel's direction, so the controls spread apart
    // towards both edges.
    EXPECT_EQ(wide->nextButton->position(), (narrow->nextButton->position() + Vec2{c.nextButtonShift, 0}));
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomDifferences, ::testing::ValuesIn(kRooms),
                         [](const auto& info) { return caseName(info.param); });

// ---------------------------------------------------------------- adverts

namespace {
enum class Exit { MenuButton, BackKey };

class RoomAdverts : public RoomFixture, public ::testing::TestWithParam<std::tuple<RoomCase, Exit>> {
protected:
    RoomAdverts() : RoomFixture(std::get<0>(GetParam()).scene) {}
};
}  // namespace

// The count is checked twice: right after the exit, which shows that the request comes with the
// press, and again on the level screen, which shows that the change of screen adds no second one.
TEST_P(RoomAdverts, LeavingForTheLevelScreenAsksForAnAdvertExceptAtTheFoodTable) {
    const RoomCase& c = std::get<0>(GetParam());
    becomeInteractive();
    if (std::get<1>(GetParam()) == Exit::MenuButton)
        game.tap(at(room->menuButton));
    else
        game.back();
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), c.adverts ? 1 : 0);
    game.advance(1.6);
    EXPECT_NE(game.screenAs<LevelScreen>(), nullptr);
    EXPECT_EQ(game.host().count("ShowFullScreenAd"), c.adverts ? 1 : 0);
}

// Four rooms times two exits give eight tests, with names such as KitchenBackKey.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomAdverts,
                         ::testing::Combine(::testing::ValuesIn(kRooms),
                                            ::testing::Values(Exit::MenuButton, Exit::BackKey)),
                         [](const auto& info) {
                             return caseName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Exit::MenuButton ? "MenuButton" : "BackKey");
                         });
