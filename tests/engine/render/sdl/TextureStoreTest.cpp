// A renderer's live textures: kept while in use, released once unused for the store's idle frames.
#include "engine/scene/Sprite.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using desktop_test::OffscreenWorld;

// ---- textures come and go ------------------------------------------------------------------

TEST(TextureStore, KeepsTexturesInUseAndReleasesThoseUnusedForItsIdleFrames) {
    constexpr int kIdle = 3;
    OffscreenWorld world({1136, 640}, {1024, 768}, kIdle);
    auto sprite =
        engine::Sprite::create(world.picture("red.png", 100, 60, desktop_test::solid(desktop_test::kRed)));
    sprite->setPosition(512, 384);
    world.scene().addChild(sprite);
    for (int i = 0; i < 10; ++i) world.render();
    EXPECT_TRUE(world.out().store().holds("red.png"));

    sprite->removeFromParent();
    for (int i = 0; i < kIdle - 1; ++i) world.render();
    EXPECT_TRUE(world.out().store().holds("red.png"));  // a sprite back soon finds it still there
    world.render();
    EXPECT_FALSE(world.out().store().holds("red.png"));
    EXPECT_EQ(world.out().store().size(), 0u);
}

}  // namespace
