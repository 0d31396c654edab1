#include "screens/LevelScreen.h"

std::shared_ptr<engine::Scene> LevelScreen::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer, 0);
    return scene;
}

std::shared_ptr<LevelScreen> LevelScreen::create() {
    auto layer = std::make_shared<LevelScreen>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool LevelScreen::init() { return engine::Layer::init(); }
