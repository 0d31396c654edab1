/*
 * Plays the bathroom from a fresh scene to its end through touches in the wide window, then checks
 * the finished room's state.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "rooms/Bathroom.h"

using harness::GameHarness;
using harness::RoomPlayer;

namespace {
void openBathroom(GameHarness& game) {
    game.controller().replaceScene(Bathroom::createScene());
    game.frame();
}
}  // namespace

TEST(BathroomPlay, CompletesByTouchesAloneInTheWideLayout) {
    GameHarness game(GameHarness::Options::in(harness::kWide));
    openBathroom(game);
    RoomPlayer player(game);
    ASSERT_TRUE(player.playToCompletion()) << player.problem();
    // Fetched after the completion assert, so the checks below read a finished room.
    Room* room = player.room();
    EXPECT_EQ(room->greenDustCount, 3);
    EXPECT_GT(room->nextButton->numberOfRunningActions(), 0);
}
