/*
 * Supplies one room purely as data and leaves all play to the base class. The first call of
 * contents() fills the catalogue and later calls return that same object, which the constructor
 * hands on by reference. The nextScene pointer in it is the link to the room that follows.
 */
#include "rooms/Kitchen.h"

#include "rooms/SharedPictures.h"
#include "rooms/StudyRoom.h"

const RoomCatalogue& Kitchen::contents() {
    // Static because the room keeps only a reference, so the catalogue has to outlive every room
    // built from it.
    static const RoomCatalogue c = [] {
        RoomCatalogue r;
        r.levelNumber = 4;
        r.background = "K1_bg.png";
        r.rubbish.pictures = pictures::kitchenRubbish();
        r.rubbish.places = {{189, 129}, {534, 134}, {450, 154}, {173, 320}, {386, 395}, {843, 167},
                            {756, 234}, {928, 220}, {209, 245}, {332, 192}, {477, 341}, {762, 125},
                            {244, 60},  {467, 60},  {484, 408}, {543, 226}, {646, 189}, {841, 282}};
        // Matches the number of places above, so the last piece ends the stage; a higher number
        // would never be reached.
        r.rubbishToClear = 18;
        r.colourDust.pictures = {"K1_BlueColorTool.png", "K1_BlueColorTool.png", "B_ColorToolDust1.png",
                                 "B_ColorToolDust2.png", "K1_BlueColorTool.png"};
        r.colourDust.places = {{384, 476}, {435, 378}, {192, 479}, {156, 445}, {646, 374}};
        r.wallDust.pictures = pictures::wallDust();
        r.wallDust.places = {{157, 369}, {767, 376}, {661, 709}, {511, 724}, {854, 723}};
        r.whiteDust.pictures = pictures::whiteDust();
        r.whiteDust.places = {{194, 705}, {242, 369}, {944, 545}, {952, 340}, {653, 714}};
        r.floorDust.pictures = pictures::bedFloorDust();
        r.floorDust.places = {{645, 40}, {903, 322}, {954, 70}, {214, 68}};
        r.greenDust.pictures = pictures::bedGreenDust();
        r.greenDust.places = {{351, 705}, {29, 541}, {962, 706}, {119, 439}, {653, 549}};
        // Tool 5 is set down right on the tapped piece: for the one at y 705 it lands at 705,
        // where the default of -150 would give 555.
        r.tool5LandingY = 0;
        r.nextScene = &StudyRoom::createScene;
        r.touchEndedLine = "DustBinItemPos[%d]=Vec2(%0.2f,%0.2f);";
        r.firstPosIndex = 1;
        return r;
    }();
    return c;
}

Kitchen::Kitchen() : Room(contents()) {}

std::shared_ptr<engine::Scene> Kitchen::createScene() { return sceneOf<Kitchen>(); }
std::shared_ptr<Kitchen> Kitchen::create() { return make<Kitchen>(); }
