/*
 * Sizes and places scenes and layers from the current controller's design area, or 1024 by 768
 * when there is no controller.
 */
#include "engine/scene/Scene.h"

#include "engine/screen/ScreenController.h"

namespace engine {
namespace {
Size designSize() {
    ScreenController* c = ScreenController::current();
    return c ? c->winSize() : Size{1024, 768};
}
}  // namespace

Scene::Scene() {
    const Size s = designSize();
    setContentSize(s);
    setAnchorPoint({0.5f, 1.0f});
    // The anchor lands on the area's own top centre, (512, 768) for 1024 by 768, so an unscaled
    // scene covers it exactly.
    setPosition(s.width / 2, s.height);
}

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

Layer::Layer() {
    const Size s = designSize();
    setContentSize(s);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(s.width / 2, s.height / 2);
}

bool Layer::init() {
    const Size s = designSize();
    setContentSize(s);
    setPosition(s.width / 2, s.height / 2);
    return ScreenController::current() != nullptr;
}

std::shared_ptr<Layer> Layer::create() {
    auto l = std::make_shared<Layer>();
    l->init();
    return l;
}

}  // namespace engine
