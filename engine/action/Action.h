#pragma once
// Timed actions. An action runs on one node. Interval actions map elapsed time to progress
// 0..1; instant ones finish on their first step. step() consumes frame time and hands back
// what it did not use, so the next step of a sequence starts exactly where this one ended.
#include <cstddef>
#include <memory>

#include "engine/action/ActionPool.h"

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Actions live in the action pool (ActionPool.h), so building one in a frame takes nothing
    // from the heap once the pool has grown to the game's needs.
    static void* operator new(std::size_t bytes) { return actionpool::allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        actionpool::release(block, bytes);
    }
    // Binds to the target and resets; "to" actions read their start values here.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the part of dt not used (0 unless the action finished).
    virtual double step(double dt) = 0;
    bool done() const { return done_; }
    Node* target() const { return target_; }
    virtual double duration() const { return 0; }
    // Ends the action where it stands; a composite stops its parts too, so nothing of it runs
    // again, not even the rest of the step in which its own callback stopped it.
    virtual void cancel() { done_ = true; }
    // Whether a step may run the game's own code (a callback), which can do anything, even take
    // the node away. Only such actions make the node hold on to itself while they step; the
    // others only set the node's own properties. Unknown kinds are taken to call back.
    virtual bool mayCallBack() const { return true; }
    // A tag lets a node find one of its running actions again (0 = untagged).
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    void finish() { done_ = true; }
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = 0;
};

using ActionPtr = std::unique_ptr<Action>;

// An action with a length: subclasses implement update(progress).
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration > 0 ? duration : 0) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }
    // progress in 0..1 (easing may briefly overshoot)
    virtual void update(float progress) = 0;

private:
    double duration_;
    double elapsed_ = 0;
};

// An action that acts once, on its first step, and uses no time.
class InstantAction : public Action {
public:
    double step(double dt) override;
    virtual void execute() = 0;
};

}  // namespace engine
