/*
 * Tells which room of the chain a screen is, by trying each entry's type test in chain order.
 */
#include "tools/headless/RoomChain.h"

#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"

namespace headless {
namespace {
template <class T>
bool is(const engine::Node* screen) {
    // A null screen is no room: dynamic_cast of null gives null.
    return dynamic_cast<const T*>(screen) != nullptr;
}
}  // namespace

const std::vector<ChainRoom>& roomChain() {
    // Built once on first use and not changed afterwards, so pointers from chainRoomOf stay valid.
    static const std::vector<ChainRoom> chain{
        {"Bathroom", "bathroom", &is<Bathroom>}, {"Bathroom_Zoom", "bathroom-close-up", &is<Bathroom_Zoom>},
        {"BedRoom", "bedroom", &is<BedRoom>},    {"FoodTable", "food-table", &is<FoodTable>},
        {"Kitchen", "kitchen", &is<Kitchen>},    {"StudyRoom", "study-room", &is<StudyRoom>},
    };
    return chain;
}

const ChainRoom* chainRoomOf(const engine::Node* screen) {
    for (const ChainRoom& room : roomChain())
        if (room.isShowing(screen)) return &room;
    return nullptr;
}

}  // namespace headless
