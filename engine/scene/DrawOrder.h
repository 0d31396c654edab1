#pragma once
// The nodes under a root in drawing order (back to front, those with z < 0 before their
// parent), kept from frame to frame and worked out again only when the tree has changed. The
// frame's game time runs over this order, and touches are handed front-most first by it, so
// neither builds it anew.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Node;
class Scheduler;

class DrawOrder {
public:
    static constexpr std::size_t kNotDrawn = static_cast<std::size_t>(-1);

    // The order of the tree under `root` (empty for null).
    const std::vector<Node*>& of(const Node* root);

    // 0 for the front-most node under `root`, counting back; kNotDrawn when `node` is not there.
    std::size_t frontRank(const Node* root, const Node* node);

    // One frame of game time over the nodes under `root`, as they stood when it began: every
    // running node's actions, then the timers, then the per-frame updates. A node that goes during
    // the frame is skipped from then on; one that comes waits for the next frame.
    void advance(Node* root, double dt, Scheduler& scheduler);

    // Called by every node as it is destroyed, so a frame under way never reaches it again.
    static void nodeGone(const Node* node);

private:
    bool gone(const Node* node) const;

    std::vector<Node*> order_;
    const Node* root_ = nullptr;
    std::uint64_t version_ = 0;

    // The order's ranks are written on its nodes under a stamp no other order has used.
    std::uint64_t rankStamp_ = 0;
    std::uint64_t ranksVersion_ = 0;
    const Node* ranksRoot_ = nullptr;

    std::vector<Node*> frame_;     // the order as the frame under way began
    std::vector<Node*> updating_;  // those of frame_ that simulate (Node::wantsUpdate)
};

}  // namespace engine
