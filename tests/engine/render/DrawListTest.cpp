/*
 * Builds small scenes in a headless engine and checks the flat list that buildDrawList makes of
 * them: its order, what is left out, and what each item carries. The fixture's constructor puts a
 * temporary folder on the asset search path, and its helper writes a real 40 x 20 PNG there for
 * each sprite, so sizes are known and a picture's name identifies its sprite in the results. The
 * list is built afresh at each query, so a test can change a node and look again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/TransitionFade.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::EngineTest;
using test::kNear;
using test::VecNear;
using test::writePng;
using ::testing::ElementsAre;

class DrawListTest : public EngineTest {
protected:
    DrawListTest() { assets::prependSearchPath(pictures.path().string()); }

    // The PNG is written before the sprite is created, since a sprite whose picture is not found
    // becomes a placeholder. The parent keeps the sprite alive, so callers may drop the returned
    // pointer.
    std::shared_ptr<Sprite> sprite(const std::string& picture, Node* parent, int z = 0) {
        writePng(pictures.path(), picture, 40, 20);
        auto s = Sprite::create(picture);
        parent->addChild(s, z);
        return s;
    }

    std::vector<std::string> drawnPictures(const Node* root = nullptr) const {
        std::vector<std::string> out;
        for (const auto& item : buildDrawList(engine.controller, root)) out.push_back(item.picture);
        return out;
    }

    // Null when the node is not drawn. The pointer leads into the fixture's list, which the next
    // call replaces, so use it before asking for another node.
    const DrawItem* itemFor(const Node* node) const {
        items = buildDrawList(engine.controller);
        for (const auto& item : items)
            if (item.node == node) return &item;
        return nullptr;
    }

    test::TempFolder pictures;
    mutable std::vector<DrawItem> items;
};

// The sprite at -2 brings its whole subtree before the one at -1, even its own child at 1. The two
// children at 0 keep the order they were added in, although one at 2 was added between them.
TEST_F(DrawListTest, ChildrenGoByZThenInsertionAndThoseBelowZeroBeforeTheirParent) {
    auto parent = sprite("parent.png", scene.get());
    auto a = sprite("a.png", parent.get(), -2);
    sprite("b.png", parent.get(), -1);
    sprite("c.png", parent.get(), 0);
    sprite("d.png", parent.get(), 2);
    sprite("a1.png", a.get(), -1);
    sprite("a2.png", a.get(), 1);
    sprite("c2.png", parent.get(), 0);

    EXPECT_THAT(drawnPictures(),
                ElementsAre("a1.png", "a.png", "a2.png", "b.png", "parent.png", "c.png", "c2.png", "d.png"));

    // The node order has one entry more than the pictures: a nameless node at the front that draws
    // none.
    std::vector<std::string> order;
    for (Node* n : engine.controller.drawOrder()) order.push_back(n->name());
    EXPECT_THAT(order, ElementsAre("", "a1.png", "a.png", "a2.png", "b.png", "parent.png", "c.png", "c2.png",
                                   "d.png"));
}

TEST_F(DrawListTest, AHiddenNodeHidesItsSubtree) {
    auto parent = sprite("parent.png", scene.get());
    sprite("child.png", parent.get());
    sprite("other.png", scene.get());
    parent->setVisible(false);
    EXPECT_THAT(drawnPictures(), ElementsAre("other.png"));
}

TEST_F(DrawListTest, OpacityBelongsToEachNodeAlone) {
    auto parent = sprite("parent.png", scene.get());
    auto child = sprite("child.png", parent.get());
    auto faint = sprite("faint.png", parent.get());
    parent->setOpacity(0);
    // 51 / 255 is the alpha of 0.2 expected below; the parent's 0 does not multiply into it.
    faint->setOpacity(51);

    EXPECT_THAT(drawnPictures(), ElementsAre("child.png", "faint.png")) << "a clear parent is not drawn";
    ASSERT_NE(itemFor(child.get()), nullptr);
    EXPECT_FLOAT_EQ(itemFor(child.get())->alpha, 1.0f);
    EXPECT_FLOAT_EQ(itemFor(faint.get())->alpha, 0.2f);

    parent->setOpacity(128);
    EXPECT_FLOAT_EQ(itemFor(child.get())->alpha, 1.0f);
    EXPECT_NEAR(itemFor(parent.get())->alpha, 128 / 255.0f, 1e-6f);
}

TEST_F(DrawListTest, ItemsCarryTheWorldTransformColourFlipAndPlaceholder) {
    auto holder = Node::create();
    holder->setPosition(10, 0);
    holder->setScale(2);
    scene->addChild(holder);
    auto s = sprite("box.png", holder.get());  // 40 x 20, anchor centre
    s->setPosition(100, 100);
    s->setColor(Color3B::blue());
    s->setFlippedX(true);
    auto missing = Sprite::create(test::uniqueName(".png"));
    scene->addChild(missing);

    const DrawItem* item = itemFor(s.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, DrawItem::Kind::Picture);
    EXPECT_EQ(item->size, Size(40, 20));
    // Content (0, 0) is 20 x 10 left and below the sprite's position, doubled by the holder.
    EXPECT_THAT(item->transform.apply(Vec2{0, 0}), VecNear(Vec2(170, 180), kNear));
    // The opposite corner: (100 + 20, 100 + 10) doubled is (240, 220), and the holder's own x of
    // 10 is added undoubled.
    EXPECT_THAT(item->transform.apply(Vec2{40, 20}), VecNear(Vec2(250, 220), kNear));
    EXPECT_EQ(item->color, Color3B::blue());
    // The flip travels as a flag; the corners checked above are not mirrored by it.
    EXPECT_TRUE(item->flipX);
    EXPECT_FALSE(item->placeholder);

    // This rebuilds the list, so the earlier item must not be read from here on.
    const DrawItem* placeholder = itemFor(missing.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->placeholder);
    EXPECT_EQ(placeholder->size, Sprite::kPlaceholderSize);
}

TEST_F(DrawListTest, AGivenRootDrawsOnlyItsSubtree) {
    auto parent = sprite("parent.png", scene.get());
    sprite("child.png", parent.get());
    sprite("other.png", scene.get());
    EXPECT_THAT(drawnPictures(parent.get()), ElementsAre("parent.png", "child.png"));
}

TEST_F(DrawListTest, TheFadeDrawsABlackCoverOnTopOfEverything) {
    sprite("old.png", scene.get());
    auto next = Scene::create();
    sprite("new.png", next.get());
    engine.controller.replaceScene(TransitionFade::create(1.0, next));
    // Stops halfway through the darkening, which both the hidden new scene and the cover's alpha
    // of 0.5 depend on; another duration or frame count would move them.
    engine.frames(15);

    const auto list = buildDrawList(engine.controller);
    ASSERT_EQ(list.size(), 2u) << "the old scene and the cover; the new one is still hidden";
    EXPECT_EQ(list[0].picture, "old.png");
    const DrawItem& cover = list.back();
    EXPECT_EQ(cover.kind, DrawItem::Kind::Fill);
    EXPECT_EQ(cover.color, Color3B::black());
    EXPECT_EQ(cover.size, test::HeadlessEngine::kDesign);
    EXPECT_NEAR(cover.alpha, 0.5f, 0.01f);
}

}  // namespace
}  // namespace engine
