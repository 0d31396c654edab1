#include "rooms/BedRoom.h"

#include "rooms/FoodTable.h"

const RoomCatalogue& BedRoom::contents() {
    static const RoomCatalogue c = [] {
        RoomCatalogue r;
        r.levelNumber = 2;
        r.background = "B_bg.png";
        r.rubbish.pictures = {"Bed_DustBinItem1.png",  "Bed_DustBinItem2.png",  "Bed_DustBinItem3.png",
                              "Bed_DustBinItem4.png",  "Bed_DustBinItem5.png",  "Bed_DustBinItem6.png",
                              "Bed_DustBinItem7.png",  "Bed_DustBinItem8.png",  "Bed_DustBinItem9.png",
                              "Bed_DustBinItem10.png", "Bed_DustBinItem11.png", "Bed_DustBinItem12.png",
                              "Bed_DustBinItem13.png"};
        r.rubbish.places = {{120, 263}, {196, 201}, {342, 298}, {380, 377}, {434, 311}, {675, 63}, {550, 331},
                            {836, 217}, {643, 311}, {648, 387}, {924, 213}, {494, 59},  {308, 68}};
        r.rubbishToClear = 13;
        // Built like every room's colour dust, but beneath the background and never in play.
        r.colourDust.pictures = {"B_ColorToolDust1.png", "B_ColorToolDust1.png", "B_ColorToolDust1.png",
                                 "B_ColorToolDust2.png", "B_ColorToolDust2.png"};
        r.colourDust.places = {{323, 525}, {232, 367}, {349, 374}, {285, 530}, {907, 458}};
        r.colourDust.z = -8;
        r.colourStage = false;
        r.wallDust.pictures = {"BedWallDust2.png", "BedWallDust2.png", "BedWallDust2.png", "BedWallDust2.png",
                               "BedWallDust1.png"};
        r.wallDust.places = {{112, 177}, {341, 35}, {872, 36}, {904, 210}, {852, 520}};
        r.whiteDust.pictures = std::vector<std::string>(5, "BedWhiteDust1.png");
        r.whiteDust.places = {{1, 621}, {221, 334}, {948, 724}, {830, 637}, {879, 334}};
        r.floorDust.pictures = {"BedDust1.png", "BedDust2.png", "BedDust3.png", "BedDust4.png"};
        r.floorDust.places = {{604, 31}, {718, 298}, {933, 112}, {839, 260}};
        r.greenDust.pictures = {"Bed_GreenDust1.png", "Bed_GreenDust2.png", "Bed_GreenDust3.png",
                                "Bed_GreenDust4.png", "Bed_GreenDust5.png"};
        r.greenDust.places = {{543, 654}, {82, 620}, {962, 706}, {119, 439}, {653, 549}};
        r.tool5LandingY = 0;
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
