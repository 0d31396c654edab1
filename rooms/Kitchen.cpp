#include "rooms/Kitchen.h"

std::shared_ptr<engine::Scene> Kitchen::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer, 0);
    return scene;
}

std::shared_ptr<Kitchen> Kitchen::create() {
    auto layer = std::make_shared<Kitchen>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Kitchen::init() { return engine::Layer::init(); }
