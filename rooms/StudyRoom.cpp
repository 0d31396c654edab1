#include "rooms/StudyRoom.h"

std::shared_ptr<engine::Scene> StudyRoom::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer, 0);
    return scene;
}

std::shared_ptr<StudyRoom> StudyRoom::create() {
    auto layer = std::make_shared<StudyRoom>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool StudyRoom::init() { return engine::Layer::init(); }
