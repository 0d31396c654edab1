// Particles drawn offscreen: additive ones brighten what is under them instead of covering it,
// and a texture embedded in the particle file (gzip-compressed TIFF, as the designer tool
// writes them) is decoded and drawn.
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using desktop_test::IsRgb;
using desktop_test::OffscreenWorld;

// Particles that stay where they are born, 60 units across, in one colour.
std::string stillParticles(int destinationBlend, const std::string& colour, const std::string& texture) {
    const std::string c[4] = {"Red", "Green", "Blue", "Alpha"};
    std::string colours;
    std::stringstream values(colour);
    for (const auto& channel : c) {
        std::string v;
        values >> v;
        colours += "<key>startColor" + channel + "</key><real>" + v + "</real>";
        colours += "<key>finishColor" + channel + "</key><real>" + v + "</real>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>emitterType</key><real>0</real><key>maxParticles</key><real>200</real>"
           "<key>duration</key><real>-1</real><key>particleLifespan</key><real>2</real>"
           "<key>speed</key><real>0</real>"
           "<key>startParticleSize</key><real>60</real><key>finishParticleSize</key><real>60</real>" +
           colours + "<key>blendFuncSource</key><real>770</real><key>blendFuncDestination</key><real>" +
           std::to_string(destinationBlend) + "</real>" + texture + "</dict></plist>\n";
}

std::shared_ptr<engine::ParticleSystem> addParticles(OffscreenWorld& world, const std::string& text) {
    const std::string path = world.dir().file("still.plist");
    std::ofstream(path) << text;
    auto ps = engine::ParticleSystem::create(path);
    EXPECT_TRUE(ps->isValid());
    ps->setPosition(512, 384);
    world.scene().addChild(ps);
    return ps;
}

struct BlendCase {
    std::string name;
    int destinationBlend;
    bool blueSurvives;  // additive adds red onto blue; normal blending covers the blue
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class ParticleBlending : public ::testing::TestWithParam<BlendCase> {};

TEST_P(ParticleBlending, AddsOrCoversAsTheFileSays) {
    OffscreenWorld world;
    auto blue = engine::Sprite::create(
        world.picture("blue.png", 1024, 768, desktop_test::solid(desktop_test::kBlue)));
    blue->setPosition(512, 384);
    world.scene().addChild(blue);
    world.picture("dot.png", 8, 8, desktop_test::solid(desktop_test::kWhite));
    auto ps = addParticles(world, stillParticles(GetParam().destinationBlend, "1 0 0 0.4",
                                                 "<key>textureFileName</key><string>dot.png</string>"));
    world.frames(30);
    ASSERT_GT(ps->particleCount(), 20);
    world.render();
    const auto c = world.at({512, 384});
    EXPECT_GT(c.r, 240);
    if (GetParam().blueSurvives)
        EXPECT_GT(c.b, 250);
    else
        EXPECT_LT(c.b, 10);
}

INSTANTIATE_TEST_SUITE_P(Blends, ParticleBlending,
                         ::testing::Values(BlendCase{"Additive", 1, true}, BlendCase{"Normal", 771, false}),
                         [](const auto& info) { return info.param.name; });

// An uncompressed little-endian RGB TIFF of one colour.
std::vector<unsigned char> tiff(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](unsigned v) {
        t.insert(t.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    constexpr unsigned kEntries = 10, kBitsAt = 8 + 2 + kEntries * 12 + 4, kPixelsAt = kBitsAt + 6;
    auto entry = [&](unsigned tag, unsigned type, unsigned count, unsigned value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    u16(kEntries);
    entry(256, 3, 1, w);          // width
    entry(257, 3, 1, h);          // height
    entry(258, 3, 3, kBitsAt);    // 8 bits a sample, three samples
    entry(259, 3, 1, 1);          // no compression
    entry(262, 3, 1, 2);          // RGB
    entry(273, 4, 1, kPixelsAt);  // where the strip is
    entry(277, 3, 1, 3);          // samples per pixel
    entry(278, 3, 1, h);          // one strip
    entry(279, 4, 1, w * h * 3);  // its length
    entry(284, 3, 1, 1);          // interleaved
    u32(0);
    u16(8), u16(8), u16(8);
    for (int i = 0; i < w * h; ++i) t.insert(t.end(), {r, g, b});
    return t;
}

// The texture is decoded on the worker, never on the loop's thread: the first frames draw the
// plain soft dot (white here) until it is ready, then the texture.
TEST(ParticleTexture, AnEmbeddedTiffIsDecodedOnTheWorkerAndDrawn) {
    OffscreenWorld world;
    // White particles over black: what shows is the texture's own colour.
    auto ps = addParticles(
        world, stillParticles(771, "1 1 1 1",
                              "<key>textureFileName</key><string></string>"
                              "<key>textureImageData</key><string>" +
                                  hostile::base64(hostile::gzip(tiff(8, 8, 0, 200, 0))) + "</string>"));
    ASSERT_TRUE(ps->config().textureBytes);
    world.frames(10);
    ASSERT_GT(ps->particleCount(), 0);
    engine::sdl::PictureStreamer& pictures = world.out().streamer();
    world.render();
    EXPECT_THAT(world.at({512, 384}), IsRgb(255, 255, 255, 6)) << "the soft dot while it decodes";
    pictures.waitForDecodes();
    world.render();
    EXPECT_THAT(world.at({512, 384}), IsRgb(0, 200, 0, 6));
    EXPECT_EQ(pictures.counts().decodedOnDraw, 0u);
    EXPECT_EQ(pictures.counts().madeAhead, 1u);
}

}  // namespace
