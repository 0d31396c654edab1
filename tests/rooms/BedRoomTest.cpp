// The bedroom's own rule: its colour dust lies beneath the background, never played.
#include <gtest/gtest.h>

#include <string>

#include "rooms/BedRoom.h"
#include "tests/rooms/RoomFixture.h"

using engine::Vec2;
using harness::GameHarness;
using rooms_test::RoomFixture;

namespace {
// Plays the bedroom to completion through the fixture's player, then checks that the colour dust
// is still opaque and tool 1 still outside the window.
class BedRoomTest : public RoomFixture, public ::testing::Test {
protected:
    BedRoomTest() : RoomFixture(&BedRoom::createScene) {}
};
}  // namespace

TEST_F(BedRoomTest, ColourDustLiesBeneathTheBackgroundAndIsNeverPlayed) {
    for (auto& piece : room->colourDust) EXPECT_LT(piece->localZOrder(), room->background->localZOrder());
    // Worked out before play starts, 1000 units left of the panel slot: a slot at x = 300 gives
    // -700.
    const Vec2 parked = room->PanelItemPos[1] - Vec2{1000, 0};
    ASSERT_TRUE(player.playToCompletion()) << player.problem();
    // The room has finished by now, so completing it took no rubbed dust.
    EXPECT_EQ(room->colourDustCount, 0);
    for (auto& piece : room->colourDust) EXPECT_EQ(piece->opacity(), 255);
    for (auto& marker : room->colourDustHints) EXPECT_EQ(marker->opacity(), 0);
    EXPECT_EQ(tool(1)->position(), parked);
    EXPECT_FALSE(inWindow(tool(1)));
}
