/*
 * Interval actions hold their goal from construction and take what depends on the node in start(),
 * which lets one object run again and again. Composites own their children and pass start, step
 * and cancel on to them; lists of children lie in the action pool. The functions in namespace
 * actions build both sorts and return owning pointers, so a finished tree is owned from its root.
 */
#pragma once
// The kinds of action and the functions that make them.
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves add up: when something else moves the node meanwhile (another move running at the
// same time), the move carries that shift along instead of snapping back, so concurrent moves
// sum. Alone, a move ends exactly on its target.
class MoveBy : public IntervalAction {
public:
    // Composites answer true when a child does, so an action that gains a callback has to change
    // this answer or its parents will report wrongly.
    bool mayCallBack() const override { return false; }
    MoveBy(double d, Vec2 delta) : IntervalAction(d), delta_(delta) {}
    void start(Node* t) override;
    void update(float p) override;

protected:
    // from_ is the start point, shifted by whatever else moved the node; last_ is the position
    // this move wrote last. delta_ is open to MoveTo, which fills it in at start.
    Vec2 from_, last_, delta_;
};

// Reads the distance to its target when it starts, then moves by it.
class MoveTo : public MoveBy {
public:
    // The delta stays empty until start() knows where the node is.
    MoveTo(double d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    void start(Node* t) override;

private:
    Vec2 to_;
};

// Blends both axes separately from the scale found at start to the given one.
class ScaleTo : public IntervalAction {
public:
    bool mayCallBack() const override { return false; }
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* t) override;
    void update(float p) override;

private:
    // The from values are placeholders until start() reads the node.
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns to an absolute angle; RotateBy turns by an amount relative to the angle at start.
class RotateTo : public IntervalAction {
public:
    bool mayCallBack() const override { return false; }
    RotateTo(double d, float degrees) : IntervalAction(d), to_(degrees) {}
    void start(Node* t) override;
    void update(float p) override;

private:
    float from_ = 0, to_;
};

class RotateBy : public IntervalAction {
public:
    bool mayCallBack() const override { return false; }
    RotateBy(double d, float degrees) : IntervalAction(d), delta_(degrees) {}
    void start(Node* t) override;
    void update(float p) override;

private:
    // The angle at start, to which the share p of delta_ is added.
    float from_ = 0, delta_;
};

// Moves along a straight line to to_ while adding a parabola per jump to y. Like MoveBy it carries
// along shifts made by others.
class JumpTo : public IntervalAction {
public:
    bool mayCallBack() const override { return false; }
    // Fewer than one jump is raised to one: 0 would give a flat slide, and a negative count would
    // turn the arcs downward.
    JumpTo(double d, Vec2 to, float height, int jumps)
        : IntervalAction(d), to_(to), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    void start(Node* t) override;
    void update(float p) override;

private:
    Vec2 from_, last_, to_, delta_;
    // Peak of each jump above the straight line, not above the start point.
    float height_;
    int jumps_;
};

// Works in whole opacity steps, from the value the node has at start.
class FadeTo : public IntervalAction {
public:
    bool mayCallBack() const override { return false; }
    FadeTo(double d, int opacity) : IntervalAction(d), to_(opacity) {}
    void start(Node* t) override;
    void update(float p) override;

private:
    int from_ = 255, to_;
};

// Leaves the node alone; what counts is the time it takes up, for instance between two steps of a
// sequence.
class DelayTime : public IntervalAction {
public:
    bool mayCallBack() const override { return false; }
    explicit DelayTime(double d) : IntervalAction(d) {}
    void update(float) override {}
};

// Shows pictures one after another, `perFrame` seconds each; stays on the last one.
class Animate : public IntervalAction {
public:
    bool mayCallBack() const override { return false; }
    // As it starts and as it moves on, the next frame is made known as coming and the one left
    // as gone (PictureHints.h), so frames are decoded ahead and released behind.
    Animate(std::vector<std::string> frames, double perFrame);
    void start(Node* t) override;
    void update(float p) override;

private:
    // Kept for the whole run, since pictures are set by name when their turn comes.
    std::vector<std::string> frames_;
    // Index of the picture set last, -1 before the first update of a run.
    int shown_ = -1;
};

// Runs a function as a step of its own; an empty function does nothing.
class CallFunc : public InstantAction {
public:
    explicit CallFunc(std::function<void()> f) : f_(std::move(f)) {}
    void execute() override;

private:
    std::function<void()> f_;
};

// Steps of a composite action, in the action pool.
using ActionList = std::vector<ActionPtr, actionpool::Allocator<ActionPtr>>;

// Runs its steps one after another, starting each when the one before is done. Its duration is
// their sum.
class Sequence : public Action {
public:
    explicit Sequence(ActionList steps) : steps_(std::move(steps)) {}
    // Moves the pointers over one by one, since a vector with another allocator cannot hand over
    // its buffer.
    explicit Sequence(std::vector<ActionPtr> steps)
        : steps_(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end())) {}
    bool mayCallBack() const override;
    void start(Node* t) override;
    double step(double dt) override;
    double duration() const override;
    void cancel() override;

private:
    ActionList steps_;
    // The step now running; equal to the number of steps once all are done.
    std::size_t index_ = 0;
};

// Starts all parts together and is done when the last one is. Its duration is that of the longest
// part.
class Spawn : public Action {
public:
    explicit Spawn(ActionList parts) : parts_(std::move(parts)) {}
    explicit Spawn(std::vector<ActionPtr> parts)
        : parts_(std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end())) {}
    bool mayCallBack() const override;
    void start(Node* t) override;
    double step(double dt) override;
    double duration() const override;
    void cancel() override;

private:
    ActionList parts_;
};

// Runs one action times_ times by starting the same object again, so inner_ must set itself up
// fully in start().
class Repeat : public Action {
public:
    Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}
    bool mayCallBack() const override { return inner_->mayCallBack(); }
    void start(Node* t) override;
    double step(double dt) override;
    double duration() const override { return inner_->duration() * times_; }
    void cancel() override {
        Action::cancel();
        inner_->cancel();
    }

private:
    ActionPtr inner_;
    int times_;
    // Rounds completed in this run; start() sets it back to 0.
    int count_ = 0;
};

// Never finishes by itself, so a step placed after it in a sequence is not reached.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    bool mayCallBack() const override { return inner_->mayCallBack(); }
    void start(Node* t) override;
    double step(double dt) override;
    void cancel() override {
        Action::cancel();
        inner_->cancel();
    }

private:
    ActionPtr inner_;
};

// Elastic-out easing over an interval action.
class EaseElasticOut : public IntervalAction {
public:
    // inner must not be null: its duration is read for the base before the pointer is moved into
    // inner_.
    EaseElasticOut(std::unique_ptr<IntervalAction> inner, float period)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), period_(period) {}
    bool mayCallBack() const override { return inner_->mayCallBack(); }
    void start(Node* t) override;
    void update(float p) override;

private:
    std::unique_ptr<IntervalAction> inner_;
    float period_;
};

namespace actions {

std::unique_ptr<IntervalAction> moveTo(double d, Vec2 to);
std::unique_ptr<IntervalAction> moveBy(double d, Vec2 delta);
// Scales both axes to the same value.
std::unique_ptr<IntervalAction> scaleTo(double d, float s);
std::unique_ptr<IntervalAction> scaleTo(double d, float sx, float sy);
std::unique_ptr<IntervalAction> rotateTo(double d, float degrees);
std::unique_ptr<IntervalAction> rotateBy(double d, float degrees);
// The target is a position, as in moveTo, not an offset.
std::unique_ptr<IntervalAction> jumpTo(double d, Vec2 to, float height, int jumps);
std::unique_ptr<IntervalAction> fadeIn(double d);
std::unique_ptr<IntervalAction> fadeOut(double d);
std::unique_ptr<IntervalAction> fadeTo(double d, int opacity);
std::unique_ptr<IntervalAction> delay(double d);
std::unique_ptr<IntervalAction> animate(std::vector<std::string> frames, double perFrame);
std::unique_ptr<IntervalAction> elasticOut(std::unique_ptr<IntervalAction> inner, float period);
ActionPtr callFunc(std::function<void()> f);
// With times of 0 or less the action is done as soon as it starts.
ActionPtr repeat(ActionPtr inner, int times);
ActionPtr repeatForever(ActionPtr inner);
// For lists put together at run time; sequence() and spawn() take their actions as arguments.
ActionPtr sequenceOf(std::vector<ActionPtr> steps);
ActionPtr spawnOf(std::vector<ActionPtr> parts);

// An initializer list would copy its elements, so the steps are pushed one by one, which moves
// temporaries in. The fold runs left to right and keeps their order.
template <class... A>
ActionPtr sequence(A&&... steps) {
    // Built in the pool's list type from the start, so the constructor takes the buffer over
    // instead of moving elements.
    ActionList v;
    v.reserve(sizeof...(A));
    (v.push_back(std::forward<A>(steps)), ...);
    return std::make_unique<Sequence>(std::move(v));
}
template <class... A>
ActionPtr spawn(A&&... parts) {
    ActionList v;
    // Sized once for the exact count, so the list does not grow while it is filled.
    v.reserve(sizeof...(A));
    (v.push_back(std::forward<A>(parts)), ...);
    return std::make_unique<Spawn>(std::move(v));
}

}  // namespace actions
}  // namespace engine
