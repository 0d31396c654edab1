/*
 * Finds the layer now showing and sends touches as SDL mouse events through the loop's own queue,
 * not straight to the game.
 */
#include "tests/support/LoopFixture.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/screen/TransitionFade.h"

namespace library_test {

engine::Node* LoopPlayable::screen() const {
    engine::Scene* scene = game_.game().controller().runningScene();
    // A running fade counts as no screen, so callers must expect null between screens.
    if (!scene || dynamic_cast<engine::TransitionFade*>(scene)) return nullptr;
    for (const auto& child : scene->children())
        if (dynamic_cast<engine::Layer*>(child.get())) return child.get();
    return nullptr;
}

void LoopPlayable::send(Uint32 type, engine::Vec2 design) {
    const engine::FramePoint frame = game_.game().controller().designToFrame(design);
    const engine::WindowPoint window =
        engine::platform::frameToWindow(frame, game_.loop().gameArea(), game_.game().frameSize());
    // Mouse events hold whole pixels; rounding takes 99.6 to 100, where a bare cast would give 99.
    LoopGame::pushMouse(type, static_cast<int>(std::lround(window.x)),
                        static_cast<int>(std::lround(window.y)));
    game_.loop().pumpEvents();  // the players look at what a touch did before the next frame
}

}  // namespace library_test
