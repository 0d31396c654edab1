#include "tools/headless/Moments.h"

#include <cmath>

#include "harness/Playable.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/Room.h"
#include "tools/headless/RoomChain.h"

namespace headless {

std::vector<Moments::Stage> Moments::stagesOf(const Room& room) {
    const RoomCatalogue& c = room.catalogue();
    std::vector<Stage> stages;
    // A stage that ends when `count` reaches the kind's number of pieces; none for a kind the
    // room does not have.
    auto counted = [&](const char* moment, int Room::*count, std::size_t pieces) {
        if (pieces == 0) return;
        const int target = static_cast<int>(pieces);
        stages.push_back({moment, [count, target](const Room& r) { return r.*count >= target; }});
    };
    if (dynamic_cast<const Bathroom_Zoom*>(&room)) {
        // Spray, jug 1, brush; jug 2's pour ends the room.
        counted("green-dirt-clean", &Room::greenDustCount, c.greenDust.count());
        if (!room.colourDust.empty())
            stages.push_back({"stain-washed", [](const Room& r) { return r.colourDust[0]->opacity() == 0; }});
        counted("wall-dirt-clean", &Room::wallDustCount, c.wallDust.count());
        return stages;
    }
    // Rubbish, tools 1 to 4; tool 5's last tap ends the room.
    counted("rubbish-binned", &Room::ItemCount, c.rubbishToClear);
    if (c.colourStage) counted("colour-dust-clean", &Room::colourDustCount, room.colourDust.size());
    counted("wall-dust-clean", &Room::wallDustCount, c.wallDust.count());
    counted("floor-dust-clean", &Room::floorDustCount, c.floorDust.count());
    counted("white-dust-clean", &Room::whiteDustCount, c.whiteDust.count());
    return stages;
}

void Moments::take(double after, const std::string& moment) {
    due_.push_back({std::lround(after / harness::Playable::kFrameSeconds), moment});
}

void Moments::startWatching(const Room& room) {
    room_ = &room;
    const ChainRoom* known = chainRoomOf(&room);
    slug_ = known ? known->slug : "room";
    stagesLeft_ = stagesOf(room);
    rubbishHalfway_ = false;
    due_.clear();
    take(kBuiltSettles, "built");
}

void Moments::afterFrame(const engine::Node* screen) {
    const auto* room = dynamic_cast<const Room*>(screen);
    if (!room) {
        room_ = nullptr;
        due_.clear();
        return;
    }
    if (room != room_) startWatching(*room);

    const int toClear = static_cast<int>(room->catalogue().rubbishToClear);
    if (!rubbishHalfway_ && room->ItemCount > 0 && room->ItemCount < toClear &&
        2 * room->ItemCount >= toClear) {
        rubbishHalfway_ = true;
        take(kRubbishSettles, "mid-rubbish");
    }
    // In play order: a stage cannot end before the one in front of it.
    while (!stagesLeft_.empty() && stagesLeft_.front().ended(*room)) {
        take(kStageSettles, stagesLeft_.front().moment);
        stagesLeft_.erase(stagesLeft_.begin());
    }

    for (auto it = due_.begin(); it != due_.end();) {
        if (--it->frames > 0) {
            ++it;
            continue;
        }
        camera_.shoot(slug_ + "-" + it->moment);
        it = due_.erase(it);
    }
}

}  // namespace headless
