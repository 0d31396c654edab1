#pragma once
// A node of the scene graph. Positions are in the parent's space (design units, y up); the
// anchor is a fraction of the content size; rotation is in degrees, positive clockwise on
// screen. Opacity belongs to each node alone. Children are drawn in (z, insertion) order, those
// with z < 0 before their parent.
//
// Ownership: a parent owns its children through shared handles; game fields keep raw,
// non-owning pointers. Nodes are always made through Node::create / make<T> so that timers and
// actions can hold weak handles to them. Leaving the running tree stops the node's actions,
// timers and listeners.
//
// A node belongs to the game that was running when it was made (GameContext.h): its timers,
// listeners, frame count and pictures are that game's, reached through game(), and a node that
// outlives its game (or was made with none) finds none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Color.h"

namespace engine {

class Action;
class GameContext;
class Scene;
class Scheduler;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // ---- tree ----
    void addChild(std::shared_ptr<Node> child, int z = 0);
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* parent() const { return parent_; }
    // Children in drawing order: (z, insertion order).
    const std::vector<std::shared_ptr<Node>>& children() const;
    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }
    Scene* scene();  // the root scene this node hangs under, or null
    // The game this node belongs to; null once it has ended, or when it was made outside one.
    GameContext* game() const { return game_ ? *game_ : nullptr; }
    std::shared_ptr<Node> handle() { return shared_from_this(); }

    void setName(std::string&& name) { name_ = std::move(name); }
    void setName(const std::string& name) { name_.assign(name); }  // reuses the name's storage
    const std::string& name() const { return name_; }

    // ---- placement ----
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size s);
    Size contentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    float scale() const { return scaleX_; }  // the x scale; uniform scales keep both equal
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float rotation() const { return rotation_; }

    // ---- look ----
    void setOpacity(int opacity);  // clamped to 0..255
    int opacity() const { return opacity_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }

    // ---- transforms ----
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Axis-aligned box in the parent's space around the transformed content rectangle.
    Rect boundingBox() const;

    // ---- actions ----
    // The action starts (reads its start values) at once and advances from the next frame on,
    // while the node is in the running scene. Returns a non-owning pointer to it.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    int numberOfRunningActions() const;
    // The running action with this tag, or null.
    Action* actionByTag(int tag) const;
    // Advances this node's actions by dt; the screen controller calls it once a frame.
    void stepActions(double dt);
    // For frames over scenes larger than the caches: asks the memory system for the node's list
    // of actions (level 0), or, once that has arrived, for the memory around its first action
    // (level 1), where the action's parts were made just before it.
    void prefetchActions(int level) const {
        if (actions_.empty()) return;
        if (level == 0) {
            __builtin_prefetch(actions_.data());
            return;
        }
        const char* a = reinterpret_cast<const char*>(actions_.front().action.get());
        for (int at = -kActionNeighbourhood; at <= 64; at += 64) __builtin_prefetch(a + at);
    }

    // ---- timers (see Scheduler) ----
    void scheduleOnce(std::function<void()> callback, double delay, const std::string& key);
    void schedule(std::function<void()> callback, double interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // ---- lifecycle ----
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Per-frame game time for nodes that simulate (particles); called while running.
    virtual void update(double /*dt*/) {}
    bool wantsUpdate() const { return wantsUpdate_; }

    // Changes whenever any node gains or loses a child or a child changes its z, so an order of
    // nodes worked out once can be kept until it does.
    static std::uint64_t treeVersion();

    // What the draw list makes of this node (a picture, a fill, particles or nothing), worked out
    // by the draw list on first sight and kept here so that later frames need no type tests.
    std::uint8_t drawKindTag() const { return drawKind_; }
    void setDrawKindTag(std::uint8_t kind) const { drawKind_ = kind; }

    // The node's place in the draw order numbered `stamp` (see DrawOrder), kept on the node so
    // that finding it needs no table; false when that order did not hold the node.
    void setDrawRank(std::uint64_t stamp, std::uint32_t rank) const {
        rankStamp_ = stamp;
        rank_ = rank;
    }
    bool drawRank(std::uint64_t stamp, std::uint32_t& rank) const {
        rank = rank_;
        return rankStamp_ == stamp;
    }

protected:
    void setWantsUpdate(bool on) { wantsUpdate_ = on; }
    // Detaches a child without running its exit (a transition hands its scene over this way).
    std::shared_ptr<Node> detachChildKeepRunning(Node* child);

private:
    static constexpr int kActionNeighbourhood = 448;  // a sequence of four steps, as the heap lays it
    struct RunningAction {
        std::unique_ptr<Action> action;
        bool stopped = false;
        // Started while a frame advanced actions: it waits until that frame is over.
        bool heldForNextFrame = false;
        unsigned long long startedInFrame = 0;
        bool mayCallBack = true;  // Action::mayCallBack, asked once
    };
    void sortChildren() const;
    void markTransformDirty();
    void clearActions();
    Scheduler* scheduler() const;

    std::shared_ptr<GameContext* const> game_;
    Node* parent_ = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable bool childrenDirty_ = false;
    int z_ = 0;
    unsigned long long arrival_ = 0;  // insertion order among siblings
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int opacity_ = 255;
    bool visible_ = true;
    Color3B color_;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    std::vector<RunningAction> actions_;
    int steppingDepth_ = 0;

    bool running_ = false;
    bool wantsUpdate_ = false;
    mutable std::uint8_t drawKind_ = 0;
    mutable std::uint32_t rank_ = 0;
    mutable std::uint64_t rankStamp_ = 0;
};

using NodePtr = std::shared_ptr<Node>;

}  // namespace engine
