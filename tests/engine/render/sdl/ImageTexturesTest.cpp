// The table of valid pictures drawn as they should look, each over a picture of one colour: the
// kinds a tool or an optimiser writes (RGBA, RGB, grey, grey with alpha, indexed colour with and
// without transparency, 16-bit samples, interlaced), their clear parts showing what is beneath,
// their half-clear parts blending with it. And a large picture with clear parts, decoded ahead
// and filled in bands over frames, drawn over another.
#include <string>

#include "engine/scene/Sprite.h"
#include "tests/support/OffscreenFixture.h"
#include "tests/support/PictureTable.h"

namespace {

using desktop_test::OffscreenWorld;

constexpr SDL_Color kBeneath{60, 200, 230, 255};

// `c` drawn over `under` with its alpha.
SDL_Color over(testpng::Rgba c, SDL_Color under) {
    const auto mix = [&](int top, int bottom) {
        return static_cast<Uint8>((top * c.a + bottom * (255 - c.a) + 127) / 255);
    };
    return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255};
}

// The design point at the middle of quadrant `q` of a w x h picture centred at (512, 384).
engine::Vec2 quadrantMiddle(int q, int w, int h) {
    const float dx = static_cast<float>(w) / 4, dy = static_cast<float>(h) / 4;
    return {512 + (q % 2 ? dx : -dx), 384 + (q / 2 ? -dy : dy)};
}

class TheTableOfValidPictures : public ::testing::TestWithParam<pictable::Entry> {};

TEST_P(TheTableOfValidPictures, IsDrawnAsItShouldLook) {
    const pictable::Entry& e = GetParam();
    OffscreenWorld world({1024, 768}, {1024, 768});
    auto beneath =
        engine::Sprite::create(world.picture("beneath.png", 64, 48, desktop_test::solid(kBeneath)));
    beneath->setScale(16);
    beneath->setPosition(512, 384);
    world.scene().addChild(beneath);
    ASSERT_TRUE(testpng::write(world.dir().file(e.name), pictable::encode(e)));
    auto sprite = engine::Sprite::create(e.name);
    ASSERT_EQ(sprite->contentSize(), engine::Size(static_cast<float>(e.width), static_cast<float>(e.height)));
    sprite->setPosition(512, 384);
    world.scene().addChild(sprite);
    world.render();
    EXPECT_TRUE(world.out().store().holds(e.name));
    for (int q = 0; q < 4; ++q) {
        const SDL_Color want = over(pictable::quadrantColour(e.kind, q), kBeneath);
        EXPECT_THAT(world.at(quadrantMiddle(q, e.width, e.height)),
                    desktop_test::IsRgb(want.r, want.g, want.b, 3))
            << "quadrant " << q;
    }
    EXPECT_EQ(world.out().store().opaque(engine::PictureName(e.name)), !pictable::holdsAlpha(e.kind));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TheTableOfValidPictures, ::testing::ValuesIn(pictable::table()),
                         [](const auto& info) { return std::string(testpng::nameOf(info.param.kind)); });

// A full-screen picture with a clear window in it and a half-clear band, decoded ahead and filled
// a band of rows a frame, then drawn over red: the window shows the red, the band mixes with it.
TEST(LargeTranslucentPicture, DecodedAheadAndFilledInBandsShowsWhatIsBeneath) {
    OffscreenWorld world({1024, 768}, {1024, 768});
    constexpr int kW = 1280, kH = 768;
    const auto paint = [](int x, int y) {
        if (x >= 440 && x < 840 && y >= 284 && y < 484) return SDL_Color{10, 10, 10, 0};  // the window
        if (y < 100) return SDL_Color{200, 40, 160, 128};                                 // the band
        return SDL_Color{30, 90, 200, 255};
    };
    world.picture("curtain.png", kW, kH, paint);
    const std::string red = world.picture("red.png", 64, 48, desktop_test::solid(desktop_test::kRed));
    auto beneath = engine::Sprite::create(red);
    beneath->setScale(20);
    beneath->setPosition(512, 384);
    world.scene().addChild(beneath);
    world.render();

    engine::sdl::PictureStreamer& pictures = world.out().streamer();
    pictures.setUploadPace(2, 1e-9);  // a band a frame
    pictures.tell({engine::PictureName("curtain.png")});
    pictures.waitForDecodes();
    int frames = 0;
    bool banded = false;
    while (!world.out().store().holds("curtain.png") && frames < 20) {
        world.render();
        banded = banded || pictures.stage(engine::PictureName("curtain.png")) ==
                               engine::sdl::PictureStreamer::Stage::Uploading;
        ++frames;
    }
    ASSERT_TRUE(world.out().store().holds("curtain.png"));
    EXPECT_TRUE(banded) << "filled over frames, not made whole in one";
    EXPECT_GE(frames, 3);
    EXPECT_EQ(pictures.counts().decodedOnDraw, 1u) << "only the red picture was decoded when drawn";

    auto curtain = engine::Sprite::create("curtain.png");
    curtain->setPosition(512, 384);  // 1280 wide over 1024: 128 columns past each side
    world.scene().addChild(curtain);
    world.render();
    EXPECT_THAT(world.at({512, 384}), desktop_test::IsRgb(255, 0, 0, 3))
        << "the window shows what is beneath";
    EXPECT_THAT(world.at({200, 384}), desktop_test::IsRgb(30, 90, 200, 3));
    const SDL_Color band = over({200, 40, 160, 128}, desktop_test::kRed);
    EXPECT_THAT(world.at({200, 740}), desktop_test::IsRgb(band.r, band.g, band.b, 3));
    EXPECT_FALSE(world.out().store().opaque(engine::PictureName("curtain.png")));
}

}  // namespace
