#pragma once
// The runner's session as the child-like players see it. Their design points become window
// pixels of the launch size and go in through the session, as the window's mouse does, so the
// stand-in host sees every touch first. An advert the host puts up is closed the way a child
// closes it, by a tap on its close button, before the next frame or touch.
#include "engine/core/Geometry.h"
#include "harness/Playable.h"

namespace desktop {
class Session;
}

namespace headless {

class SessionPlayable : public harness::Playable {
public:
    // The close button gets a finger of its own, as a second finger would: the session never
    // sees a touch id begin again while the game holds it.
    static constexpr int kHostFinger = 9;

    explicit SessionPlayable(desktop::Session& session) : session_(session) {}

    engine::ScreenController& controller() override;
    engine::Node* screen() const override;
    void frame() override;
    void touchDown(engine::Vec2 p, int id = 0) override;
    void touchMove(engine::Vec2 p, int id = 0) override;
    void touchUp(engine::Vec2 p, int id = 0) override;

    int overlaysClosed() const { return overlaysClosed_; }

private:
    void closeOverlay();

    desktop::Session& session_;
    int overlaysClosed_ = 0;
};

}  // namespace headless
