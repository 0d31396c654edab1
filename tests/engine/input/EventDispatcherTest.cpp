/*
 * Sends touches and key releases through a headless engine and checks which listeners hear them
 * and in what order. The fixture attaches recording listeners to nodes, and their handlers append
 * to one shared list of strings, so a whole delivery is compared as a sequence. Two parameterized
 * fixtures repeat their checks over several kinds of tree change and over the two ways of
 * switching input off. The last test stands apart from the fixture and checks the coordinates a
 * handler works out from a touch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::EngineTest;
using test::HeadlessEngine;
using test::VecNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InputTest : public EngineTest {
protected:
    // A listener on `node` that writes "<name>:<phase>" for every call and claims when `claims` is set.
    std::shared_ptr<TouchListener> recorder(Node* node, const std::string& name, bool claims) {
        auto l = TouchListener::create();
        // The return value is the claim: the dispatcher sends later phases of a touch only to
        // listeners that returned true for its start. Name and claim are captured by value because
        // the handlers outlive this call.
        l->onTouchBegan = [this, name, claims](const Touch&) {
            events.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](const Touch&) { events.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](const Touch&) { events.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { events.push_back(name + ":cancelled"); };
        dispatcher().addListener(l, node);
        return l;
    }

    // Among siblings of equal z the later one lies in front, so creation order matters in the
    // tests below. The parent keeps the node alive, which is why callers may drop the returned
    // handle at once.
    NodePtr child(Node* parent, int z = 0) {
        auto n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    EventDispatcher& dispatcher() { return engine.controller.eventDispatcher(); }
    // Every touch lands on the same point, so tests tell touches apart by phase and finger id,
    // never by position.
    void send(TouchPhase phase, int id = 0) { engine.touch(phase, {500, 300}, id); }

    std::vector<std::string> events;
};

TEST_F(InputTest, OnlyTheListenerThatClaimedATouchHearsTheRestOfIt) {
    auto back = child(scene.get());
    auto front = child(scene.get());
    // Both nodes have z 0, so the later "front" is asked first. Its refusal lets the touch go on
    // to "claims" and costs it the moved and ended calls.
    recorder(back.get(), "claims", true);
    recorder(front.get(), "refuses", false);

    send(TouchPhase::Began);
    send(TouchPhase::Moved);
    send(TouchPhase::Ended);
    send(TouchPhase::Moved);  // the touch is over

    EXPECT_THAT(events, ElementsAre("refuses:began", "claims:began", "claims:moved", "claims:ended"));
}

TEST_F(InputTest, CancelledEndsAClaimedTouch) {
    recorder(child(scene.get()).get(), "a", true);
    send(TouchPhase::Began);
    // Cancelling closes the claim just as an end does, so the two phases sent after it for the
    // same id reach nobody.
    send(TouchPhase::Cancelled);
    send(TouchPhase::Moved);
    send(TouchPhase::Ended);
    EXPECT_THAT(events, ElementsAre("a:began", "a:cancelled"));
}

TEST_F(InputTest, TouchesAreTrackedByTheirId) {
    recorder(child(scene.get()).get(), "a", true);
    send(TouchPhase::Began, 1);
    // Finger 1 is still down and claimed here; a claim kept per listener without the id would let
    // this through as "a:moved".
    send(TouchPhase::Moved, 2);  // never began
    send(TouchPhase::Ended, 1);
    EXPECT_THAT(events, ElementsAre("a:began", "a:ended"));
}

TEST_F(InputTest, ListenersAreAskedFrontMostFirst) {
    auto back = child(scene.get());
    auto front = child(scene.get(), 1);
    auto behindFront = child(front.get(), -1);
    auto onFront = child(front.get());
    // Registered in an order unrelated to the drawing order.
    recorder(behindFront.get(), "behindFront", false);
    recorder(front.get(), "front", false);
    recorder(back.get(), "back", false);
    recorder(onFront.get(), "onFront", false);

    send(TouchPhase::Began);

    // This is the drawing order reversed. The scene draws back (z 0), then front's subtree (z 1),
    // and within that subtree behindFront (z -1) comes before front itself and onFront (z 0) after
    // it.
    EXPECT_THAT(events, ElementsAre("onFront:began", "front:began", "behindFront:began", "back:began"));
}

// The front-most order is kept between touches and frames, so it must follow every change of
// the tree made between two touches, with no frame in between.
struct OrderChange {
    // Becomes the suffix of the generated test's name.
    const char* label;
    // Changes the tree; returns the node it took out and put back, whose listener left with it.
    Node* (*change)(Node* a, Node* b, Node* parent);
    const char* front;  // asked first after the change
};

class FrontOrderChangeTest : public InputTest, public ::testing::WithParamInterface<OrderChange> {};

TEST_P(FrontOrderChangeTest, TheNextTouchFollowsAChangeMadeSinceTheLast) {
    auto a = child(scene.get(), 1);
    auto b = child(scene.get(), 0);
    recorder(a.get(), "a", false);
    recorder(b.get(), "b", false);
    // A complete first touch makes the dispatcher settle on an order with a (z 1) ahead of b (z
    // 0), which the change below must overturn.
    send(TouchPhase::Began);
    send(TouchPhase::Ended);
    ASSERT_THAT(events, ElementsAre("a:began", "b:began"));
    events.clear();

    // Null means that no node left the tree and both listeners are still registered. Otherwise the
    // moved node needs a new recorder, under its old name so that the expected string still
    // matches.
    if (Node* moved = GetParam().change(a.get(), b.get(), scene.get()))
        recorder(moved, moved == a.get() ? "a" : "b", false);
    send(TouchPhase::Began);
    // Stops the test here if nobody was asked, since front() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), std::string(GetParam().front) + ":began");
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// OrderChange. In each case b starts behind a and ends up in front.
INSTANTIATE_TEST_SUITE_P(Changes, FrontOrderChangeTest,
                         ::testing::Values(OrderChange{"ZRaisedBehind",
                                                       [](Node*, Node* b, Node*) -> Node* {
                                                           // From 0 to 2, past a at 1, without leaving the
                                                           // parent, so its listener stays registered.
                                                           b->setLocalZOrder(2);
                                                           return nullptr;
                                                       },
                                                       "b"},
                                           OrderChange{"MovedUnderTheOther",
                                                       [](Node* a, Node* b, Node*) -> Node* {
                                                           // addChild takes an owning pointer, and only a raw
                                                           // one was passed in.
                                                           NodePtr keep = b->handle();
                                                           b->removeFromParent();
                                                           // A child with z 0 is drawn after its parent, so b
                                                           // now covers a.
                                                           a->addChild(keep, 0);
                                                           return b;
                                                       },
                                                       "b"},
                                           OrderChange{"ReAddedOnTop",
                                                       [](Node*, Node* b, Node* parent) -> Node* {
                                                           NodePtr keep = b->handle();
                                                           b->removeFromParent();
                                                           // Both now have z 1, and the tie goes to the node
                                                           // added last.
                                                           parent->addChild(keep, 1);
                                                           return b;
                                                       },
                                                       "b"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(InputTest, ASwallowingClaimHidesTheTouchFromListenersBehind) {
    auto back = child(scene.get());
    auto front = child(scene.get());
    recorder(back.get(), "back", true);
    // The back listener would claim too if asked, so its silence comes from the swallowing and not
    // from a refusal.
    recorder(front.get(), "front", true)->setSwallowTouches(true);
    send(TouchPhase::Began);
    send(TouchPhase::Ended);
    EXPECT_THAT(events, ElementsAre("front:began", "front:ended"));
}

TEST_F(InputTest, ListenersLiveOnlyWhileTheirNodeIsInTheRunningScene) {
    auto loose = Node::create();
    auto elsewhere = Scene::create();
    auto inOtherScene = child(elsewhere.get());
    recorder(loose.get(), "loose", true);
    recorder(inOtherScene.get(), "otherScene", true);
    send(TouchPhase::Began);
    EXPECT_THAT(events, IsEmpty());

    // The listener was registered while its node was outside any scene; entering the running one
    // is enough to make it live, with no second registration.
    scene->addChild(loose);
    // A new id keeps this touch apart from the first one, which was never ended.
    send(TouchPhase::Began, 1);
    EXPECT_THAT(events, ElementsAre("loose:began"));
}

TEST_F(InputTest, ListenersLeaveWithTheirNodeEvenInTheMiddleOfATouch) {
    auto node = child(scene.get());
    // Counts are compared with this baseline, so listeners registered elsewhere do not upset the
    // test.
    const std::size_t before = dispatcher().listenerCount();
    recorder(node.get(), "a", true);
    auto keys = KeyListener::create();
    keys->onKeyReleased = [this](int) { events.push_back("key"); };
    dispatcher().addListener(keys, node.get());
    ASSERT_EQ(dispatcher().listenerCount(), before + 2);

    send(TouchPhase::Began);
    // The local handle still owns the node, so it is leaving the scene, not being destroyed, that
    // drops both listeners and the open claim.
    node->removeFromParent();
    send(TouchPhase::Moved);
    send(TouchPhase::Ended);
    engine.controller.handleKeyReleased(keycode::kBack);

    EXPECT_THAT(events, ElementsAre("a:began"));
    EXPECT_EQ(dispatcher().listenerCount(), before);
}

TEST_F(InputTest, AListenerThatOwnsAnotherNodeCanBeRemovedSafely) {
    // The node a listener owns goes with the listener; its own listener must go cleanly too.
    auto owned = Node::create();
    recorder(owned.get(), "owned", true);
    auto holder = child(scene.get());
    recorder(holder.get(), "before", false);
    auto l = TouchListener::create();
    // The capture makes this handler an owner of the other node, and the only one once the local
    // handle is reset below.
    l->onTouchBegan = [keep = owned](const Touch&) { return keep != nullptr; };
    dispatcher().addListener(l, holder.get());
    // Registered on the same holder after the owning listener, so the nested removal happens with
    // neighbours on both sides of it.
    recorder(holder.get(), "after", false);
    std::weak_ptr<Node> weakOwned = owned;
    owned.reset();
    l.reset();
    const std::size_t before = dispatcher().listenerCount();

    holder->removeFromParent();

    EXPECT_TRUE(weakOwned.expired());
    // Three listeners sat on the holder and one on the owned node. Dropping the owning listener
    // destroys that node, which takes the fourth along in the same removal.
    EXPECT_EQ(dispatcher().listenerCount(), before - 4);
    // Shows that the dispatcher still delivers after the nested removal.
    recorder(child(scene.get()).get(), "fresh", false);
    send(TouchPhase::Began);
    EXPECT_THAT(events, ElementsAre("fresh:began"));
}

TEST_F(InputTest, AListenerMayRemoveItsOwnNodeWhileHandlingATouch) {
    auto node = child(scene.get());
    std::weak_ptr<Node> weak = node;
    auto l = TouchListener::create();
    // The raw pointer keeps the handler from owning its node, which would stop the node from
    // expiring.
    l->onTouchBegan = [raw = node.get()](const Touch&) {
        raw->removeFromParent();
        return true;
    };
    dispatcher().addListener(l, node.get());
    recorder(child(scene.get(), -1).get(), "behind", false);
    // The scene now holds the last owning handle, so the removal inside the handler can destroy
    // the node while its touch is being delivered.
    node.reset();

    send(TouchPhase::Began);
    send(TouchPhase::Ended);

    EXPECT_TRUE(weak.expired());
    // The claim does not swallow, so the listener behind is still asked after the node in front
    // has gone.
    EXPECT_THAT(events, ElementsAre("behind:began"));
}

// The two switches: a listener's own and the dispatcher's. While either is off nothing gets
// through, not even the rest of a touch claimed before.
enum class Switch { Listener, Dispatcher };

class InputSwitchTest : public InputTest, public ::testing::WithParamInterface<Switch> {
protected:
    // In the dispatcher case the listener is ignored and one switch covers all, so calling this
    // once per listener merely sets the same state again.
    void setOn(EventListener& l, bool on) {
        if (GetParam() == Switch::Listener)
            l.setEnabled(on);
        else
            dispatcher().setEnabled(on);
    }
};

TEST_P(InputSwitchTest, WhileOffNothingIsDeliveredNotEvenTheRestOfAClaimedTouch) {
    auto node = child(scene.get());
    auto l = recorder(node.get(), "a", true);
    auto keys = KeyListener::create();
    keys->onKeyReleased = [this](int) { events.push_back("a:key"); };
    dispatcher().addListener(keys, node.get());

    send(TouchPhase::Began);
    setOn(*l, false);
    setOn(*keys, false);
    send(TouchPhase::Moved);
    send(TouchPhase::Ended);
    // A different finger, to show that a new touch is blocked as well as the rest of the claimed
    // one.
    send(TouchPhase::Began, 1);
    engine.controller.handleKeyReleased(keycode::kBack);
    EXPECT_THAT(events, ElementsAre("a:began"));

    setOn(*l, true);
    setOn(*keys, true);
    engine.controller.handleKeyReleased(keycode::kBack);
    // Only the new key release appears: input that arrived while the switch was off is dropped,
    // not held back for later.
    EXPECT_THAT(events, ElementsAre("a:began", "a:key"));
}

TEST_P(InputSwitchTest, ATouchRefusedAfterTheSwitchComesBackIsNotMistakenForTheOldOne) {
    auto node = child(scene.get());
    bool claim = true;
    auto l = recorder(node.get(), "ignored", false);
    // Replaces only the began handler. The recorder's moved and ended handlers stay, so a claim
    // left over from the first touch would show up as "ignored:moved".
    l->onTouchBegan = [this, &claim](const Touch&) {
        events.push_back(claim ? "claimed" : "refused");
        return claim;
    };

    send(TouchPhase::Began);  // claimed; its end is lost while the switch is off
    setOn(*l, false);
    send(TouchPhase::Ended);
    setOn(*l, true);

    claim = false;
    send(TouchPhase::Began);  // the same finger id, a new touch, refused
    send(TouchPhase::Moved);
    send(TouchPhase::Ended);

    EXPECT_THAT(events, ElementsAre("claimed", "refused"));
}

TEST_P(InputSwitchTest, ASwitchTurnedOffDuringDeliveryHoldsForTheRestOfIt) {
    auto back = recorder(child(scene.get()).get(), "back", true);
    auto front = TouchListener::create();
    // Added later at equal z, this listener is asked first. It returns false, so a claim cannot be
    // the reason that the one behind, willing to claim, hears nothing.
    front->onTouchBegan = [this, &back](const Touch&) {
        events.push_back("front:began");
        setOn(*back, false);  // as a tap that starts a scene change does
        return false;
    };
    dispatcher().addListener(front, child(scene.get()).get());
    send(TouchPhase::Began);
    EXPECT_THAT(events, ElementsAre("front:began"));
}

TEST_P(InputSwitchTest, OffForOneListenerOrAllIsHonouredByTheOthers) {
    auto a = recorder(child(scene.get()).get(), "a", false);
    recorder(child(scene.get()).get(), "b", false);
    setOn(*a, false);
    send(TouchPhase::Began);
    // One listener's switch must leave its neighbour working, while the dispatcher's silences
    // both.
    if (GetParam() == Switch::Listener)
        EXPECT_THAT(events, ElementsAre("b:began"));
    else
        EXPECT_THAT(events, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Switches, InputSwitchTest, ::testing::Values(Switch::Listener, Switch::Dispatcher),
                         [](const auto& info) {
                             return std::string(info.param == Switch::Listener ? "listener" : "dispatcher");
                         });

TEST_F(InputTest, BackAndEscapeShareKeyCodeSix) {
    EXPECT_EQ(keycode::kBack, 6);
    EXPECT_EQ(keycode::kEscape, 6);
    std::vector<int> codes;
    auto keys = KeyListener::create();
    keys->onKeyReleased = [&codes](int code) { codes.push_back(code); };
    dispatcher().addListener(keys, scene.get());
    engine.controller.handleKeyReleased(keycode::kEscape);
    // A code other than the shared one also reaches the handler, unchanged.
    engine.controller.handleKeyReleased(42);
    EXPECT_THAT(codes, ElementsAre(6, 42));
}

TEST_F(InputTest, AListenerNeedsANode) {
    auto l = TouchListener::create();
    const std::size_t before = dispatcher().listenerCount();
    // Without a node the listener is turned down: the count stays the same and the log gets a
    // message naming the call.
    dispatcher().addListener(l, nullptr);
    EXPECT_EQ(dispatcher().listenerCount(), before);
    EXPECT_TRUE(logsink::contains("addListener"));
}

// A handler takes the design point into its node's own space.
TEST(InputSpaceTest, ATouchLandsInTheNodesOwnSpaceThroughAStretchedView) {
    // The frame has other proportions than the 1024 x 768 design size, so x and y are scaled by
    // different factors.
    HeadlessEngine engine({1136, 640});
    auto scene = engine.runNewScene();
    auto node = Node::create();
    node->setPosition(300, 200);
    node->setScale(2);
    node->setRotation(90);
    scene->addChild(node);
    // A start value far from the expected point, so the test fails if the handler is not called.
    Vec2 local{-1, -1};
    auto l = TouchListener::create();
    l->onTouchBegan = [&local, raw = node.get()](const Touch& t) {
        // Undoes the node's position, rotation and scale in turn: (300, 180) less (300, 200) is
        // (0, -20), turned back by 90 degrees (20, 0), halved (10, 0).
        local = raw->convertToNodeSpace(t.location());
        return true;
    };
    engine.controller.eventDispatcher().addListener(l, node.get());

    // Design (300, 180) is 10 units along the node's x axis: scaled to 20, turned to point down.
    const FramePoint pixel{300 * 1136.0f / 1024, (768 - 180) * 640.0f / 768};
    engine.controller.handleTouch(TouchPhase::Began, 0, pixel);

    EXPECT_THAT(local, VecNear(Vec2(10, 0), 1e-3f));
}

}  // namespace
}  // namespace engine
