// The fade drawn offscreen and read back by pixel: the old scene darkens to black by the
// midpoint, then the new one comes up from black.
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/screen/TransitionFade.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using desktop_test::IsBlack;
using desktop_test::IsRgb;
using desktop_test::OffscreenWorld;
using engine::Vec2;

// ---- the fade --------------------------------------------------------------------------------

TEST(FadeTransition, DarkensToBlackAtItsMidpointThenShowsTheNewScene) {
    OffscreenWorld world;
    auto white = engine::Sprite::create(
        world.picture("white.png", 1024, 768, desktop_test::solid(desktop_test::kWhite)));
    white->setPosition(512, 384);
    world.scene().addChild(white);
    auto next = engine::Scene::create();
    auto blue = engine::Sprite::create(
        world.picture("blue.png", 1024, 768, desktop_test::solid(desktop_test::kBlue)));
    blue->setPosition(512, 384);
    next->addChild(blue);
    world.controller().replaceScene(engine::TransitionFade::create(1.0, next));
    const std::vector<Vec2> points = {{10, 10}, {512, 384}, {1014, 758}, {900, 100}};

    world.frames(15);  // a quarter: the old scene half dark
    auto* fade = dynamic_cast<engine::TransitionFade*>(world.controller().runningScene());
    ASSERT_NE(fade, nullptr);
    world.render();
    for (Vec2 p : points) {
        EXPECT_GT(world.at(p).r, 80);
        EXPECT_LT(world.at(p).r, 180);
    }

    world.frames(15);  // the midpoint
    ASSERT_GE(fade->overlayOpacity(), 250);
    world.render();
    for (Vec2 p : points) EXPECT_THAT(world.at(p), IsBlack()) << "at " << p.x << ", " << p.y;

    world.frames(31);  // done: the new scene alone
    ASSERT_EQ(world.controller().runningScene(), next.get());
    world.render();
    for (Vec2 p : points) EXPECT_THAT(world.at(p), IsRgb(0, 0, 255, 4));
}

}  // namespace
