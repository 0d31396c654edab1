#include "rooms/Bathroom.h"

std::shared_ptr<engine::Scene> Bathroom::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer, 0);
    return scene;
}

std::shared_ptr<Bathroom> Bathroom::create() {
    auto layer = std::make_shared<Bathroom>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Bathroom::init() { return engine::Layer::init(); }
