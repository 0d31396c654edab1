// The renderer's frames read back by pixel: sprites land where they are placed and look as they are
// set, children below z 0 go under their parent, the banner's squeeze leaves the bottom strip
// empty, runs of one texture are one call, and what an opaque picture hides is left out.
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using desktop_test::IsBlack;
using desktop_test::IsRgb;
using desktop_test::OffscreenWorld;
using engine::Vec2;

// ---- placement ---------------------------------------------------------------------------

struct PlacementCase {
    // Doubles as the last part of the GoogleTest test name, so it must be unique within its list
    // and hold only letters, digits and underscores. The other case structs in this file use their
    // name the same way.
    std::string name;
    // Puts the 100 x 60 red sprite into the scene somehow.
    std::function<void(engine::Scene&, std::shared_ptr<engine::Sprite>)> place;
    // Points lie a few units inside the sprite's expected edges, so that a small shift or a wrong
    // size shows without depending on how the very edge is rasterised.
    std::vector<Vec2> covered;    // design points that must show red
    // The counterpart just outside the edges. Together the two lists pin the sprite's extent:
    // covered points alone would also pass for a sprite that is too large.
    std::vector<Vec2> uncovered;  // design points that must stay black
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failing case would be reported as a dump of the struct's
// bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// Empty because each test builds its own world in its body; the class exists to tie TEST_P to its
// parameter type and to the list instantiated below.
class SpritePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SpritePlacement, AppearsWhereItIsPlaced) {
    OffscreenWorld world;
    auto sprite =
        engine::Sprite::create(world.picture("red.png", 100, 60, desktop_test::solid(desktop_test::kRed)));
    // The scene owns or reaches the sprite only after this call, so it must come before the
    // render.
    GetParam().place(world.scene(), sprite);
    world.render();
    for (Vec2 p : GetParam().covered)
        EXPECT_THAT(world.at(p), IsRgb(255, 0, 0, 4)) << "at " << p.x << ", " << p.y;
    for (Vec2 p : GetParam().uncovered) EXPECT_THAT(world.at(p), IsBlack()) << "at " << p.x << ", " << p.y;
}

// Design coordinates have their origin at the bottom left with y growing upwards, and a sprite's
// position is its centre unless the anchor is changed. The expected points of each case follow
// from that and from the 100 x 60 picture.
INSTANTIATE_TEST_SUITE_P(Placements, SpritePlacement,
                         ::testing::Values(PlacementCase{"AtItsPosition",
                                                         [](engine::Scene& s, auto sp) {
                                                             // The sprite spans 250 to 350 across and 170 to 230
                                                             // up, so (254, 173) is just inside its lower left
                                                             // corner, while 244 and 356 lie 6 units beyond its
                                                             // sides.
                                                             sp->setPosition(300, 200);
                                                             s.addChild(sp);
                                                         },
                                                         {{300, 200}, {254, 173}, {346, 227}},
                                                         {{244, 200}, {356, 200}, {300, 164}, {300, 236}}},
                                           PlacementCase{"Scaled",
                                                         [](engine::Scene& s, auto sp) {
                                                             // Twice the size about the centre: 200 x 120,
                                                             // spanning 500 to 700 and 340 to 460. Without the
                                                             // scale, (505, 345) would be black.
                                                             sp->setPosition(600, 400);
                                                             sp->setScale(2);
                                                             s.addChild(sp);
                                                         },
                                                         {{505, 345}, {695, 455}},
                                                         {{490, 400}, {710, 400}, {600, 470}}},
                                           PlacementCase{"TurnedAQuarterClockwise",
                                                         [](engine::Scene& s, auto sp) {
                                                             // A quarter turn swaps the extents to 60 across and
                                                             // 100 up, so the sprite spans 482 to 542 and 334 to
                                                             // 434. The points (552, 384) and (472, 384) would be
                                                             // red if it had not been turned.
                                                             sp->setPosition(512, 384);
                                                             sp->setRotation(90);
                                                             s.addChild(sp);
                                                         },
                                                         {{512, 430}, {512, 338}, {486, 384}},
                                                         {{552, 384}, {472, 384}, {512, 442}}},
                                           PlacementCase{"AnchoredAtItsCorner",
                                                         [](engine::Scene& s, auto sp) {
                                                             // With the anchor at the lower left corner the
                                                             // position names that corner, giving 100 to 200
                                                             // across and 100 to 160 up. A centred sprite would
                                                             // reach down to 50 and show red at (94, 130).
                                                             sp->setAnchorPoint({0, 0});
                                                             sp->setPosition(100, 100);
                                                             s.addChild(sp);
                                                         },
                                                         {{105, 105}, {195, 155}},
                                                         {{94, 130}, {150, 166}, {206, 130}}},
                                           PlacementCase{"InsideAMovedParent",
                                                         [](engine::Scene& s, auto sp) {
                                                             // Positions add up through the parent: 100 + 200 and
                                                             // 50 + 150 give (300, 200). The uncovered point
                                                             // (200, 150) is where the sprite would sit if the
                                                             // parent's offset were ignored.
                                                             auto parent = engine::Node::create();
                                                             parent->setPosition(100, 50);
                                                             sp->setPosition(200, 150);
                                                             parent->addChild(sp);
                                                             s.addChild(parent);
                                                         },
                                                         {{300, 200}},
                                                         {{200, 150}}},
                                           PlacementCase{"InALayerSqueezedAcross",
                                                         [](engine::Scene& s, auto sp) {
                                                             // The layer shrinks towards x = 512, so the sprite's
                                                             // centre goes to 512 + (312 - 512) * 0.5 = 412 and
                                                             // its width to 50, spanning 387 to 437. Scaling
                                                             // about the left edge instead would put the centre
                                                             // at 156.
                                                             auto layer = engine::Layer::create();
                                                             layer->setScaleX(
                                                                 0.5f);  // about the screen's centre
                                                             sp->setPosition(312, 384);
                                                             layer->addChild(sp);
                                                             s.addChild(layer);
                                                         },
                                                         {{412, 384}, {391, 384}, {433, 384}},
                                                         {{381, 384}, {443, 384}, {312, 384}}}),
                         [](const auto& info) { return info.param.name; });

TEST(SpriteFlip, MirrorsThePictureAboutItsCentre) {
    // Both directions run in a fresh world, so the unflipped pass proves that the picture itself
    // reads red then blue and the flipped pass proves that the flag swaps them.
    for (bool flipped : {false, true}) {
        OffscreenWorld world;
        const std::string name = world.picture("halves.png", 100, 60, [](int x, int) {
            return x < 50 ? desktop_test::kRed : desktop_test::kBlue;
        });
        auto sprite = engine::Sprite::create(name);
        sprite->setPosition(512, 384);
        sprite->setFlippedX(flipped);
        world.scene().addChild(sprite);
        world.render();
        // The sprite spans 462 to 562 with the colour seam at 512; both samples keep 32 units away
        // from it, clear of blending between the halves.
        const auto left = world.at({480, 384}), right = world.at({544, 384});
        if (flipped) {
            EXPECT_THAT(left, IsRgb(0, 0, 255, 4));
            EXPECT_THAT(right, IsRgb(255, 0, 0, 4));
        } else {
            EXPECT_THAT(left, IsRgb(255, 0, 0, 4));
            EXPECT_THAT(right, IsRgb(0, 0, 255, 4));
        }
    }
}

// A picture in four colours, turned and mirrored: each quarter ends up where it should.
struct OrientationCase {
    std::string name;
    float rotation;
    // The mirroring is applied to the picture before the rotation, whatever the order in which the
    // sprite's setters are called. MirroredThenTurned depends on this: mirrored, the top row reads
    // green, red, and the clockwise turn then brings green to the top right.
    bool flipped;
    SDL_Color topLeft, topRight, bottomLeft, bottomRight;  // on screen
    // Defaults to 1 so that cases without a mirroring parent can leave it out; it must stay the
    // last member for that to work with the brace lists below.
    float parentScaleY = 1;                                // -1: inside a parent mirrored top to bottom
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class SpriteOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(SpriteOrientation, PutsEachQuarterOfThePictureWhereItBelongs) {
    using namespace desktop_test;
    OffscreenWorld world;
    // Red top-left, green top-right, blue bottom-left, white bottom-right, as the file reads.
    const std::string name = world.picture("quarters.png", 100, 100, [](int x, int y) {
        return y < 50 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kWhite);
    });
    auto sprite = engine::Sprite::create(name);
    sprite->setRotation(GetParam().rotation);
    sprite->setFlippedX(GetParam().flipped);
    // The sprite stays at its parent's origin and the parent carries the position, so a parent
    // scale of -1 mirrors the picture in place instead of moving it away from the sampled points.
    auto parent = engine::Node::create();
    parent->setPosition(512, 384);
    parent->setScaleY(GetParam().parentScaleY);
    parent->addChild(sprite);
    world.scene().addChild(parent);
    world.render();
    const auto& c = GetParam();
    auto expect = [&](Vec2 p, SDL_Color want, const char* where) {
        EXPECT_THAT(world.at(p), IsRgb(want.r, want.g, want.b, 4)) << where;
    };
    // The 100 x 100 sprite is centred at (512, 384), so each quarter's middle lies 25 units from
    // the centre along both axes. The larger y is the upper one on screen.
    expect({487, 409}, c.topLeft, "top left");
    expect({537, 409}, c.topRight, "top right");
    expect({487, 359}, c.bottomLeft, "bottom left");
    expect({537, 359}, c.bottomRight, "bottom right");
}

using desktop_test::kBlue;
using desktop_test::kGreen;
using desktop_test::kRed;
using desktop_test::kWhite;
// To work out a row, move the corners of red, green over blue, white. A clockwise quarter turn
// puts the bottom left colour at the top left and the top left one at the top right, giving blue,
// red over white, green. A parent mirrored top to bottom then swaps the two rows: white, green
// over blue, red, as in QuarterTurnedInAMirror.
INSTANTIATE_TEST_SUITE_P(
    Turns, SpriteOrientation,
    ::testing::Values(OrientationCase{"Upright", 0, false, kRed, kGreen, kBlue, kWhite},
                      OrientationCase{"QuarterClockwise", 90, false, kBlue, kRed, kWhite, kGreen},
                      OrientationCase{"Half", 180, false, kWhite, kBlue, kGreen, kRed},
                      OrientationCase{"QuarterAnticlockwise", -90, false, kGreen, kWhite, kRed, kBlue},
                      OrientationCase{"Mirrored", 0, true, kGreen, kRed, kWhite, kBlue},
                      OrientationCase{"MirroredThenTurned", 90, true, kWhite, kGreen, kBlue, kRed},
                      // A quarter turn inside a mirror lands on screen as an upright rectangle
                      // whose picture is transposed: no flip of an upright copy draws it.
                      OrientationCase{"QuarterTurnedInAMirror", 90, false, kWhite, kGreen, kBlue, kRed, -1},
                      OrientationCase{"QuarterBackInAMirror", -90, false, kRed, kBlue, kGreen, kWhite, -1},
                      OrientationCase{"MirroredQuarterTurnedInAMirror", 90, true, kBlue, kRed, kWhite, kGreen,
                                      -1},
                      OrientationCase{"HalfInAMirror", 180, false, kGreen, kRed, kWhite, kBlue, -1}),
    [](const auto& info) { return info.param.name; });

// An opaque background (an RGB file, as most are) filling the window pixel for pixel.
TEST(OpaqueBackground, FillsTheWindowEdgeToEdge) {
    // Window and design have the same size, so one design unit is one pixel and the picture is
    // drawn without scaling.
    OffscreenWorld world({1024, 768}, {1024, 768});
    desktop_test::writePicture(
        world.dir().file("opaque.png"), 1024, 768,
        [](int x, int) { return x < 512 ? desktop_test::kRed : desktop_test::kBlue; }, testpng::Kind::Rgb);
    auto background = engine::Sprite::create("opaque.png");
    background->setPosition(512, 384);
    world.scene().addChild(background);
    world.render();
    // Here coordinates are window pixels, not design units. The first and last columns and rows
    // catch a picture that falls short by a single pixel, and 500 and 524 stay 12 pixels off the
    // seam at 512.
    for (int y : {0, 384, 767}) {
        EXPECT_THAT(world.out().pixel(0, y), IsRgb(255, 0, 0, 4)) << y;
        EXPECT_THAT(world.out().pixel(500, y), IsRgb(255, 0, 0, 4)) << y;
        EXPECT_THAT(world.out().pixel(524, y), IsRgb(0, 0, 255, 4)) << y;
        EXPECT_THAT(world.out().pixel(1023, y), IsRgb(0, 0, 255, 4)) << y;
    }
}

// ---- look ----------------------------------------------------------------------------------

struct LookCase {
    std::string name;
    // Applied before the sprite joins the scene; it changes how the sprite looks and leaves the
    // position alone, since the test samples only the centre.
    std::function<void(engine::Sprite&)> set;
    // The colour expected over the black background, which is why a sprite that draws nothing is
    // written as 0, 0, 0.
    int r, g, b;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class SpriteLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(SpriteLook, ShowsItsOpacityColourAndVisibility) {
    OffscreenWorld world;
    auto sprite = engine::Sprite::create(
        world.picture("white.png", 100, 100, desktop_test::solid(desktop_test::kWhite)));
    sprite->setPosition(512, 384);
    GetParam().set(*sprite);
    world.scene().addChild(sprite);
    world.render();
    EXPECT_THAT(world.at({512, 384}), IsRgb(GetParam().r, GetParam().g, GetParam().b, 3));
}

// The picture is white, so the result reads directly as tint times opacity: opacity 128 of 255
// gives 255 * 128 / 255 = 128 in each channel over black, and the tint {0, 255, 0} passes only
// green.
INSTANTIATE_TEST_SUITE_P(
    Looks, SpriteLook,
    ::testing::Values(
        LookCase{"Opaque", [](engine::Sprite&) {}, 255, 255, 255},
        LookCase{"OpacityZeroDrawsNothing", [](engine::Sprite& s) { s.setOpacity(0); }, 0, 0, 0},
        LookCase{"HalfOpacityBlends", [](engine::Sprite& s) { s.setOpacity(128); }, 128, 128, 128},
        LookCase{"ColourTints",
                 [](engine::Sprite& s) {
                     s.setColor({0, 255, 0});
                 },
                 0, 255, 0},
        LookCase{"HiddenDrawsNothing", [](engine::Sprite& s) { s.setVisible(false); }, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// ---- order ---------------------------------------------------------------------------------

struct ZCase {
    int childZ;
    int r, g, b;  // what shows where the child and its parent overlap
};

void PrintTo(const ZCase& c, std::ostream* os) { *os << "child z " << c.childZ; }

class ChildOrder : public ::testing::TestWithParam<ZCase> {};

TEST_P(ChildOrder, ChildrenBelowZeroGoUnderTheirParent) {
    OffscreenWorld world;
    auto parent =
        engine::Sprite::create(world.picture("red.png", 200, 200, desktop_test::solid(desktop_test::kRed)));
    // The parent spans 412 to 612 across and the child 462 to 562, so the sampled centre lies
    // under both and the drawing order alone decides its colour.
    parent->setPosition(512, 384);
    auto child =
        engine::Sprite::create(world.picture("blue.png", 100, 100, desktop_test::solid(desktop_test::kBlue)));
    // A child's coordinates start at the parent's lower left corner, not at its centre, so half of
    // 200 is needed each way to reach the middle.
    child->setPosition(100, 100);  // the parent's centre, in its own space
    parent->addChild(child, GetParam().childZ);
    world.scene().addChild(parent);
    world.render();
    EXPECT_THAT(world.at({512, 384}), IsRgb(GetParam().r, GetParam().g, GetParam().b, 4));
}

// The boundary is at zero itself: a child with z 0 is already drawn over its parent, and only the
// negative one ends up beneath the red.
INSTANTIATE_TEST_SUITE_P(Z, ChildOrder,
                         ::testing::Values(ZCase{-1, 255, 0, 0}, ZCase{0, 0, 0, 255}, ZCase{1, 0, 0, 255}),
                         [](const auto& info) {
                             // A minus sign is not allowed in a GoogleTest name, so -1 becomes
                             // "Minus1"; 0 and 1 are used as they are.
                             const int z = info.param.childZ;
                             return z < 0 ? std::string("Minus") + std::to_string(-z) : std::to_string(z);
                         });

// ---- the banner's squeeze ------------------------------------------------------------------

struct SqueezeCase {
    std::string name;
    // The two sizes differ in shape in both cases, so the squeeze is checked where the design does
    // not map onto the window with one equal factor.
    engine::Size window, design;
};

void PrintTo(const SqueezeCase& c, std::ostream* os) { *os << c.name; }

class BannerSqueeze : public ::testing::TestWithParam<SqueezeCase> {};

// A scene scaled (1, 0.9) keeps its top edge and leaves the bottom tenth of the window empty.
TEST_P(BannerSqueeze, LeavesTheStripAtTheBottomUncovered) {
    const auto& c = GetParam();
    OffscreenWorld world(c.window, c.design);
    const int w = static_cast<int>(c.design.width), h = static_cast<int>(c.design.height);
    auto cover =
        engine::Sprite::create(world.picture("white.png", w, h, desktop_test::solid(desktop_test::kWhite)));
    // The cover is exactly as large as the design and centred in it, so before the squeeze it
    // would fill the window; black pixels afterwards come from the scene's scale alone.
    cover->setPosition(c.design.width / 2, c.design.height / 2);
    world.scene().addChild(cover);
    // Shrinking about the middle would leave half the gap at the top and half at the bottom. The
    // white expected at pixel row 1 rules that out.
    world.scene().setScale(1.0f, 0.9f);
    world.render();

    const int width = world.out().width(), height = world.out().height();
    // Pixel rows count down from the top, so the strip starts at nine tenths of the height. A
    // height of 640 gives 576; 1136 gives 1136 - 113 = 1023 by integer division, while the true
    // edge is at 1022.4, and the margins below absorb that difference.
    const int stripTop = height - height / 10;
    for (int x : {2, width / 2, width - 3}) {
        // For a height of 640 these are rows 578 and 638, both inside the strip; the rows expected
        // white are 1 and 573.
        for (int y : {stripTop + 2, height - 2})
            EXPECT_THAT(world.out().pixel(x, y), IsBlack()) << x << ", " << y;
        for (int y : {1, stripTop - 3})
            EXPECT_THAT(world.out().pixel(x, y), IsRgb(255, 255, 255, 4)) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerSqueeze,
                         ::testing::Values(SqueezeCase{"Wide", {1136, 640}, {1024, 768}},
                                           SqueezeCase{"Portrait", {640, 1136}, {768, 1024}}),
                         [](const auto& info) { return info.param.name; });

// ---- batched drawing -----------------------------------------------------------------------

// Quads one above the other at the window's centre, as a draw list lists them: consecutive ones
// with the same texture and blend mode go to SDL in one call, and the order stays, so the last
// one shows (or, added, adds onto what is below).
struct BatchCase {
    std::string name;
    std::string pictures;  // a letter a quad: r red, b blue, f a black fill
    // Matched to the pictures by index. It may be shorter than the pictures string, and the quads
    // past its end are plain.
    std::string turned;    // '+' turned 30 degrees, 'm' mirrored, 'a' added; anything else plain
    int calls;
    SDL_Color centre;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class Batching : public ::testing::TestWithParam<BatchCase> {};

TEST_P(Batching, DrawsEachRunOfOneTextureAndBlendInOneCallInOrder) {
    const BatchCase& c = GetParam();
    OffscreenWorld world({1024, 768}, {1024, 768});
    const std::string red = world.picture("red.png", 100, 100, desktop_test::solid(desktop_test::kRed));
    const std::string blue = world.picture("blue.png", 100, 100, desktop_test::solid(desktop_test::kBlue));
    std::vector<engine::DrawItem> items;
    for (std::size_t i = 0; i < c.pictures.size(); ++i) {
        engine::DrawItem item;
        item.kind = c.pictures[i] == 'f' ? engine::DrawItem::Kind::Fill : engine::DrawItem::Kind::Picture;
        if (c.pictures[i] != 'f') item.picture = engine::PictureName(c.pictures[i] == 'r' ? red : blue);
        item.color = c.pictures[i] == 'f' ? engine::Color3B{0, 0, 0} : engine::Color3B{255, 255, 255};
        item.size = {100, 100};
        // The length check keeps the index in range for the cases that give an empty string.
        const char how = i < c.turned.size() ? c.turned[i] : ' ';
        const auto turn = engine::AffineTransform::rotationClockwise(how == '+' ? 30.0f : 0.0f);
        // Read from right to left: the quad spans 0 to 100 from its own corner, so it is first
        // shifted to put its centre at the origin, then turned, then moved to the window's centre.
        // Turning before the shift would swing it about a corner and could take it off the sampled
        // pixel.
        item.transform = engine::AffineTransform::translation(512, 384) * turn *
                         engine::AffineTransform::translation(-50, -50);
        item.flipX = how == 'm';
        item.additive = how == 'a';
        items.push_back(item);
    }
    // A renderer made for this one frame, drawing to the same SDL target as the world, so the
    // count read below belongs to the hand-made list and not to a scene.
    engine::sdl::SdlRenderer renderer(world.out().sdlRenderer());
    renderer.drawFrame(items, {1024, 768});
    // SDL may queue drawing commands; presenting makes it carry them out before the pixel is read.
    SDL_RenderPresent(world.out().sdlRenderer());
    EXPECT_EQ(renderer.drawCalls(), c.calls);
    EXPECT_THAT(world.out().pixel(512, 384), IsRgb(c.centre.r, c.centre.g, c.centre.b, 4));
}

const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kMagenta{255, 0, 255, 255};
// A new call starts when the picture or the blend mode differs from the quad just before, so
// "rrbbr" needs 3: the last red may not join the first run without going beneath the blue. Turning
// and mirroring do not split a run. In AddedTogether the two added blues share a call, and red
// plus blue saturates to magenta; in AChangeOfBlendMode the plain blue has already covered the
// red, so adding blue leaves blue.
INSTANTIATE_TEST_SUITE_P(Runs, Batching,
                         ::testing::Values(BatchCase{"OnePicture", "rrr", "", 1, kRed},
                                           BatchCase{"TurnedAndMirroredAmongUpright", "rrrr", " +m ", 1,
                                                     kRed},
                                           BatchCase{"EachChangeOfPicture", "rbr", "", 3, kRed},
                                           BatchCase{"BackToTheFirstPictureLater", "rrbbr", "", 3, kRed},
                                           BatchCase{"LastOfTheRunOnTop", "rrbb", "", 2, kBlue},
                                           BatchCase{"AChangeOfBlendMode", "rbb", "  a", 3, kBlue},
                                           BatchCase{"AddedTogether", "rbb", " aa", 2, kMagenta},
                                           BatchCase{"FillsTogether", "rff", "", 2, kBlack}),
                         [](const auto& info) { return info.param.name; });

// GoogleTest registers the parameterised tests as Runs/Batching, so this plain TEST named Batching
// is a separate suite and does not use the fixture class. It goes through a whole scene instead of
// a hand-made list.
TEST(Batching, OffscreenFrameOfManySpritesOfOnePictureIsOneCall) {
    OffscreenWorld world;
    const std::string red = world.picture("red.png", 20, 20, desktop_test::solid(desktop_test::kRed));
    for (int i = 0; i < 50; ++i) {
        auto s = engine::Sprite::create(red);
        // Neighbours are 18 units apart but 20 wide, so they overlap; with turns and mirrors mixed
        // in, they must still be gathered into a single call.
        s->setPosition(static_cast<float>(40 + 18 * i), static_cast<float>(100 + 10 * (i % 7)));
        s->setRotation(static_cast<float>(i * 7));
        s->setFlippedX(i % 3 == 0);
        world.scene().addChild(s);
    }
    world.render();
    EXPECT_EQ(world.out().drawCalls(), 1);
    EXPECT_THAT(world.at({40, 100}), IsRgb(255, 0, 0, 4));
    // The last sprite, i = 49, is centred at (922, 100). Finding it red shows that the one call
    // carried the run through to its end.
    EXPECT_THAT(world.at({40 + 18 * 49, 100 + 10 * (49 % 7)}), IsRgb(255, 0, 0, 4));
}

// ---- opaque shortcuts ------------------------------------------------------------------------

// A frame drawn with and without the opaque shortcuts (copying opaque pictures, leaving out what
// a full-window opaque item hides) must come out the same to the byte; `hidden` is how many
// items the shortcut left out.
struct CoverCase {
    std::string name;
    std::string cover;  // o opaque, h opaque but with a see-through hole, r RGB file, f black fill
    // The defaults cover the whole design exactly. The lower left corner is given, not the centre,
    // so the half-size has to be added when the transform is built.
    float x = 0, y = 0, w = 1024, h = 768;  // where the cover lies, in design units
    float alpha = 1, turn = 0;
    bool additive = false;
    // Either 0 or 1, since the red square is the one item lying beneath the cover.
    int hidden = 0;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class OpaqueCover : public ::testing::TestWithParam<CoverCase> {};

// Returns a copy because the next frame is drawn into the same buffer; keeping the pointer would
// compare a frame with itself. Whole rows are taken by pitch, including any padding, and the
// product is widened before multiplying.
std::vector<std::uint8_t> framePixels(OffscreenWorld& world) {
    const auto& out = world.out();
    const std::uint8_t* p = out.rgba();
    return {p, p + static_cast<std::ptrdiff_t>(out.pitch()) * out.height()};
}

TEST_P(OpaqueCover, LeavesOutWhatItHidesAndNothingElse) {
    const CoverCase& c = GetParam();
    // Equal window and design sizes make one unit one pixel, which is what gives the half-pixel
    // and one-pixel cases their meaning.
    OffscreenWorld world({1024, 768}, {1024, 768});
    const std::string red = world.picture("red.png", 100, 100, desktop_test::solid(desktop_test::kRed));
    const std::string green = world.picture("cover.png", 64, 48, desktop_test::solid(desktop_test::kGreen));
    // A hole of alpha 0 where the red square lies under it.
    const std::string holed = world.picture("holed.png", 64, 48, [](int x, int y) {
        return (x >= 28 && x < 36 && y >= 20 && y < 28) ? SDL_Color{0, 0, 0, 0} : desktop_test::kGreen;
    });
    const std::string rgb = world.dir().file("rgb.png");
    desktop_test::writePicture(rgb, 64, 48, desktop_test::solid(desktop_test::kGreen), testpng::Kind::Rgb);
    std::vector<engine::DrawItem> items;
    engine::DrawItem under;
    under.picture = engine::PictureName(red);
    under.size = {100, 100};
    under.color = {255, 255, 255};
    // No centring step here: the translation places the lower left corner, so the square is
    // centred at (512, 384).
    under.transform = engine::AffineTransform::translation(462, 334);
    items.push_back(under);

    engine::DrawItem cover;
    cover.kind = c.cover == "f" ? engine::DrawItem::Kind::Fill : engine::DrawItem::Kind::Picture;
    if (c.cover != "f")
        cover.picture = engine::PictureName(c.cover == "h" ? holed : c.cover == "r" ? "rgb.png" : green);
    cover.size = c.cover == "f" ? engine::Size{c.w, c.h} : engine::Size{64, 48};
    cover.color = c.cover == "f" ? engine::Color3B{0, 0, 0} : engine::Color3B{255, 255, 255};
    cover.alpha = c.alpha;
    cover.additive = c.additive;
    // A picture keeps its pixel size and is scaled up to the wanted area, 1024 / 64 = 16 by
    // default; a fill has no pixels and takes that area as its own size.
    const float sx = c.cover == "f" ? 1 : c.w / 64, sy = c.cover == "f" ? 1 : c.h / 48;
    // Applied from the right: scale to the final size, bring the centre to the origin, turn, then
    // move to the centre of the wanted rectangle. The half-sizes are those after scaling, so the
    // scaling has to come first.
    cover.transform = engine::AffineTransform::translation(c.x + c.w / 2, c.y + c.h / 2) *
                      engine::AffineTransform::rotationClockwise(c.turn) *
                      engine::AffineTransform::translation(-c.w / 2, -c.h / 2) *
                      engine::AffineTransform::scaling(sx, sy);
    items.push_back(cover);

    engine::sdl::SdlRenderer renderer(world.out().sdlRenderer());
    // The reference frame is drawn first with the shortcuts off, then the same list with them on.
    // The hidden count is read after the second frame, as the first leaves nothing out.
    renderer.setOpaqueShortcuts(false);
    renderer.drawFrame(items, {1024, 768});
    const std::vector<std::uint8_t> plain = framePixels(world);
    renderer.setOpaqueShortcuts(true);
    renderer.drawFrame(items, {1024, 768});
    EXPECT_EQ(renderer.hiddenItems(), c.hidden);
    EXPECT_TRUE(framePixels(world) == plain) << "the shortcuts changed the frame";
}

// The shortcut must only act when nothing beneath can show. A cover 1023 wide leaves the last
// column open, one starting at 0.5 or 0.4 leaves part of a pixel open, and alpha 0.99 or adding
// lets the square through. The turned cover does reach past every corner, yet 0 is expected: a
// turned item is not counted as a cover.
INSTANTIATE_TEST_SUITE_P(
    Covers, OpaqueCover,
    ::testing::Values(CoverCase{"OpaqueOverTheWholeWindow", "o", 0, 0, 1024, 768, 1, 0, false, 1},
                      CoverCase{"OpaqueReachingBeyondTheWindow", "o", -100, -50, 1300, 900, 1, 0, false, 1},
                      CoverCase{"AnRgbFileOverTheWholeWindow", "r", 0, 0, 1024, 768, 1, 0, false, 1},
                      CoverCase{"OpaqueFillOverTheWholeWindow", "f", 0, 0, 1024, 768, 1, 0, false, 1},
                      CoverCase{"WithASeeThroughHole", "h", 0, 0, 1024, 768, 1, 0, false, 0},
                      CoverCase{"NotAtFullOpacity", "o", 0, 0, 1024, 768, 0.99f, 0, false, 0},
                      CoverCase{"AFillNotAtFullOpacity", "f", 0, 0, 1024, 768, 0.5f, 0, false, 0},
                      CoverCase{"AddedOnTop", "o", 0, 0, 1024, 768, 1, 0, true, 0},
                      CoverCase{"OnePixelShortOfTheRightEdge", "o", 0, 0, 1023, 768, 1, 0, false, 0},
                      CoverCase{"HalfAPixelInFromTheLeftEdge", "o", 0.5f, 0, 1100, 768, 1, 0, false, 0},
                      CoverCase{"AFractionShortOfTheBottom", "o", 0, 0.4f, 1024, 768, 1, 0, false, 0},
                      CoverCase{"TurnedButStillOverEverything", "o", -600, -600, 2224, 1968, 1, 10, false,
                                0}),
    [](const auto& info) { return info.param.name; });

// Opaque pictures are copied instead of blended, tinted, scaled, turned and mirrored, over
// another picture: the same pixels as blending them.
TEST(OpaqueCopy, DrawsTheSamePixelsAsBlending) {
    OffscreenWorld world({1136, 640}, {1024, 768});
    // Colours change with every step in x and y, so a picture that is shifted, mirrored or sampled
    // differently by even a pixel changes the frame. The alpha is 255 throughout, which makes it a
    // candidate for copying.
    const std::string stripes = world.picture("stripes.png", 90, 60, [](int x, int y) {
        return SDL_Color{static_cast<Uint8>(x * 2), static_cast<Uint8>(y * 4),
                         static_cast<Uint8>((x + y) % 256), 255};
    });
    const std::string back = world.picture("back.png", 40, 40, desktop_test::solid(desktop_test::kBlue));
    auto backdrop = engine::Sprite::create(back);
    backdrop->setPosition(512, 384);
    // 40 * 30 = 1200 units a side, enough to lie behind the whole 1024 x 768 design, so blending
    // and copying have something other than black beneath them.
    backdrop->setScale(30);
    world.scene().addChild(backdrop);
    // The remainders mix the properties: scales run through 0.5, 0.8, 1.1 and 1.4, every third
    // sprite stays upright, odd ones are tinted, and 1, 5 and 9 are mirrored.
    for (int i = 0; i < 12; ++i) {
        auto s = engine::Sprite::create(stripes);
        s->setPosition(static_cast<float>(90 + 75 * i), static_cast<float>(200 + 30 * (i % 5)));
        s->setScale(0.5f + 0.3f * static_cast<float>(i % 4));
        s->setRotation(static_cast<float>(i % 3 == 0 ? 0 : i * 23));
        s->setFlippedX(i % 4 == 1);
        if (i % 2) s->setColor({255, 200, 120});
        if (i == 5) s->setOpacity(128);  // blended, not copied
        world.scene().addChild(s);
    }
    const auto& renderer = world.out();
    world.render();
    const std::vector<std::uint8_t> copied = framePixels(world);
    // A second renderer on the same SDL target redraws the unchanged scene. No frames are advanced
    // in between, so the drawing path is the one difference between the two results.
    engine::sdl::SdlRenderer plain(renderer.sdlRenderer());
    plain.setOpaqueShortcuts(false);
    plain.drawFrame(world.controller());
    EXPECT_TRUE(framePixels(world) == copied) << "copying opaque pictures changed the frame";
}

// What lies hidden under a full-window cover keeps its texture as if drawn: uncovered again, it
// is drawn at once, not decoded again.
TEST(OpaqueCover, KeepsTheTexturesOfWhatItHides) {
    OffscreenWorld world({1024, 768}, {1024, 768});
    const std::string red = world.picture("red.png", 100, 100, desktop_test::solid(desktop_test::kRed));
    const std::string green = world.picture("green.png", 64, 48, desktop_test::solid(desktop_test::kGreen));
    auto under = engine::Sprite::create(red);
    under->setPosition(512, 384);
    world.scene().addChild(under);
    auto cover = engine::Sprite::create(green);
    cover->setPosition(512, 384);
    // 64 x 48 times 17 is 1088 x 816, a little more than the window, so the green sprite qualifies
    // as a full cover.
    cover->setScale(17);
    world.scene().addChild(cover);
    engine::sdl::SdlRenderer renderer(world.out().sdlRenderer(), 3);
    // The first frame is drawn with the cover hidden so that the red picture is really drawn and
    // its texture exists before it is covered.
    cover->setVisible(false);
    renderer.drawFrame(world.controller());
    cover->setVisible(true);
    for (int i = 0; i < 10; ++i) renderer.drawFrame(world.controller());
    EXPECT_EQ(renderer.hiddenItems(), 1);
    EXPECT_TRUE(renderer.store().holds(red));
    // Read after the covered frames, so decoding the green cover is already counted and a further
    // increase could only come from uncovering the red one.
    const std::uint64_t decodedBefore = renderer.streamer().counts().decodedOnDraw;
    cover->setVisible(false);
    renderer.drawFrame(world.controller());
    EXPECT_EQ(renderer.streamer().counts().decodedOnDraw, decodedBefore);
}

// A quad far larger than the window is cut to it before SDL sees it: drawn whole, SDL's software
// renderer would stretch the picture through a temporary surface as large as the whole quad (here
// far past what memory holds, so nothing would be drawn), or rasterise triangles whose corners lie
// past its fixed-point range. Cut, it is drawn like any picture, upright or turned.
struct HugeQuadCase {
    const char* label;
    // The scale multiplies an 8-pixel picture: 40000 gives a quad 320000 units a side, which at 4
    // bytes a pixel would need a surface of about 410 GB.
    float scale, turn;
};

class HugeQuad : public ::testing::TestWithParam<HugeQuadCase> {};

TEST_P(HugeQuad, IsCutToTheWindowAndDrawn) {
    OffscreenWorld world({1024, 768}, {1024, 768});
    const std::string red = world.picture("red.png", 8, 8, desktop_test::solid(desktop_test::kRed));
    auto sprite = engine::Sprite::create(red);
    sprite->setPosition(512, 384);
    sprite->setScale(GetParam().scale);
    sprite->setRotation(GetParam().turn);
    world.scene().addChild(sprite);
    world.render();
    // The centre and two points near opposite corners: even turned by 30 degrees the quad reaches
    // far beyond the window on every side, so all of them must be red, and a cut that removed too
    // much would leave a corner black.
    for (engine::Vec2 p : {engine::Vec2{512, 384}, engine::Vec2{2, 2}, engine::Vec2{1021, 765}})
        EXPECT_THAT(world.at(p), IsRgb(255, 0, 0, 4)) << p.x << ", " << p.y;
}

INSTANTIATE_TEST_SUITE_P(Quads, HugeQuad,
                         ::testing::Values(HugeQuadCase{"Upright", 40000, 0},
                                           HugeQuadCase{"Turned", 40000, 30}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
