#pragma once
// The kitchen, room 4: eighteen pieces of rubbish and all five kinds of dirt, three of its colour
// dust pieces blue smudges; its next button opens the study room.
#include <memory>

#include "rooms/Room.h"

class Kitchen : public Room {
public:
    Kitchen();
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Kitchen> create();
    static const RoomCatalogue& contents();
};
