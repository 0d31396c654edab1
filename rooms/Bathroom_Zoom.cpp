#include "rooms/Bathroom_Zoom.h"

std::shared_ptr<engine::Scene> Bathroom_Zoom::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer, 0);
    return scene;
}

std::shared_ptr<Bathroom_Zoom> Bathroom_Zoom::create() {
    auto layer = std::make_shared<Bathroom_Zoom>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Bathroom_Zoom::init() { return engine::Layer::init(); }
