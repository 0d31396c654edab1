// The kitchen's own rule: its blue smudges are colour dust like the other rooms'.
#include <gtest/gtest.h>

#include <string>

#include "rooms/Kitchen.h"
#include "tests/rooms/RoomFixture.h"

using engine::Vec2;
using harness::GameHarness;
using rooms_test::RoomFixture;

namespace {
// Checks which pictures the kitchen's colour dust and bin rubbish carry, then bins the rubbish,
// rubs with tool 1 and expects tool 2 in its panel slot.
class KitchenTest : public RoomFixture, public ::testing::Test {
protected:
    KitchenTest() : RoomFixture(&Kitchen::createScene) {}
};
}  // namespace

TEST_F(KitchenTest, TheBlueSmudgesAreColourDustLikeTheOthers) {
    const char* expected[] = {"K1_BlueColorTool.png", "K1_BlueColorTool.png", "B_ColorToolDust1.png",
                              "B_ColorToolDust2.png", "K1_BlueColorTool.png"};
    // Any other size ends the test here, because the loop below indexes 0 to 4.
    ASSERT_EQ(room->colourDust.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(room->colourDust[i]->picture(), expected[i]);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(room->dustbinItems[i]->picture(), "K_DustBinDust" + std::to_string(i + 1) + ".png");
    // Numbering restarts for the second set: i = 5 gives Bed_DustBinItem1.png and i = 17 gives
    // Bed_DustBinItem13.png.
    for (std::size_t i = 5; i < 18; ++i)
        EXPECT_EQ(room->dustbinItems[i]->picture(), "Bed_DustBinItem" + std::to_string(i - 4) + ".png");

    becomeInteractive();
    ASSERT_TRUE(player.binAllRubbish()) << player.problem();
    ASSERT_TRUE(player.rubWith(1)) << player.problem();
    // All five pieces must count, the three blue ones included.
    EXPECT_EQ(room->colourDustCount, 5);
    game.advance(1.5);
    EXPECT_EQ(tool(2)->position(), room->PanelItemPos[2]);
}
