#pragma once
// The food table, room 3: the kitchen's kinds of rubbish and dirt among four pieces of furniture,
// and no full-screen advert from any button or key; its next button opens the kitchen.
#include <memory>

#include "rooms/Room.h"

class FoodTable : public Room {
public:
    FoodTable();
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<FoodTable> create();
    static const RoomCatalogue& contents();

    // The furniture over the background; nothing reads them after the build.
    engine::Sprite* backProp = nullptr;
    engine::Sprite* fridgeProp = nullptr;
    engine::Sprite* chairProp = nullptr;
    engine::Sprite* tableProp = nullptr;

protected:
    void keepScenery(const std::vector<engine::Sprite*>& props) override;
};
