// How a renderer's pictures become textures, read back by pixel: a sprite shrunk to nothing is
// not decoded for, and a missing, broken or oversized picture draws the placeholder with one line.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using desktop_test::IsBlack;
using desktop_test::IsRgb;
using desktop_test::OffscreenWorld;

// A sprite shrunk to nothing (a level card or the curtain waiting at scale 0) covers no pixel:
// its picture is not decoded for it until it grows.
TEST(ZeroScale, ASpriteShrunkToNothingIsNotDecodedUntilItGrows) {
    OffscreenWorld world({1024, 768}, {1024, 768});
    const std::string red = world.picture("red.png", 100, 100, desktop_test::solid(desktop_test::kRed));
    auto card = engine::Sprite::create(red);
    card->setPosition(512, 384);
    card->setScale(0);
    world.scene().addChild(card);
    world.render();
    world.render();
    EXPECT_FALSE(world.out().store().holds(red));
    EXPECT_THAT(world.at({512, 384}), IsBlack());
    card->setScale(1);
    world.render();
    EXPECT_TRUE(world.out().store().holds(red));
    EXPECT_THAT(world.at({512, 384}), IsRgb(255, 0, 0, 4));
}

// ---- missing and broken pictures ---------------------------------------------------------------

// The placeholder is a 4 x 4 checker, magenta in its top-left square; on a 64 x 64 sprite at
// (512, 384) the squares are 16 units wide and the top-left one spans x 480..496, y 400..416.
void expectPlaceholderAt512x384(const OffscreenWorld& world) {
    EXPECT_THAT(world.at({488, 408}), IsRgb(255, 0, 255, 4));
    EXPECT_THAT(world.at({504, 408}), IsBlack());
    EXPECT_THAT(world.at({488, 392}), IsBlack());
    EXPECT_THAT(world.at({504, 392}), IsRgb(255, 0, 255, 4));
}

TEST(MissingPicture, DrawsAMagentaChecker) {
    OffscreenWorld world;
    auto sprite = engine::Sprite::create("no-such-picture.png");
    ASSERT_TRUE(sprite->isPlaceholder());
    sprite->setPosition(512, 384);
    world.scene().addChild(sprite);
    world.render();
    expectPlaceholderAt512x384(world);
}

// A PNG whose header is fine (so its size is read) but whose pixels are missing.
void writeHeaderOnlyPng(const std::string& path, std::uint32_t w, std::uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0});
    const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), &b[12], 17));
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(crc >> shift));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

TEST(BrokenPicture, DrawsThePlaceholderAndIsReportedOnce) {
    OffscreenWorld world;
    writeHeaderOnlyPng(world.dir().file("broken.png"), 64, 64);
    auto sprite = engine::Sprite::create("broken.png");
    ASSERT_FALSE(sprite->isPlaceholder());  // its size was read from the header
    sprite->setPosition(512, 384);
    world.scene().addChild(sprite);
    world.render();
    world.render();
    expectPlaceholderAt512x384(world);
    int lines = 0;
    for (const auto& e : engine::logsink::entries())
        lines += e.text.find("picture \"broken.png\" (") != std::string::npos &&
                 e.text.find("refused: its data ends early") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// A picture whose header claims more pixels a side than the renderer's largest texture is refused
// from its header, before any decoding (these files have no pixels, so a decode would fail with
// a line of its own), with one line and the placeholder. A renderer that tells no limit, like
// SDL's software one, is taken to stop at 16384. Refused by the limits every renderer has, its
// sprite takes the placeholder's size; refused only by a smaller GPU's, it keeps the header's
// (the sprite is made before any renderer is asked).
struct OversizeCase {
    const char* label;
    std::uint32_t w, h;
    int limit;  // a side; 0: as the renderer reports it
    bool refused;
    bool sizeKept;
};

class OversizedPicture : public ::testing::TestWithParam<OversizeCase> {};

TEST_P(OversizedPicture, IsRefusedFromItsHeaderWithOneLineAndThePlaceholder) {
    const OversizeCase& c = GetParam();
    OffscreenWorld world;
    if (c.limit > 0) world.out().streamer().setMaxTextureSize(c.limit, c.limit);
    writeHeaderOnlyPng(world.dir().file("huge.png"), c.w, c.h);
    auto sprite = engine::Sprite::create("huge.png");
    const engine::Size size = sprite->contentSize();
    ASSERT_EQ(size, c.sizeKept ? engine::Size(static_cast<float>(c.w), static_cast<float>(c.h))
                               : engine::Sprite::kPlaceholderSize);
    sprite->setScale(64.0f / size.width, 64.0f / size.height);
    sprite->setPosition(512, 384);
    world.scene().addChild(sprite);
    world.render();
    world.render();
    expectPlaceholderAt512x384(world);
    int refusals = 0, decodes = 0;
    for (const auto& e : engine::logsink::entries()) {
        const bool named = e.text.find("picture \"huge.png\" (") != std::string::npos;
        refusals +=
            named && e.text.find("refused: it is " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                                 ", larger than the renderer's largest texture") != std::string::npos;
        decodes += named && e.text.find("refused: its data ends early") != std::string::npos;
    }
    EXPECT_EQ(refusals, c.refused ? 1 : 0);
    EXPECT_EQ(decodes, c.refused ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OversizedPicture,
    ::testing::Values(OversizeCase{"ClaimsTwentyThousandASide", 20000, 20000, 0, true, false},
                      OversizeCase{"WiderThanATabletsGpu", 5000, 64, 4096, true, true},
                      OversizeCase{"TallerThanATabletsGpu", 64, 5000, 4096, true, true},
                      OversizeCase{"WithinTheLimitIsDecoded", 4096, 64, 4096, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
