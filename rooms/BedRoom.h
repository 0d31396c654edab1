#pragma once
// The bedroom, room 2: thirteen pieces of rubbish, then tool 2 straight away (its colour dust
// lies beneath the background and is never cleaned); its next button opens the food table.
#include <memory>

#include "rooms/Room.h"

class BedRoom : public Room {
public:
    BedRoom();
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<BedRoom> create();
    static const RoomCatalogue& contents();
};
