#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

void EventDispatcher::addListener(std::shared_ptr<EventListener> listener, Node* node) {
    if (!listener || !node) {
        logError("addListener: a listener needs a node; ignored");
        return;
    }
    if (listener->node_) {
        logError("addListener: listener already registered; ignored");
        return;
    }
    listener->node_ = node;
    listener->removed_ = false;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeListener(EventListener* listener) {
    for (auto& l : listeners_)
        if (l.get() == listener) l->removed_ = true;
    purge();
}

void EventDispatcher::removeListenersFor(const Node* node) {
    for (auto& l : listeners_)
        if (l->node_ == node) l->removed_ = true;
    purge();
}

void EventDispatcher::removeAll() {
    for (auto& l : listeners_) l->removed_ = true;
    purge();
}

void EventDispatcher::purge() {
    if (dispatching_ > 0) return;
    const auto kept = std::stable_partition(listeners_.begin(), listeners_.end(), [](const auto& l) {
        if (l->removed_) l->node_ = nullptr;
        return l->node_ != nullptr;
    });
    // Released only once the list is whole again: a listener's callbacks may own nodes, and a
    // node that goes takes its own listeners off this dispatcher.
    std::vector<std::shared_ptr<EventListener>> gone(std::make_move_iterator(kept),
                                                     std::make_move_iterator(listeners_.end()));
    listeners_.erase(kept, listeners_.end());
}

std::size_t EventDispatcher::listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->removed_; }));
}

std::vector<std::shared_ptr<EventListener>> EventDispatcher::ordered() const {
    std::vector<std::shared_ptr<EventListener>> live;
    for (const auto& l : listeners_)
        if (!l->removed_ && l->node_ && l->node_->isRunning()) live.push_back(l);
    if (frontOrder_ && live.size() > 1) {
        std::unordered_map<const Node*, std::size_t> rank;
        const auto order = frontOrder_();
        for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
        std::stable_sort(live.begin(), live.end(), [&](const auto& a, const auto& b) {
            const auto ra = rank.count(a->node_) ? rank[a->node_] : order.size();
            const auto rb = rank.count(b->node_) ? rank[b->node_] : order.size();
            return ra < rb;
        });
    }
    return live;
}

void EventDispatcher::forgetTouch(int id) {
    for (const auto& base : listeners_)
        if (auto* l = dynamic_cast<TouchListener*>(base.get())) l->claimed_.erase(id);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, const Touch& touch) {
    // A claim never outlives its touch, even when a switch kept its end from being delivered: a
    // finger id that begins again is a new touch that nobody has claimed yet.
    if (phase == TouchPhase::Began) forgetTouch(touch.id);
    if (!enabled_) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetTouch(touch.id);
        return;
    }
    ++dispatching_;
    for (const auto& base : ordered()) {
        auto* l = dynamic_cast<TouchListener*>(base.get());
        if (!l || l->removed_ || !l->isEnabled() || !enabled_) continue;
        if (phase == TouchPhase::Began) {
            const bool claimed = l->onTouchBegan ? l->onTouchBegan(touch) : false;
            if (claimed) {
                l->claimed_.insert(touch.id);
                if (l->swallow_) break;
            }
            continue;
        }
        if (!l->claimed_.count(touch.id)) continue;
        if (phase == TouchPhase::Moved) {
            if (l->onTouchMoved) l->onTouchMoved(touch);
        } else {
            l->claimed_.erase(touch.id);
            auto& f = phase == TouchPhase::Ended ? l->onTouchEnded : l->onTouchCancelled;
            if (f) f(touch);
        }
        if (l->swallow_) break;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetTouch(touch.id);
    --dispatching_;
    purge();
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
    if (!enabled_) return;
    ++dispatching_;
    for (const auto& base : ordered()) {
        auto* l = dynamic_cast<KeyListener*>(base.get());
        if (!l || l->removed_ || !l->isEnabled() || !enabled_) continue;
        if (l->onKeyReleased) l->onKeyReleased(keyCode);
    }
    --dispatching_;
    purge();
}

}  // namespace engine
