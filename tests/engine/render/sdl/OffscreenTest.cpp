// Frames drawn without a window and written as PNG: the picture of the frame, or one line when
// it cannot be written.
#include <string>

#include "engine/core/Log.h"
#include "engine/render/sdl/Offscreen.h"
#include "engine/scene/Sprite.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using desktop_test::IsBlack;
using desktop_test::IsRgb;
using desktop_test::OffscreenWorld;

// ---- snapshots -----------------------------------------------------------------------------------

TEST(Snapshot, WritesThePngOfTheFrameWithoutADisplay) {
    OffscreenWorld world;
    auto sprite =
        engine::Sprite::create(world.picture("red.png", 100, 60, desktop_test::solid(desktop_test::kRed)));
    sprite->setPosition(300, 200);
    world.scene().addChild(sprite);
    const std::string png = world.dir().file("frame.png");
    ASSERT_TRUE(engine::sdl::snapshot(world.controller(), png, 568, 320));

    const engine::picture::DecodedImage read = desktop_test::readPicture(png);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.width, 568);
    EXPECT_EQ(read.height, 320);
    auto pixel = [&](int x, int y) {
        const SDL_Color c = desktop_test::pixelOf(read, x, y);
        return engine::sdl::Rgba{c.r, c.g, c.b, c.a};
    };
    // Design (300, 200) at half the window's size.
    EXPECT_THAT(pixel(166, 237), IsRgb(255, 0, 0, 4));
    EXPECT_THAT(pixel(20, 20), IsBlack());
}

TEST(Snapshot, FailsWithALogLineWhenThePngCannotBeWritten) {
    OffscreenWorld world;
    EXPECT_FALSE(
        engine::sdl::snapshot(world.controller(), world.dir().file("no/such/folder/frame.png"), 64, 64));
    EXPECT_TRUE(engine::logsink::contains("cannot write the picture"));
}

}  // namespace
