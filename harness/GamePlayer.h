#pragma once
// The steps of a child's way through the whole game, shared by the whole-game test and the
// headless player: how long the menus and buttons take, a tap in the middle of what is drawn,
// and cleaning whichever room is on show.
#include <string>

#include "engine/scene/Node.h"
#include "harness/Playable.h"

namespace harness {

constexpr double kListensAfter = 2.0;              // every screen ignores input this long
constexpr double kCardSprings = 1.0;               // a level card springs into view
constexpr double kMenuWaitAndFade = 0.5 + 1.0;     // a menu tap waits, then fades
constexpr double kButtonPressAndFade = 0.4 + 1.0;  // a room button presses, then fades
constexpr double kSpare = 0.1;

// Down and up in the middle of where `node` is drawn, a frame apart.
void tapCentreOf(Playable& game, const engine::Node* node);

// Cleans the room on show; empty when it is complete (its next button came up), else what
// stopped the player.
std::string cleanRoom(Playable& game);

}  // namespace harness
