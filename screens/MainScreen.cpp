#include "screens/MainScreen.h"

std::shared_ptr<engine::Scene> MainScreen::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer, 0);
    return scene;
}

std::shared_ptr<MainScreen> MainScreen::create() {
    auto layer = std::make_shared<MainScreen>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool MainScreen::init() { return engine::Layer::init(); }
