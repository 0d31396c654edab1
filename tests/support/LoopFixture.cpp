#include "tests/support/LoopFixture.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/screen/TransitionFade.h"

namespace library_test {

engine::Node* LoopPlayable::screen() const {
    engine::Scene* scene = game_.game().controller().runningScene();
    if (!scene || dynamic_cast<engine::TransitionFade*>(scene)) return nullptr;
    for (const auto& child : scene->children())
        if (dynamic_cast<engine::Layer*>(child.get())) return child.get();
    return nullptr;
}

void LoopPlayable::send(Uint32 type, engine::Vec2 design) {
    const engine::Vec2 frame = game_.game().controller().openGLView()->designToView(design);
    const engine::platform::PixelRect area = game_.loop().gameArea();
    const engine::Size size = game_.game().frameSize();
    const int x = static_cast<int>(std::lround(area.x + frame.x * area.w / size.width));
    const int y = static_cast<int>(std::lround(area.y + frame.y * area.h / size.height));
    LoopGame::pushMouse(type, x, y);
    game_.loop().pumpEvents();  // the players look at what a touch did before the next frame
}

}  // namespace library_test
