#pragma once
// The study room, room 5 and the last of the chain: eighteen pieces of rubbish of which one lies
// out of every window (seventeen end the stage), and a next button parked out of sight.
#include <memory>

#include "rooms/Room.h"

class StudyRoom : public Room {
public:
    StudyRoom();
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<StudyRoom> create();
    static const RoomCatalogue& contents();
};
