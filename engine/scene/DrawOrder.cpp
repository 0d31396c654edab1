#include "engine/scene/DrawOrder.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/time/Scheduler.h"

namespace engine {
namespace {

// Nodes destroyed while a frame is under way, so it skips them. An address that comes back for
// a new node in the same frame is skipped too, which is right: a new node waits for the next frame.
int g_framesUnderWay = 0;
std::vector<const Node*>& goneDuringFrame() {
    static std::vector<const Node*> gone;
    return gone;
}

// From this many nodes on, a scene with its actions outgrows the caches.
constexpr std::size_t kLargeScene = 4096;
// Turns between the levels asked for ahead: far enough to cover memory's latency when other
// cores load the memory bus too (with 4 the cost per sprite of a 100,000-sprite frame rose by a
// tenth on a busy machine; with 12 it holds).
constexpr std::size_t kAhead = 12;

void prefetchNode(const Node* n) {
    const char* p = reinterpret_cast<const char*>(n);
    for (std::size_t at = 0; at < sizeof(Node); at += 64) __builtin_prefetch(p + at);
}

void collect(Node* n, std::vector<Node*>& out) {
    const auto& kids = n->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collect(kids[i].get(), out);
    out.push_back(n);
    for (; i < kids.size(); ++i) collect(kids[i].get(), out);
}

}  // namespace

void DrawOrder::nodeGone(const Node* node) {
    if (g_framesUnderWay > 0) goneDuringFrame().push_back(node);
}

bool DrawOrder::gone(const Node* node) const {
    const auto& g = goneDuringFrame();
    return !g.empty() && std::find(g.begin(), g.end(), node) != g.end();
}

const std::vector<Node*>& DrawOrder::of(const Node* root) {
    const std::uint64_t now = Node::treeVersion();
    if (root != root_ || now != version_) {
        order_.clear();
        // Walking the children sorts them, which does not change the tree's version.
        if (root) collect(const_cast<Node*>(root), order_);
        root_ = root;
        version_ = now;
    }
    return order_;
}

std::size_t DrawOrder::frontRank(const Node* root, const Node* node) {
    static std::uint64_t stamps = 0;
    const auto& order = of(root);
    if (rankStamp_ == 0 || ranksRoot_ != root || ranksVersion_ != version_) {
        rankStamp_ = ++stamps;
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i]->setDrawRank(rankStamp_, static_cast<std::uint32_t>(order.size() - 1 - i));
        ranksRoot_ = root;
        ranksVersion_ = version_;
    }
    std::uint32_t rank = 0;
    return node && node->drawRank(rankStamp_, rank) ? rank : kNotDrawn;
}

void DrawOrder::advance(Node* root, double dt, Scheduler& scheduler) {
    frame_ = of(root);  // a copy: the tree may change while the frame runs
    updating_.clear();
    ++g_framesUnderWay;
    scheduler.holdNewTimers();
    const std::size_t count = frame_.size();
    const bool large = count >= kLargeScene;
    for (std::size_t i = 0; i < count; ++i) {
        // A scene larger than the caches: what a node's turn reads is asked for a few turns ahead,
        // each level once the one it is found through has had time to arrive.
        if (large) {
            if (i + 3 * kAhead < count) prefetchNode(frame_[i + 3 * kAhead]);
            if (i + 2 * kAhead < count && !gone(frame_[i + 2 * kAhead]))
                frame_[i + 2 * kAhead]->prefetchActions(0);
            if (i + kAhead < count && !gone(frame_[i + kAhead])) frame_[i + kAhead]->prefetchActions(1);
        }
        Node* n = frame_[i];
        if (gone(n)) continue;
        // Those that simulate are noted on the way, so the updates need not walk every node again.
        if (n->wantsUpdate()) updating_.push_back(n);
        if (n->isRunning()) n->stepActions(dt);
    }
    scheduler.update(dt);
    for (Node* n : updating_)
        if (!gone(n) && n->isRunning()) n->update(dt);
    if (--g_framesUnderWay == 0) goneDuringFrame().clear();
}

}  // namespace engine
