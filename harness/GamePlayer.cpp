/*
 * Chooses the player for the screen on show, runs it to its end and then checks the room itself.
 * An empty string means success; otherwise the text says what stopped the run.
 */
#include "harness/GamePlayer.h"

#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "harness/ZoomPlayer.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/Room.h"

namespace harness {

void tapCentreOf(Playable& game, const engine::Node* node) {
    const engine::Vec2 at = GameHarness::screenCentre(node);
    game.touchDown(at);
    game.frame();
    game.touchUp(at);
}

std::string cleanRoom(Playable& game) {
    if (game.screenAs<Bathroom_Zoom>()) {
        ZoomPlayer player(game);
        if (!player.playToCompletion()) return "close-up: " + player.problem();
    } else {
        RoomPlayer player(game);
        if (!player.playToCompletion()) return player.problem();
    }
    // The room's own sign, not the player's word: its completion brings the next button up.
    const Room* room = game.screenAs<Room>();
    // Looked up again because many frames have run since the first look, and a fade or another
    // screen gives null here.
    if (!room) return "the room left the screen before it was completed";
    if (!(room->nextButton->scaleX() > 0))
        return "the player is done but the room's next button never came up";
    return {};
}

}  // namespace harness
