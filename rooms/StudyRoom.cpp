#include "rooms/StudyRoom.h"

#include "rooms/FoodTable.h"
#include "screens/LevelScreen.h"

const RoomCatalogue& StudyRoom::contents() {
    // The study room holds the food table's pictures and dirt where the food table has it; what
    // differs is its background, where the rubbish and the colour dust lie, and its buttons.
    static const RoomCatalogue c = [] {
        RoomCatalogue r = FoodTable::contents();
        r.levelNumber = 5;
        r.background = "S_bg.png";
        r.scenery.clear();
        // Element 3 is made like the rest but lies outside every window, so only 17 can be binned.
        r.rubbish.places = {{189, 129}, {149, 329}, {254, 75},  {100000, 100000}, {322, 219}, {475, 65},
                            {356, 335}, {966, 326}, {786, 68},  {526, 337},       {418, 334}, {491, 181},
                            {567, 227}, {646, 114}, {752, 231}, {828, 330},       {634, 110}, {780, 660}};
        r.rubbishToClear = 17;
        r.colourDust.places = {{58, 320}, {106, 517}, {502, 309}, {849, 501}, {738, 385}};
        r.fullScreenAds = true;
        // The button is parked out of reach, so where it would lead is never used.
        r.parkNextButton = true;
        r.nextScene = &LevelScreen::createScene;
        return r;
    }();
    return c;
}

StudyRoom::StudyRoom() : Room(contents()) {}

std::shared_ptr<engine::Scene> StudyRoom::createScene() { return sceneOf<StudyRoom>(); }
std::shared_ptr<StudyRoom> StudyRoom::create() { return make<StudyRoom>(); }
