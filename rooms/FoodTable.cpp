/*
 * Describes the food table room to the shared Room code through a catalogue built once, on first
 * use, and passed on by the constructor. Unlike a room that is data alone, it also overrides
 * nothing but the handling of its scenery: keepScenery files the prop sprites it is given into
 * named fields, matching them by position. The scenery list and those fields must therefore stay
 * in the same order.
 */
#include "rooms/FoodTable.h"

#include <iterator>

#include "rooms/Kitchen.h"
#include "rooms/SharedPictures.h"

const RoomCatalogue& FoodTable::contents() {
    static const RoomCatalogue c = [] {
        RoomCatalogue r;
        r.levelNumber = 3;
        r.background = "K_bg.png";
        // In the order they are drawn, which is also the order of the four prop fields.
        r.scenery = {{"K_back.png", {373, 452}},
                     {"K_fridge.png", {817, 502}},
                     {"K_chair.png", {526, 311}},
                     {"K_table.png", {512, 231}}};
        r.rubbish.pictures = pictures::kitchenRubbish();
        r.rubbish.places = {{189, 129}, {149, 329}, {254, 75},  {253, 337}, {322, 519}, {475, 65},
                            {356, 335}, {966, 326}, {786, 68},  {426, 537}, {418, 334}, {491, 381},
                            {567, 327}, {646, 314}, {752, 331}, {828, 330}, {634, 110}, {780, 660}};
        // Matches the eighteen places above, three rows of six; change both together.
        r.rubbishToClear = 18;
        r.colourDust.pictures = pictures::colourDust();
        r.colourDust.places = {{58, 320}, {106, 517}, {502, 309}, {320, 136}, {681, 236}};
        r.wallDust.pictures = pictures::wallDust();
        r.wallDust.places = {{508, 356}, {383, 46}, {872, 73}, {970, 172}, {297, 327}};
        r.whiteDust.pictures = pictures::whiteDust();
        r.whiteDust.places = {{158, 705}, {822, 605}, {408, 416}, {128, 424}, {667, 446}};
        r.floorDust.pictures = pictures::bedFloorDust();
        r.floorDust.places = {{645, 40}, {903, 322}, {954, 70}, {214, 68}};
        r.greenDust.pictures = pictures::bedGreenDust();
        r.greenDust.places = {{351, 705}, {29, 541}, {962, 706}, {119, 439}, {653, 549}};
        r.tool5LandingY = 0;
        r.fullScreenAds = false;
        r.nextScene = &Kitchen::createScene;
        r.touchEndedLine = "DustBinItemPos[%d]=Vec2(%0.2f,%0.2f);";
        r.firstPosIndex = 1;
        return r;
    }();
    return c;
}

FoodTable::FoodTable() : Room(contents()) {}

std::shared_ptr<engine::Scene> FoodTable::createScene() { return sceneOf<FoodTable>(); }
std::shared_ptr<FoodTable> FoodTable::create() { return make<FoodTable>(); }

// The array holds the addresses of the fields, so writing through it sets the members themselves.
// The loop stops at the shorter side: with three props tableProp keeps its old value, and a fifth
// prop would be ignored. Only pointers are copied, so the sprites must be kept alive elsewhere.
void FoodTable::keepScenery(const std::vector<engine::Sprite*>& props) {
    engine::Sprite** fields[] = {&backProp, &fridgeProp, &chairProp, &tableProp};
    for (std::size_t i = 0; i < props.size() && i < std::size(fields); ++i) *fields[i] = props[i];
}
