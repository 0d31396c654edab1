#pragma once
// The rooms in the order their next buttons lead through them, from the bathroom's card on
// the level selection to the study room, whose menu button leads back there.
#include <vector>

namespace engine {
class Node;
}

namespace headless {

struct ChainRoom {
    const char* name;  // the room's class
    const char* slug;  // in screenshot names
    bool (*isShowing)(const engine::Node* screen);
};

const std::vector<ChainRoom>& roomChain();
// The chain's room that `screen` is, or null.
const ChainRoom* chainRoomOf(const engine::Node* screen);

}  // namespace headless
