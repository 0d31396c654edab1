#include "app/ScreenScene.h"

#include "engine/screen/ScreenController.h"
#include "engine/store/KeyValueStore.h"

float squeezeRatioInForce() {
    auto* controller = engine::ScreenController::current();
    if (!controller) return 1.0f;
    const float ratio = controller->store().getFloat(kAdScaleRatioKey, 1.0f);
    // A banner only ever takes a strip: anything else is not a ratio the game wrote.
    return ratio > 0.0f && ratio <= 1.0f ? ratio : 1.0f;
}

std::shared_ptr<ScreenScene> ScreenScene::create() { return std::make_shared<ScreenScene>(); }

// On entering rather than when built: a screen built just before the report (a change asked
// for in the frame before it) still comes on clear of the banner.
void ScreenScene::onEnter() {
    setScaleY(squeezeRatioInForce());
    Scene::onEnter();
}
