/*
 * Changes a node over time and combines such changes. The timed actions record the node's state in
 * start() and write the value for progress p in update(p), so start() has to come first. The
 * composites drive their children through step(dt), which returns the time a child did not use,
 * and pass that on, so chained actions lose no time at frame borders. After stepping a child a
 * composite looks at its own done_, since a callback run in there may have cancelled it.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Easing.h"
#include "engine/scene/Node.h"
#include "engine/scene/PictureHints.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/GameContext.h"

namespace engine {

void MoveBy::start(Node* t) {
    IntervalAction::start(t);
    from_ = last_ = t->position();
}
// Taking outside movement into from_ lets two moves on one node add up: with from_ 10 and delta_
// 100, p = 0.5 puts the node at 60; if something else shifts it to 65, from_ becomes 15 and the
// move ends at 115.
void MoveBy::update(float p) {
    from_ += target_->position() - last_;  // whatever moved the node since our last step
    last_ = from_ + delta_ * p;
    target_->setPosition(last_);
}

void MoveTo::start(Node* t) {
    MoveBy::start(t);
    // Fixed once, from where the node stands now: if something else shifts the node meanwhile, it
    // ends that far from to_.
    delta_ = to_ - t->position();
}

void ScaleTo::start(Node* t) {
    IntervalAction::start(t);
    fromX_ = t->scaleX();
    fromY_ = t->scaleY();
}
// Worked out from the recorded start, so a scale set by something else during the action is
// overwritten, where a move would have kept it.
void ScaleTo::update(float p) {
    target_->setScale(fromX_ + (toX_ - fromX_) * p, fromY_ + (toY_ - fromY_) * p);
}

void RotateTo::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->rotation();
}
// Interpolates the plain degrees, not the shorter way round: 350 to 10 turns back through 340
// degrees.
void RotateTo::update(float p) { target_->setRotation(from_ + (to_ - from_) * p); }

void RotateBy::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->rotation();
}
void RotateBy::update(float p) { target_->setRotation(from_ + delta_ * p); }

void JumpTo::start(Node* t) {
    IntervalAction::start(t);
    from_ = last_ = t->position();
    delta_ = to_ - from_;
}
void JumpTo::update(float p) {
    from_ += target_->position() - last_;
    // Each jump is a parabola over frac: with jumps_ 2, p = 0.25 gives frac 0.5 and a lift of
    // height_, and p = 0.5 gives frac 0, back on the base line.
    const float frac = std::fmod(p * static_cast<float>(jumps_), 1.0f);
    const float lift = (p >= 1.0f) ? 0.0f : height_ * 4.0f * frac * (1.0f - frac);
    const Vec2 base = from_ + delta_ * p;
    // The lift belongs in last_; without it the next update would take this action's own lift for
    // outside movement and add it to from_.
    last_ = {base.x, base.y + lift};
    target_->setPosition(last_);
}

void FadeTo::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->opacity();
}
void FadeTo::update(float p) {
    // Round toward the start, so the target is reached only when the fade's time is up (a one-step
    // fade from 254 to 255 holds 254 for its whole length).
    target_->setOpacity(from_ + static_cast<int>((to_ - from_) * static_cast<double>(p)));
}

// The base is initialised before frames_, so the size is read before the vector is moved from.
Animate::Animate(std::vector<std::string> frames, double perFrame)
    : IntervalAction(perFrame * static_cast<double>(frames.size())), frames_(std::move(frames)) {}

void Animate::start(Node* t) {
    IntervalAction::start(t);
    // No index equals -1, so the first update after a start sets the picture even if the same
    // frame was shown last.
    shown_ = -1;
    // Told when it starts, not when it is made (the curtain's waits first), and one frame ahead
    // of the one shown: time enough to decode it, and one full-screen frame's memory, not all.
    if (GameContext* g = t->game())
        for (std::size_t i = 0; i < std::min<std::size_t>(2, frames_.size()); ++i)
            g->hints().expectPicture(PictureName(frames_[i]));
}

void Animate::update(float p) {
    if (frames_.empty()) return;
    const int n = static_cast<int>(frames_.size());
    // With 4 frames, p = 0.5 gives index 2; p = 1 gives 4, which the clamp brings back to 3, the
    // last frame.
    const int index = std::clamp(static_cast<int>(p * static_cast<float>(n)), 0, n - 1);
    if (index == shown_) return;
    if (GameContext* g = target_->game()) {
        PictureHints& hints = g->hints();
        if (shown_ >= 0) hints.leftBehind(PictureName(frames_[static_cast<std::size_t>(shown_)]));
        if (index + 1 < n) hints.expectPicture(PictureName(frames_[static_cast<std::size_t>(index + 1)]));
    }
    shown_ = index;
    if (auto* sprite = dynamic_cast<Sprite*>(target_))
        sprite->setPicture(frames_[static_cast<std::size_t>(index)]);
}

void CallFunc::execute() {
    // Calling an empty std::function would throw.
    if (f_) f_();
}

// ---- composites ----
void Sequence::start(Node* t) {
    // Only the first step starts here. The others start when their turn comes, so each reads the
    // node as the step before left it.
    Action::start(t);
    index_ = 0;
    if (!steps_.empty())
        steps_[0]->start(t);
    else
        finish();
}

// With dt 0.3 and 0.1 left in the current step, the next step starts and gets 0.2 in the same
// call.
double Sequence::step(double dt) {
    while (index_ < steps_.size()) {
        Action* current = steps_[index_].get();
        const double left = current->step(dt);
        if (done_) return 0;  // cancelled by the step's own callback
        if (!current->done()) return 0;
        ++index_;
        dt = left;
        if (index_ < steps_.size()) steps_[index_]->start(target_);
    }
    finish();
    return dt;
}

bool Sequence::mayCallBack() const {
    return std::any_of(steps_.begin(), steps_.end(), [](const ActionPtr& a) { return a->mayCallBack(); });
}

void Sequence::cancel() {
    Action::cancel();
    for (auto& s : steps_) s->cancel();
}

double Sequence::duration() const {
    double d = 0;
    for (const auto& s : steps_) d += s->duration();
    return d;
}

bool Spawn::mayCallBack() const {
    return std::any_of(parts_.begin(), parts_.end(), [](const ActionPtr& a) { return a->mayCallBack(); });
}

void Spawn::start(Node* t) {
    Action::start(t);
    for (auto& p : parts_) p->start(t);
    if (parts_.empty()) finish();
}

double Spawn::step(double dt) {
    // Each part gets the whole dt, and the slowest decides what is left: with dt 0.5 and parts
    // that need 0.2 and 0.4 more, 0.3 and 0.1 remain, and 0.1 is returned.
    double left = dt;
    bool all = true;
    for (auto& p : parts_) {
        if (p->done()) continue;
        const double l = p->step(dt);
        if (done_) return 0;
        if (p->done())
            left = std::min(left, l);
        else
            all = false;
    }
    if (!all) return 0;
    finish();
    return left;
}

void Spawn::cancel() {
    Action::cancel();
    for (auto& p : parts_) p->cancel();
}

double Spawn::duration() const {
    double d = 0;
    for (const auto& p : parts_) d = std::max(d, p->duration());
    return d;
}

void Repeat::start(Node* t) {
    Action::start(t);
    count_ = 0;
    if (times_ <= 0)
        finish();
    else
        inner_->start(t);
}

double Repeat::step(double dt) {
    while (count_ < times_) {
        const double left = inner_->step(dt);
        if (done_) return 0;
        if (!inner_->done()) return 0;
        ++count_;
        dt = left;
        // Starting again reads the node afresh, so a repeated MoveBy goes on from where the last
        // round ended.
        if (count_ < times_) inner_->start(target_);
    }
    finish();
    return dt;
}

void RepeatForever::start(Node* t) {
    Action::start(t);
    inner_->start(t);
}

double RepeatForever::step(double dt) {
    // A round that takes no time would spin forever within one frame; such rounds run once a frame.
    for (int rounds = 0; rounds < 10000; ++rounds) {
        const double left = inner_->step(dt);
        if (done_) return 0;
        if (!inner_->done()) return 0;
        inner_->start(target_);
        // Either the frame's time is used up or the round took none. inner_ has already been
        // restarted for the next frame. With dt 0.5 and rounds of 0.2, left is 0.3, then 0.1,
        // which goes into the third round.
        if (left <= 0 || left >= dt) return 0;
        dt = left;
    }
    return 0;
}

void EaseElasticOut::start(Node* t) {
    IntervalAction::start(t);
    inner_->start(t);
}
// Calls the inner update() directly, so only this action's clock counts. The eased value can pass
// 1, and a move then overshoots its target before settling.
void EaseElasticOut::update(float p) { inner_->update(easing::elasticOut(p, period_)); }

namespace actions {
std::unique_ptr<IntervalAction> moveTo(double d, Vec2 to) { return std::make_unique<MoveTo>(d, to); }
std::unique_ptr<IntervalAction> moveBy(double d, Vec2 delta) { return std::make_unique<MoveBy>(d, delta); }
std::unique_ptr<IntervalAction> scaleTo(double d, float s) { return std::make_unique<ScaleTo>(d, s, s); }
std::unique_ptr<IntervalAction> scaleTo(double d, float sx, float sy) {
    return std::make_unique<ScaleTo>(d, sx, sy);
}
std::unique_ptr<IntervalAction> rotateTo(double d, float deg) { return std::make_unique<RotateTo>(d, deg); }
std::unique_ptr<IntervalAction> rotateBy(double d, float deg) { return std::make_unique<RotateBy>(d, deg); }
std::unique_ptr<IntervalAction> jumpTo(double d, Vec2 to, float height, int jumps) {
    return std::make_unique<JumpTo>(d, to, height, jumps);
}
// Fades from the opacity the node has at the start, so one already at 255 shows no change.
std::unique_ptr<IntervalAction> fadeIn(double d) { return std::make_unique<FadeTo>(d, 255); }
std::unique_ptr<IntervalAction> fadeOut(double d) { return std::make_unique<FadeTo>(d, 0); }
std::unique_ptr<IntervalAction> fadeTo(double d, int opacity) { return std::make_unique<FadeTo>(d, opacity); }
std::unique_ptr<IntervalAction> delay(double d) { return std::make_unique<DelayTime>(d); }
std::unique_ptr<IntervalAction> animate(std::vector<std::string> frames, double perFrame) {
    return std::make_unique<Animate>(std::move(frames), perFrame);
}
// Takes an IntervalAction because the easing needs update(p), which it feeds with bent progress.
std::unique_ptr<IntervalAction> elasticOut(std::unique_ptr<IntervalAction> inner, float period) {
    return std::make_unique<EaseElasticOut>(std::move(inner), period);
}
ActionPtr callFunc(std::function<void()> f) { return std::make_unique<CallFunc>(std::move(f)); }
ActionPtr repeat(ActionPtr inner, int times) { return std::make_unique<Repeat>(std::move(inner), times); }
ActionPtr repeatForever(ActionPtr inner) { return std::make_unique<RepeatForever>(std::move(inner)); }
ActionPtr sequenceOf(std::vector<ActionPtr> steps) { return std::make_unique<Sequence>(std::move(steps)); }
ActionPtr spawnOf(std::vector<ActionPtr> parts) { return std::make_unique<Spawn>(std::move(parts)); }
}  // namespace actions

}  // namespace engine
