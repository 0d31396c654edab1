#pragma once
// Listeners are bound to a node: live only while it is in the running scene, removed with it.
// Each has its own on/off switch.
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventListener {
public:
    virtual ~EventListener() = default;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool removed_ = false;
};

// Delivers one touch at a time: began says whether the listener claims the touch; moved,
// ended and cancelled come only for claimed touches.
class TouchListener : public EventListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool swallowsTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    // Ids of the touches it claimed; the storage stays, so touches after the first allocate nothing.
    std::vector<int> claimed_;
};

class KeyListener : public EventListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
    std::function<void(int keyCode)> onKeyReleased;
};

}  // namespace engine
