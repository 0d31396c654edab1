#include "rooms/StudyRoom.h"
#include "rooms/SharedPictures.h"

#include "screens/LevelScreen.h"

const RoomCatalogue& StudyRoom::contents() {
    static const RoomCatalogue c = [] {
        RoomCatalogue r;
        r.levelNumber = 5;
        r.background = "S_bg.png";
        r.rubbish.pictures = pictures::kitchenRubbish();
        // Element 3 is made like the rest but lies outside every window, so only 17 can be binned.
        r.rubbish.places = {{189, 129}, {149, 329}, {254, 75},  {100000, 100000}, {322, 219}, {475, 65},
                            {356, 335}, {966, 326}, {786, 68},  {526, 337},       {418, 334}, {491, 181},
                            {567, 227}, {646, 114}, {752, 231}, {828, 330},       {634, 110}, {780, 660}};
        r.rubbishToClear = 17;
        r.colourDust.pictures = pictures::colourDust();
        r.colourDust.places = {{58, 320}, {106, 517}, {502, 309}, {849, 501}, {738, 385}};
        r.wallDust.pictures = pictures::wallDust();
        r.wallDust.places = {{508, 356}, {383, 46}, {872, 73}, {970, 172}, {297, 327}};
        r.whiteDust.pictures = pictures::whiteDust();
        r.whiteDust.places = {{158, 705}, {822, 605}, {408, 416}, {128, 424}, {667, 446}};
        r.floorDust.pictures = pictures::bedFloorDust();
        r.floorDust.places = {{645, 40}, {903, 322}, {954, 70}, {214, 68}};
        r.greenDust.pictures = pictures::bedGreenDust();
        r.greenDust.places = {{351, 705}, {29, 541}, {962, 706}, {119, 439}, {653, 549}};
        r.tool5LandingY = 0;
        // The button is parked out of reach, so where it would lead is never used.
        r.parkNextButton = true;
        r.nextScene = &LevelScreen::createScene;
        r.touchEndedLine = "DustBinItemPos[%d]=Vec2(%0.2f,%0.2f);";
        r.firstPosIndex = 1;
        return r;
    }();
    return c;
}

StudyRoom::StudyRoom() : Room(contents()) {}

std::shared_ptr<engine::Scene> StudyRoom::createScene() { return sceneOf<StudyRoom>(); }
std::shared_ptr<StudyRoom> StudyRoom::create() { return make<StudyRoom>(); }
