#pragma once
// The bathroom, room 1: two pieces of rubbish and all five kinds of dirt; its next button
// opens the bathroom close-up.
#include <memory>

#include "rooms/Room.h"

class Bathroom : public Room {
public:
    Bathroom();
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Bathroom> create();
    static const RoomCatalogue& contents();
};
