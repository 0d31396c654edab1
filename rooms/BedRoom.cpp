/*
 * Describes the bedroom to the shared Room code through one catalogue, which the constructor
 * passes on. The catalogue is filled in once, on first use, and then handed out by reference. Some
 * picture sets come from the shared lists, while the places are the room's own.
 */
#include "rooms/BedRoom.h"

#include "rooms/FoodTable.h"
#include "rooms/SharedPictures.h"

const RoomCatalogue& BedRoom::contents() {
    static const RoomCatalogue c = [] {
        RoomCatalogue r;
        r.levelNumber = 2;
        r.background = "B_bg.png";
        r.rubbish.pictures = pictures::bedRubbish();
        r.rubbish.places = {{120, 263}, {196, 201}, {342, 298}, {380, 377}, {434, 311}, {675, 63}, {550, 331},
                            {836, 217}, {643, 311}, {648, 387}, {924, 213}, {494, 59},  {308, 68}};
        // One for each of the thirteen places listed above, so adding or removing a place means
        // changing this too.
        r.rubbishToClear = 13;
        // Built like every room's colour dust, but beneath the background and never in play.
        r.colourDust.pictures = pictures::colourDust();
        r.colourDust.places = {{323, 525}, {232, 367}, {349, 374}, {285, 530}, {907, 458}};
        r.colourDust.z = -8;
        // Goes together with the depth of -8: dust hidden under the background could not be seen
        // by a player asked to clean it.
        r.colourStage = false;
        r.wallDust.pictures = pictures::wallDust();
        r.wallDust.places = {{112, 177}, {341, 35}, {872, 36}, {904, 210}, {852, 520}};
        r.whiteDust.pictures = pictures::whiteDust();
        r.whiteDust.places = {{1, 621}, {221, 334}, {948, 724}, {830, 637}, {879, 334}};
        r.floorDust.pictures = pictures::bedFloorDust();
        r.floorDust.places = {{604, 31}, {718, 298}, {933, 112}, {839, 260}};
        r.greenDust.pictures = pictures::bedGreenDust();
        r.greenDust.places = {{543, 654}, {82, 620}, {962, 706}, {119, 439}, {653, 549}};
        r.tool5LandingY = 0;
        // Holds the function's address without calling it, so no food table scene is created while
        // this catalogue is filled in.
        r.nextScene = &FoodTable::createScene;
        r.touchEndedLine = "pos[%d]=Vec2(%0.2f,%0.2f);";
        r.firstPosIndex = 1;
        return r;
    }();
    return c;
}

BedRoom::BedRoom() : Room(contents()) {}

std::shared_ptr<engine::Scene> BedRoom::createScene() { return sceneOf<BedRoom>(); }
std::shared_ptr<BedRoom> BedRoom::create() { return make<BedRoom>(); }
