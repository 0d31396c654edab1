#include "rooms/BedRoom.h"

std::shared_ptr<engine::Scene> BedRoom::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer, 0);
    return scene;
}

std::shared_ptr<BedRoom> BedRoom::create() {
    auto layer = std::make_shared<BedRoom>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool BedRoom::init() { return engine::Layer::init(); }
