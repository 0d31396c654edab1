/*
 * Exercises scene nodes through three groups of tests: placement, child order and ownership. The
 * placement tests work on nodes in no scene and compare boxes and converted points with
 * hand-computed numbers, or with a second node whose transform was never cached. The child tests
 * check draw order and refused additions. The ownership tests use the engine fixture's scene and
 * step it frame by frame; they drop their own pointers, so that the tree is the last owner, and
 * watch through weak pointers what is freed or stopped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/action/Actions.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::EngineTest;
using test::kFrame;
using test::kNear;
using test::RectNear;
using test::VecNear;
using ::testing::ElementsAre;

// ---- placement ----

struct BoxCase {
    const char* label;
    Vec2 anchor;
    Vec2 position;
    // A negative scale mirrors the content; the expected box still has a positive width and
    // height.
    float scaleX, scaleY;
    float rotation;
    Rect expected;  // in the parent's space; the content is 100 x 50 throughout
};

class BoundingBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBoxTest, IsTheAxisAlignedBoxAroundTheTransformedContent) {
    const auto& c = GetParam();
    auto node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    // The tolerance is 0.01 because the eighth turn's numbers are written to three decimals only.
    EXPECT_THAT(node->boundingBox(), RectNear(c.expected, 0.01f));
}

// Unturned, the corner is position minus anchor times scaled size: centred at (10, 20) the box
// starts at 10 - 50 = -40 and 20 - 25 = -5. A quarter turn about the centre swaps the sides to 50
// x 100, so it starts at 10 - 25 = -15 and 20 - 50 = -30. The eighth turn has sides of (100 + 50)
// x cos 45 = 106.066. The last case fixes the order: scaling first gives 200 x 50, turned to 50 x
// 200; turning first would give 100 x 100. Labels become test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBoxTest,
    ::testing::Values(
        BoxCase{"anchorBottomLeft", {0, 0}, {10, 20}, 1, 1, 0, {10, 20, 100, 50}},
        BoxCase{"anchorCentre", {0.5f, 0.5f}, {10, 20}, 1, 1, 0, {-40, -5, 100, 50}},
        BoxCase{"anchorTopRight", {1, 1}, {0, 0}, 1, 1, 0, {-100, -50, 100, 50}},
        BoxCase{"scaledAboutTheAnchor", {0.5f, 0.5f}, {10, 20}, 2, 3, 0, {-90, -55, 200, 150}},
        BoxCase{"mirroredInX", {0, 0}, {0, 0}, -1, 1, 0, {-100, 0, 100, 50}},
        BoxCase{"quarterTurnAboutCentre", {0.5f, 0.5f}, {10, 20}, 1, 1, 90, {-15, -30, 50, 100}},
        BoxCase{"quarterTurnAboutCornerGoesDown", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        BoxCase{"eighthTurn", {0.5f, 0.5f}, {0, 0}, 1, 1, 45, {-53.033f, -53.033f, 106.066f, 106.066f}},
        BoxCase{"scaledAndTurned", {0.5f, 0.5f}, {0, 0}, 2, 1, 90, {-25, -100, 50, 200}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NodePlacementTest, PositiveRotationTurnsClockwiseOnScreen) {
    auto node = Node::create();
    node->setPosition(100, 100);
    node->setRotation(90);
    // A point to the node's right ends up below it: y is up, clockwise runs right -> down.
    EXPECT_THAT(node->convertToWorldSpace({10, 0}), VecNear(Vec2(100, 90), kNear));
}

TEST(NodePlacementTest, SpaceConversionsRunThroughEveryParent) {
    auto outer = Node::create();
    outer->setPosition(200, 100);
    outer->setScale(2);
    auto inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(90);
    outer->addChild(inner);

    // Innermost first: (5, 0) turned a quarter clockwise is (0, -5), moved by inner's position
    // (10, -5), doubled by outer (20, -10), and moved by outer's position (220, 90).
    EXPECT_THAT(inner->convertToWorldSpace({5, 0}), VecNear(Vec2(220, 90), kNear));
    // The same point taken back, so the inverse must undo both parents' steps in the opposite
    // order.
    EXPECT_THAT(inner->convertToNodeSpace({220, 90}), VecNear(Vec2(5, 0), kNear));
}

// Values outside 0 to 255 are held to the nearer end rather than wrapped: 400 reads back as 255
// and -3 as 0. The child keeps 255 while its parent is at 0.
TEST(NodePlacementTest, OpacityIsClampedAndBelongsToEachNodeAlone) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(400);
    EXPECT_EQ(parent->opacity(), 255);
    parent->setOpacity(-3);
    EXPECT_EQ(parent->opacity(), 0);
    EXPECT_EQ(child->opacity(), 255);
}

// Every input of the cached node-to-parent transform must refresh it when it changes.
struct TransformInputCase {
    const char* label;
    // Runs once on each of two nodes, so it must set absolute values; anything that depended on
    // earlier calls would make the two differ.
    std::function<void(Node&)> change;
};

class CachedTransformTest : public ::testing::TestWithParam<TransformInputCase> {};

// Changes a node whose transform is already cached, then makes the same change on a fresh node
// that has never computed one. The fresh node can hold nothing stale, so any difference between
// the two is a missed refresh.
TEST_P(CachedTransformTest, IsRecomputedWhenAnInputChanges) {
    // The content size, anchor, scale and rotation are all non-trivial so that each change has an
    // effect: with an empty content size, for example, moving the anchor would shift nothing.
    const auto arrange = [](Node& n) {
        n.setContentSize({40, 30});
        n.setAnchorPoint({0.25f, 0.75f});
        n.setPosition(12, 34);
        n.setScale(1.5f, 0.5f);
        n.setRotation(20);
    };
    auto node = Node::create();
    arrange(*node);
    // Held by value, so the old transform is still there for the last check after the node has
    // changed.
    const AffineTransform before = node->nodeToParentTransform();  // fills the cache
    GetParam().change(*node);

    auto fresh = Node::create();
    arrange(*fresh);
    GetParam().change(*fresh);
    const AffineTransform& expected = fresh->nodeToParentTransform();
    const AffineTransform& got = node->nodeToParentTransform();

    const Vec2 probe{7, 3};
    EXPECT_THAT(got.apply(probe), VecNear(expected.apply(probe), kNear));
    EXPECT_THAT(node->boundingBox(), RectNear(fresh->boundingBox(), kNear));
    // Guards the test itself: a change that left the transform as it was would pass the
    // comparisons above even with a stale cache.
    EXPECT_GT((got.apply(probe) - before.apply(probe)).length(), 0.01f) << "the change should move the probe";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CachedTransformTest,
    ::testing::Values(TransformInputCase{"position", [](Node& n) { n.setPosition(50, -8); }},
                      TransformInputCase{"anchor",
                                         [](Node& n) {
                                             n.setAnchorPoint({1, 0});
                                         }},
                      TransformInputCase{"contentSize",
                                         [](Node& n) {
                                             n.setContentSize({80, 90});
                                         }},
                      TransformInputCase{"uniformScale", [](Node& n) { n.setScale(3); }},
                      TransformInputCase{"scaleX", [](Node& n) { n.setScaleX(-1); }},
                      TransformInputCase{"scaleY", [](Node& n) { n.setScaleY(2); }},
                      TransformInputCase{"rotation", [](Node& n) { n.setRotation(-70); }}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- children ----

std::vector<std::string> namesOf(const std::vector<NodePtr>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n->name());
    return out;
}

NodePtr named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}

TEST(NodeChildrenTest, AreOrderedByZThenByInsertion) {
    auto parent = Node::create();
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    // d has z -1 and b has 0; a and c tie at 1, and a was added first.
    EXPECT_THAT(namesOf(parent->children()), ElementsAre("d", "b", "a", "c"));

    c->setLocalZOrder(-5);
    // At -5, c now comes before d at -1; the others keep their order.
    EXPECT_THAT(namesOf(parent->children()), ElementsAre("c", "d", "b", "a"));
    // Equal z again: the earlier insertion goes first, whatever the order of the z changes.
    a->setLocalZOrder(0);
    // a now ties with b at 0 and goes ahead of it, having been added before it.
    EXPECT_THAT(namesOf(parent->children()), ElementsAre("c", "d", "a", "b"));
}

TEST(NodeChildrenTest, BadAdditionsAreLoggedAndIgnored) {
    // Empties the log so that the count at the end covers only this test's four bad additions.
    logsink::clear();
    auto root = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    auto other = Node::create();

    other->addChild(child);  // already has a parent
    other->addChild(nullptr);
    grandchild->addChild(root);  // would close a loop
    other->addChild(other);      // itself

    // A refused addition must leave both sides untouched: child stays under root, and neither
    // other nor grandchild gains a child.
    EXPECT_EQ(child->parent(), root.get());
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(other->children().empty());
    EXPECT_TRUE(grandchild->children().empty());
    EXPECT_THAT(child->children(), ElementsAre(grandchild));
    int errors = 0;
    // The comparison adds 1 for each error entry; other priorities add 0.
    for (const auto& e : logsink::entries()) errors += e.priority == LogPriority::Error;
    EXPECT_EQ(errors, 4);
}

// ---- ownership, in a running scene ----

class NodeOwnershipTest : public EngineTest {};

// Neither answer belongs to the child alone: the scene is found through its ancestors, and running
// switches on and off as the parent above it is attached and removed.
TEST_F(NodeOwnershipTest, SceneFindsTheRootAndRunningFollowsTheTree) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    EXPECT_EQ(child->scene(), nullptr);
    EXPECT_FALSE(child->isRunning());

    scene->addChild(parent);
    EXPECT_EQ(child->scene(), scene.get());
    EXPECT_TRUE(child->isRunning());

    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeOwnershipTest, LeavingTheRunningTreeStopsActionsTimersAndListeners) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // Both timers and the touch callback share this counter, so one check at the end covers all
    // three.
    int fired = 0;
    child->runAction(actions::moveBy(1, {100, 0}));
    child->scheduleOnce([&fired] { ++fired; }, 0.1, "once");
    child->schedule([&fired] { ++fired; }, 0.1, "every");
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&fired](const Touch&) { return ++fired > 0; };
    auto& dispatcher = engine.controller.eventDispatcher();
    // Counted before adding, so that listeners already registered by the fixture do not matter.
    const std::size_t listenersBefore = dispatcher.listenerCount();
    dispatcher.addListener(listener, child.get());

    // The parent is removed, not the child that owns the work, so the stop has to reach down the
    // subtree.
    parent->removeFromParent();

    EXPECT_EQ(child->numberOfRunningActions(), 0);
    EXPECT_FALSE(child->isScheduled("once"));
    EXPECT_FALSE(child->isScheduled("every"));
    EXPECT_EQ(dispatcher.listenerCount(), listenersBefore);

    // They do not come back when the node returns.
    scene->addChild(parent);
    engine.frames(30);
    engine.touch(TouchPhase::Began, {512, 384});
    EXPECT_EQ(fired, 0);
    // No frame ran before the removal, so the move had not started; any offset now would mean the
    // action came back.
    EXPECT_EQ(child->position(), Vec2(0, 0));
}

TEST_F(NodeOwnershipTest, DestroyingANodeFreesItsWholeSubtree) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    child->addChild(grandchild);
    parent->addChild(child);
    scene->addChild(parent);
    std::weak_ptr<Node> p = parent, c = child, g = grandchild;
    // A plain pointer to reach the node without owning it; it is valid only while the scene holds
    // the node, which the assertion below confirms before it is used.
    Node* raw = parent.get();
    parent.reset();
    child.reset();
    grandchild.reset();
    ASSERT_FALSE(p.expired());  // the scene owns it

    // Drops the last owner of parent, which frees child and then grandchild, as each was owned
    // only by the node above it.
    raw->removeFromParent();

    EXPECT_TRUE(p.expired());
    EXPECT_TRUE(c.expired());
    EXPECT_TRUE(g.expired());
}

TEST_F(NodeOwnershipTest, NoCallbackRunsAfterItsNodeIsGone) {
    bool ran = false;
    std::weak_ptr<Node> gone;
    {
        auto node = Node::create();
        scene->addChild(node);
        node->runAction(actions::sequence(actions::delay(0.1), actions::callFunc([&ran] { ran = true; })));
        node->scheduleOnce([&ran] { ran = true; }, 0.1, "once");
        gone = node;
        // The local pointer still holds the node here; it is destroyed at the closing brace, with
        // both callbacks still waiting.
        node->removeFromParent();
    }
    ASSERT_TRUE(gone.expired());
    engine.frames(20);
    EXPECT_FALSE(ran);
    // The timer has to be taken out of the scheduler, not merely skipped when it falls due.
    EXPECT_EQ(engine.controller.scheduler().pendingCount(), 0u);
}

// This node never joins a scene, so no removal step can do the cleaning up; its destruction has to
// cancel the timer and drop the listener.
TEST_F(NodeOwnershipTest, ANodeThatNeverRanLeavesNoTimerOrListenerBehindWhenDestroyed) {
    auto& dispatcher = engine.controller.eventDispatcher();
    const std::size_t listenersBefore = dispatcher.listenerCount();
    bool ran = false;
    {
        auto node = Node::create();
        node->scheduleOnce([&ran] { ran = true; }, 0.05, "soon");
        auto listener = TouchListener::create();
        listener->onTouchBegan = [&ran](const Touch&) { return ran = true; };
        dispatcher.addListener(listener, node.get());
    }
    EXPECT_EQ(dispatcher.listenerCount(), listenersBefore);
    engine.frames(10);
    engine.touch(TouchPhase::Began, {10, 10});
    EXPECT_FALSE(ran);
}

TEST_F(NodeOwnershipTest, ANodeMayRemoveItselfInItsOwnActionCallback) {
    auto node = Node::create();
    scene->addChild(node);
    std::weak_ptr<Node> weak = node;
    bool afterwards = false;
    // The callback holds a plain pointer. A shared one would keep the node alive through its own
    // action, and it would never expire.
    node->runAction(actions::sequence(actions::delay(0.05),
                                      actions::callFunc([n = node.get()] { n->removeFromParent(); }),
                                      actions::callFunc([&afterwards] { afterwards = true; })));
    // Leaves the scene as the only lasting owner, so the removal happens while the node's own
    // action is being run.
    node.reset();

    engine.frames(10);

    EXPECT_TRUE(weak.expired());
    // The sequence has to stop at the removal, although its next step was due at once.
    EXPECT_FALSE(afterwards);
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(NodeOwnershipTest, RemovingAllChildrenLetsEachLeave) {
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    std::weak_ptr<Node> wa = a, wb = b;
    a.reset();
    b.reset();
    scene->removeAllChildren();
    EXPECT_TRUE(wa.expired());
    EXPECT_TRUE(wb.expired());
    // The one node left is the scene itself.
    EXPECT_EQ(engine.controller.liveNodeCount(), 1u);
}

}  // namespace
}  // namespace engine
