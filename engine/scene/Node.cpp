#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Scene.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {
unsigned long long nextArrival() {
    static unsigned long long n = 0;
    return ++n;
}
std::uint64_t g_treeVersion = 1;
void treeChanged() { ++g_treeVersion; }
// Nodes whose actions are being advanced right now. An action started meanwhile, on any node,
// belongs to the next frame, whether or not its node's turn in this one has come yet.
int g_actionSteps = 0;
}  // namespace

Node::Node() : game_(GameContext::currentPresence()) {}

Scheduler* Node::scheduler() const {
    GameContext* g = game();
    return g ? &g->controller().scheduler() : nullptr;
}

std::uint64_t Node::treeVersion() { return g_treeVersion; }

Node::~Node() {
    treeChanged();
    DrawOrder::nodeGone(this);
    // A node that never ran (built for a scene that was then dropped) never left the tree, so
    // nothing else would take its listeners off the dispatcher.
    if (GameContext* g = game()) g->controller().eventDispatcher().removeListenersFor(this);
    // A parent deletes its children from the last, as they were stacked.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->parent_ = nullptr;
    while (!children_.empty()) children_.pop_back();
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

void Node::addChild(std::shared_ptr<Node> child, int z) {
    if (!child) {
        logError("addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        logError("addChild: node already has a parent; ignored");
        return;
    }
    // A node under itself would own itself: never freed, and every walk up the tree would loop.
    for (const Node* n = this; n; n = n->parent_)
        if (n == child.get()) {
            logError("addChild: a node cannot go under itself or its own descendants; ignored");
            return;
        }
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    treeChanged();
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    NodePtr keep = *it;  // survives until the end of this call
    children_.erase(it);
    treeChanged();
    if (keep->running_) keep->onExit();
    keep->parent_ = nullptr;
}

std::shared_ptr<Node> Node::detachChildKeepRunning(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    NodePtr keep = *it;
    children_.erase(it);
    treeChanged();
    keep->parent_ = nullptr;
    return keep;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // Arrivals are unique, so the order is total and a plain sort keeps it; stable_sort would
    // take a buffer from the heap each time a child comes in.
    std::sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<std::shared_ptr<Node>>& Node::children() const {
    sortChildren();
    return children_;
}

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    if (parent_) {
        parent_->childrenDirty_ = true;
        treeChanged();
    }
}

Scene* Node::scene() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(n);
}

// ---- placement ----
void Node::markTransformDirty() { transformDirty_ = true; }
void Node::setPosition(Vec2 p) {
    if (p == position_) return;
    position_ = p;
    markTransformDirty();
}
void Node::setAnchorPoint(Vec2 a) {
    if (a == anchor_) return;
    anchor_ = a;
    markTransformDirty();
}
void Node::setContentSize(Size s) {
    if (s == contentSize_) return;
    contentSize_ = s;
    markTransformDirty();
}
void Node::setScale(float s) { setScale(s, s); }
void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}
void Node::setScaleX(float s) { setScale(s, scaleY_); }
void Node::setScaleY(float s) { setScale(scaleX_, s); }
void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markTransformDirty();
}
void Node::setOpacity(int opacity) { opacity_ = std::clamp(opacity, 0, 255); }

// ---- transforms ----
const AffineTransform& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        const Vec2 anchorInPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
        transform_ = AffineTransform::translation(position_.x, position_.y) *
                     AffineTransform::rotationClockwise(rotation_) *
                     AffineTransform::scaling(scaleX_, scaleY_) *
                     AffineTransform::translation(-anchorInPoints.x, -anchorInPoints.y);
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// ---- actions ----
Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    action->start(this);
    GameContext* g = game();
    const bool held = g && g_actionSteps > 0;
    const bool callsBack = action->mayCallBack();
    actions_.push_back({std::move(action), false, held, g ? g->controller().frameCount() : 0, callsBack});
    return raw;
}

void Node::stopAllActions() {
    if (steppingDepth_ > 0) {
        // An action's own callback may stop it; it is deleted once the step returns.
        for (auto& a : actions_) {
            a.stopped = true;
            a.action->cancel();
        }
        return;
    }
    actions_.clear();
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_)
        if (a.action.get() == action) {
            a.stopped = true;
            a.action->cancel();
        }
    if (steppingDepth_ == 0) std::erase_if(actions_, [](const RunningAction& a) { return a.stopped; });
}

int Node::numberOfRunningActions() const {
    int n = 0;
    for (const auto& a : actions_)
        if (!a.stopped && !a.action->done()) ++n;
    return n;
}

Action* Node::actionByTag(int tag) const {
    for (const auto& a : actions_)
        if (!a.stopped && !a.action->done() && a.action->tag() == tag) return a.action.get();
    return nullptr;
}

void Node::stepActions(double dt) {
    if (actions_.empty()) return;
    // A callback may drop the last owner of this node; then it must outlive the loop below. Actions
    // that only set properties cannot, and spare the shared handle's atomic counting.
    NodePtr keepAlive;
    for (const auto& a : actions_)
        if (a.mayCallBack) {
            keepAlive = shared_from_this();
            break;
        }
    GameContext* g = game();
    const unsigned long long frame = g ? g->controller().frameCount() : 0;
    ++steppingDepth_;
    ++g_actionSteps;
    // Actions started during this step wait for the next frame.
    const std::size_t count = actions_.size();
    for (std::size_t i = 0; i < count && i < actions_.size(); ++i) {
        if (actions_[i].stopped || !running_) continue;
        if (actions_[i].heldForNextFrame && actions_[i].startedInFrame == frame) continue;
        Action* a = actions_[i].action.get();
        if (!a->done()) a->step(dt);
        if (a->done()) actions_[i].stopped = true;
    }
    --g_actionSteps;
    --steppingDepth_;
    if (steppingDepth_ == 0) std::erase_if(actions_, [](const RunningAction& a) { return a.stopped; });
}

void Node::clearActions() { stopAllActions(); }

// ---- timers ----
void Node::scheduleOnce(std::function<void()> callback, double delay, const std::string& key) {
    if (Scheduler* s = scheduler())
        s->scheduleOnce(weak_from_this(), key, delay, std::move(callback));
    else
        logError("scheduleOnce(%s): no screen controller; timer dropped", key.c_str());
}
void Node::schedule(std::function<void()> callback, double interval, const std::string& key) {
    if (Scheduler* s = scheduler())
        s->schedule(weak_from_this(), key, interval, std::move(callback));
    else
        logError("schedule(%s): no screen controller; timer dropped", key.c_str());
}
void Node::unschedule(const std::string& key) {
    if (Scheduler* s = scheduler()) s->unschedule(this, key);
}
bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = scheduler();
    return s && s->isScheduled(this, key);
}

// ---- lifecycle ----
void Node::onEnter() {
    running_ = true;
    sortChildren();
    // Copy: a child's enter may add siblings.
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    auto kids = children_;
    for (auto& c : kids)
        if (c->running_) c->onExit();
    running_ = false;
    clearActions();
    if (GameContext* g = game()) {
        g->controller().scheduler().unscheduleAll(this);
        g->controller().eventDispatcher().removeListenersFor(this);
    }
}

}  // namespace engine
