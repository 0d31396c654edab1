/*
 * Supplies the bathroom as data: the constructor passes one catalogue of pictures, positions and
 * settings to Room, and no play logic is added here. The next screen is given as a function
 * pointer, so filling in the catalogue does not build that screen.
 */
#include "rooms/Bathroom.h"

#include "rooms/Bathroom_Zoom.h"
#include "rooms/SharedPictures.h"

const RoomCatalogue& Bathroom::contents() {
    // Built on the first call and shared by every later one, so the returned reference stays valid
    // for the life of the object that keeps it.
    static const RoomCatalogue c = [] {
        RoomCatalogue r;
        r.levelNumber = 1;
        r.background = "Bathroombg.png";
        r.rubbish.pictures = {"B_DustBinItem1.png", "B_DustBinItem2.png"};
        r.rubbish.places = {{320, 304}, {794, 267}};
        // Equals the number of rubbish places above; keep the two in step.
        r.rubbishToClear = 2;
        r.colourDust.pictures = pictures::colourDust();
        r.colourDust.places = {{323, 525}, {232, 367}, {349, 374}, {285, 530}, {907, 458}};
        r.wallDust.pictures = pictures::wallDust();
        r.wallDust.places = {{458, 564}, {719, 597}, {686, 428}, {214, 642}, {811, 704}};
        r.whiteDust.pictures = pictures::whiteDust();
        r.whiteDust.places = {{224, 636}, {301, 568}, {933, 614}, {984, 477}, {802, 704}};
        r.floorDust.pictures = {"BedFloorDust1.png", "BedFloorDust2.png", "BedFloorDust3.png"};
        r.floorDust.places = {{862, 99}, {735, 262}, {173, 127}};
        r.greenDust.pictures = {"B_GreenDust1.png", "B_GreenDust2.png", "B_GreenDust2.png"};
        r.greenDust.places = {{236, 249, -1}, {138, 549, -1}, {931, 632, +1}};
        r.tool5LandingY = -150;
        r.nextScene = &Bathroom_Zoom::createScene;
        r.touchEndedLine = "pos[%d]=Vec2(%0.2f,%0.2f);";
        r.firstPosIndex = 0;
        return r;
    }();
    return c;
}

Bathroom::Bathroom() : Room(contents()) {}

std::shared_ptr<engine::Scene> Bathroom::createScene() { return sceneOf<Bathroom>(); }
std::shared_ptr<Bathroom> Bathroom::create() { return make<Bathroom>(); }
