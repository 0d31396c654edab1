#pragma once
// Hands touches and key releases to the listeners of the running scene, front-most node first.
// A global switch turns all delivery off; while it, or a listener's own switch, is off nothing
// reaches that listener, not even the rest of a touch it already claimed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/EventListener.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    // Binds the listener to `node` (its scene-graph priority).
    void addListener(std::shared_ptr<EventListener> listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersFor(const Node* node);
    void removeAll();

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // `touch` carries both the view and the design point.
    void dispatchTouch(TouchPhase phase, const Touch& touch);
    void dispatchKeyReleased(int keyCode);

    std::size_t listenerCount() const;

    // Orders listeners front-most first: the rank of a listener's node, 0 for the front-most,
    // larger further back; set by the screen controller from the frame's draw order.
    using FrontOrder = std::function<std::size_t(const Node*)>;
    void setFrontOrder(FrontOrder f) { frontOrder_ = std::move(f); }

private:
    // The live listeners, front-most first, into `out`.
    void ordered(std::vector<EventListener*>& out) const;
    template <class Deliver>
    void deliver(Deliver&& each);
    void purge();
    void forgetTouch(int id);  // no listener holds a claim on `id` any more

    std::vector<std::shared_ptr<EventListener>> listeners_;
    bool enabled_ = true;
    int dispatching_ = 0;
    FrontOrder frontOrder_;
    std::vector<EventListener*> scratch_;  // reused by the outermost delivery
    mutable std::vector<std::pair<std::size_t, EventListener*>> ranked_;
};

}  // namespace engine
