#include "rooms/FoodTable.h"

std::shared_ptr<engine::Scene> FoodTable::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer, 0);
    return scene;
}

std::shared_ptr<FoodTable> FoodTable::create() {
    auto layer = std::make_shared<FoodTable>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool FoodTable::init() { return engine::Layer::init(); }
