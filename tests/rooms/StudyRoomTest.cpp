// The study room's own rule: the piece parked off the screen cannot be picked by any touch.
#include <gtest/gtest.h>

#include <string>

#include "rooms/StudyRoom.h"
#include "tests/rooms/RoomFixture.h"

using engine::Vec2;
using harness::GameHarness;
using rooms_test::RoomFixture;

namespace {
class StudyRoomTest : public RoomFixture, public ::testing::Test {
protected:
    StudyRoomTest() : RoomFixture(&StudyRoom::createScene) {}
};
}  // namespace

TEST_F(StudyRoomTest, NoTouchAnywhereInTheWindowPicksTheOffScreenPiece) {
    becomeInteractive();
    const engine::Size win = game.controller().winSize();
    const engine::Rect menu = GameHarness::screenBox(room->menuButton);
    int picked = 0;
    for (float y = 0; y <= win.height; y += 8) {
        for (float x = 0; x <= win.width; x += 8) {
            if (menu.containsPoint({x, y})) continue;  // it would leave the room
            game.touchDown({x, y});
            EXPECT_NE(room->selectedItem, 3) << "at " << x << ", " << y;
            picked += room->selectedItem != -1;
            game.touchUp({x, y});
        }
        game.advance(0.25);  // released pieces settle home
    }
    EXPECT_GT(picked, 0);  // the sweep does reach the other pieces
    EXPECT_EQ(room->dustbinItems[3]->position(), (Vec2{100000, 100000}));
    EXPECT_GT(room->dustbinItems[3]->scaleX(), 0);
}
