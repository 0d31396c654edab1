/*
 * Sizes and places scenes and layers from their game's design area, with a fixed fallback so that
 * both can be built without a game.
 */
#include "engine/scene/Scene.h"

#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"

namespace engine {

Size designSizeOf(const Node& node) {
    const GameContext* game = node.game();
    return game ? game->controller().winSize() : Size{1024, 768};
}

Scene::Scene() {
    const Size s = designSizeOf(*this);
    setContentSize(s);
    setAnchorPoint({0.5f, 1.0f});
    // Matches the top-centre anchor: the fallback size gives (512, 768).
    setPosition(s.width / 2, s.height);
}

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

Layer::Layer() {
    const Size s = designSizeOf(*this);
    setContentSize(s);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(s.width / 2, s.height / 2);
}

bool Layer::init() {
    const Size s = designSizeOf(*this);
    setContentSize(s);
    setPosition(s.width / 2, s.height / 2);
    return game() != nullptr;
}

std::shared_ptr<Layer> Layer::create() {
    auto l = std::make_shared<Layer>();
    // The result is dropped, so a layer made outside a game is still returned, at the fallback
    // size.
    l->init();
    return l;
}

}  // namespace engine
