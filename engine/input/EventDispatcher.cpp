#include "engine/input/EventDispatcher.h"

#include <algorithm>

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

void EventDispatcher::ordered(std::vector<EventListener*>& out) const {
    out.clear();
    ranked_.clear();
    for (const auto& l : listeners_)
        if (!l->removed_ && l->node_ && l->node_->isRunning())
            ranked_.emplace_back(frontOrder_ ? frontOrder_(l->node_) : 0, l.get());
    // Stable, so listeners of one node keep the order they were added in; by insertion, as a
    // screen has a few dozen listeners at most and std::stable_sort would take a buffer each time.
    for (std::size_t i = 1; i < ranked_.size(); ++i)
        for (std::size_t j = i; j > 0 && ranked_[j].first < ranked_[j - 1].first; --j)
            std::swap(ranked_[j], ranked_[j - 1]);
    for (const auto& [rank, l] : ranked_) out.push_back(l);
}

// Hands `each` the live listeners front-most first, until it returns false. A listener taken off
// meanwhile stays in listeners_ (purging waits for the outermost delivery), so the pointers hold.
template <class Deliver>
void EventDispatcher::deliver(Deliver&& each) {
    std::vector<EventListener*> nested;
    std::vector<EventListener*>& order = dispatching_ == 0 ? scratch_ : nested;
    ++dispatching_;
    ordered(order);
    for (EventListener* l : order)
        if (!each(l)) break;
    --dispatching_;
}

void EventDispatcher::forgetTouch(int id) {
    for (const auto& base : listeners_)
        if (auto* l = dynamic_cast<TouchListener*>(base.get())) std::erase(l->claimed_, id);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, const Touch& touch) {
    // A claim never outlives its touch, even when a switch kept its end from being delivered: a
    // finger id that begins again is a new touch that nobody has claimed yet.
    if (phase == TouchPhase::Began) forgetTouch(touch.id);
    if (!enabled_) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetTouch(touch.id);
        return;
    }
    deliver([&](EventListener* base) {
        auto* l = dynamic_cast<TouchListener*>(base);
        if (!l || l->removed_ || !l->isEnabled() || !enabled_) return true;
        if (phase == TouchPhase::Began) {
            const bool claimed = l->onTouchBegan ? l->onTouchBegan(touch) : false;
            if (claimed) {
                if (std::find(l->claimed_.begin(), l->claimed_.end(), touch.id) == l->claimed_.end())
                    l->claimed_.push_back(touch.id);
                if (l->swallow_) return false;
            }
            return true;
        }
        if (std::find(l->claimed_.begin(), l->claimed_.end(), touch.id) == l->claimed_.end()) return true;
        if (phase == TouchPhase::Moved) {
            if (l->onTouchMoved) l->onTouchMoved(touch);
        } else {
            std::erase(l->claimed_, touch.id);
            auto& f = phase == TouchPhase::Ended ? l->onTouchEnded : l->onTouchCancelled;
            if (f) f(touch);
        }
        return !l->swallow_;
    });
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetTouch(touch.id);
    purge();
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
    if (!enabled_) return;
    deliver([&](EventListener* base) {
        auto* l = dynamic_cast<KeyListener*>(base);
        if (!l || l->removed_ || !l->isEnabled() || !enabled_) return true;
        if (l->onKeyReleased) l->onKeyReleased(keyCode);
        return true;
    });
    purge();
}

}  // namespace engine
