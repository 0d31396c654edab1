/*
 * Turns the players' frames and touches into calls on the desktop session, clearing any host
 * overlay out of the way first. Frames and new touches go through closeOverlay(); moves and
 * releases go straight to the session.
 */
#include "tools/headless/SessionPlayable.h"

#include "desktop/Session.h"
#include "desktop/StandInHost.h"
#include "engine/scene/Scene.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"

namespace headless {

engine::ScreenController& SessionPlayable::controller() { return session_.controller(); }

engine::Node* SessionPlayable::screen() const {
    engine::Scene* scene = session_.controller().runningScene();
    // During a fade the running scene is the transition itself, so callers get null until it ends.
    if (!scene || dynamic_cast<engine::TransitionFade*>(scene)) return nullptr;
    for (const auto& child : scene->children())
        if (dynamic_cast<engine::Layer*>(child.get())) return child.get();
    return nullptr;
}

void SessionPlayable::closeOverlay() {
    desktop::StandInHost& host = session_.host();
    if (host.overlay() == desktop::StandInHost::Overlay::None) return;
    // The button's centre is already in window coordinates, so it skips the designToFrame() step
    // that players' points need.
    const engine::FramePoint at = host.closeButton().centre();
    session_.pointer(engine::TouchPhase::Began, kHostFinger, at);
    session_.pointer(engine::TouchPhase::Ended, kHostFinger, at);
    ++overlaysClosed_;
}

void SessionPlayable::frame() {
    closeOverlay();
    session_.frame();
}

void SessionPlayable::touchDown(engine::Vec2 p, int id) {
    closeOverlay();
    session_.pointer(engine::TouchPhase::Began, id, session_.controller().designToFrame(p));
}

void SessionPlayable::touchMove(engine::Vec2 p, int id) {
    session_.pointer(engine::TouchPhase::Moved, id, session_.controller().designToFrame(p));
}

void SessionPlayable::touchUp(engine::Vec2 p, int id) {
    session_.pointer(engine::TouchPhase::Ended, id, session_.controller().designToFrame(p));
}

}  // namespace headless
