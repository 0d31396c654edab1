#pragma once
// The whole game from launch, played the way a child plays it and the whole-game test plays
// it: the main screen's play button, the bathroom's card on the level selection, every room of
// the chain cleaned by the child-like players and left through its next button, and from the
// study room back to the level selection through its menu button. It pictures the main
// screen, the level selection, each room's completion and the return; Moments pictures the
// rest. A room that cannot be completed ends the tour there, as its next button never comes.
#include <cstdint>
#include <string>
#include <vector>

#include "harness/Playable.h"
#include "tools/headless/Camera.h"

namespace headless {

struct RoomOutcome {
    std::string room;  // its class name
    bool reached = false;
    bool completed = false;
    std::string problem;       // why it was not completed (the player's words)
    std::uint64_t frames = 0;  // from its arrival to its completion
};

struct TourOutcome {
    std::vector<RoomOutcome> rooms;  // every room of the chain, in order
    std::string problem;             // what went wrong outside the rooms; empty when nothing
    std::uint64_t frames = 0;        // the whole tour
    bool allComplete() const;
};

TourOutcome playWholeGame(harness::Playable& game, Camera& camera);

}  // namespace headless
