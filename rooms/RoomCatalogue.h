#pragma once
// What a cleaning room holds, as data: pictures, positions, z-orders, counts, which tool comes
// after the rubbish, where tool 5 lands, whether the buttons ask for adverts, where the next
// button leads and how the touch-ended line is written. The rules that use it live in Room.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Scene;
}

// A position in the 1024 x 768 design space; `edge` -1 moves it left by xOffset in the wide
// layout (pieces near the left edge), +1 moves it right (near the right edge).
struct Place {
    float x = 0, y = 0;
    int edge = 0;
};

// One kind of dirt: a picture and a place per piece, in index order.
struct DirtKind {
    std::vector<std::string> pictures;
    std::vector<Place> places;
    int z = 2;
    int markerZ = 10;
    std::size_t count() const { return pictures.size(); }
};

struct Prop {
    std::string picture;
    Place place;
};

struct RoomCatalogue {
    int levelNumber = 0;  // written to whichLevel when the room is built
    std::string background;
    std::vector<Prop> scenery;  // drawn over the background, in order, at z 0

    DirtKind rubbish{{}, {}, 8, 8};
    std::size_t rubbishToClear = 0;  // pieces in the bin that end the rubbish stage

    DirtKind colourDust{{}, {}, 8, 8};
    bool colourStage = true;  // false: tool 1 never enters, tool 2 follows the rubbish
    DirtKind wallDust;
    DirtKind whiteDust;
    DirtKind floorDust;
    DirtKind greenDust{{}, {}, 2, 2};

    float tool5LandingY = -150;  // where tool 5 sits over a tapped piece, relative to it
    bool fullScreenAds = true;
    std::shared_ptr<engine::Scene> (*nextScene)() = nullptr;
    bool parkNextButton = false;  // the last room hides its next button out of reach
    const char* touchEndedLine = "pos[%d]=Vec2(%0.2f,%0.2f);";
    int firstPosIndex = 0;
};
