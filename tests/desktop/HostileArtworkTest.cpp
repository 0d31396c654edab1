// Hostile artwork costs about its own bytes: pictures and embedded particle textures whose header
// claims a huge size, formats the game does not ship, and data that ends before the pixels do are
// refused before decoding, each with one line, and the placeholder (or the plain particle dot) is
// drawn instead. Each file is drawn in a child process whose peak resident memory is compared
// with a child that draws a small valid picture the same way.
#include <string>
#include <vector>

#include "engine/render/sdl/PictureDecoder.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "tests/desktop/ChildProcess.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/HostileFiles.h"
#include "tests/support/ProcessMemory.h"

namespace {

using namespace desktop_test;
using ::testing::HasSubstr;

constexpr long kMiB = 1024 * 1024;
// Room for what any drawing child allocates beyond its file: a texture or two, the log, the heap.
constexpr long kSlack = 8 * kMiB;

enum class Carrier { File, Embedded };

struct HostileCase {
    std::string label;
    Carrier carrier;
    std::function<Bytes()> make;
    std::string line;  // what the one line about it says
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

// White particles that stay where they are born, 60 units across, with `texture` embedded.
std::string particlesWithTexture(const Bytes& texture) {
    std::string colours;
    for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
        colours += std::string("<key>startColor") + channel + "</key><real>1</real>";
        colours += std::string("<key>finishColor") + channel + "</key><real>1</real>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>emitterType</key><real>0</real><key>maxParticles</key><real>200</real>"
           "<key>duration</key><real>-1</real><key>particleLifespan</key><real>2</real>"
           "<key>speed</key><real>0</real>"
           "<key>startParticleSize</key><real>60</real><key>finishParticleSize</key><real>60</real>" +
           colours + "<key>textureImageData</key><string>" + base64(texture) + "</string></dict></plist>\n";
}

const char* kPicture = "MS_background.png";
const char* kParticles = "hostile.plist";

// What a child saw, and what it cost.
struct ChildRun {
    std::vector<std::string> lines;  // every error line it logged
    bool fallbackDrawn = false;      // the placeholder, or the plain dot for particles
    bool textureKept = false;
    long peakBytes = -1;
};

// Draws what `folder` holds under the carrier's name twice, in a child process.
ChildRun drawInAChild(const std::string& folder, Carrier carrier) {
    const ChildResult child = inAChild([&folder, carrier] {
        std::string report;
        OffscreenWorld world;
        engine::assets::prependSearchPath(folder);
        std::string key;
        if (carrier == Carrier::File) {
            auto sprite = engine::Sprite::create(kPicture);
            sprite->setScale(64.0f / sprite->contentSize().width, 64.0f / sprite->contentSize().height);
            sprite->setPosition(512, 384);
            world.scene().addChild(sprite);
            key = kPicture;
        } else {
            auto ps = engine::ParticleSystem::create(folder + "/" + kParticles);
            ps->setPosition(512, 384);
            world.scene().addChild(ps);
            world.frames(10);
            key = ps->config().embeddedTexture.str();
        }
        world.render();
        world.render();
        bool fallback;
        if (carrier == Carrier::File) {
            // The checker's squares are 16 units: magenta top-left, black beside it.
            const auto magenta = world.at({488, 408}), black = world.at({504, 408});
            fallback = magenta.r > 240 && magenta.g < 16 && magenta.b > 240 && black.r < 16 && black.b < 16;
        } else {
            const auto centre = world.at({512, 384});
            fallback = centre.r > 200 && centre.g > 200 && centre.b > 200;
        }
        report += fallback ? "fallback\n" : "no fallback\n";
        report += world.out().textures().holds(key) ? "kept\n" : "not kept\n";
        for (const auto& e : engine::logsink::entries())
            if (e.priority >= engine::LogPriority::Error) report += e.text + "\n";
        return report;
    });
    ChildRun run;
    if (!child.ok) return run;
    std::size_t at = 0;
    for (std::size_t nl; (nl = child.report.find('\n', at)) != std::string::npos; at = nl + 1) {
        const std::string line = child.report.substr(at, nl - at);
        if (at == 0)
            run.fallbackDrawn = line == "fallback";
        else if (line == "kept" || line == "not kept")
            run.textureKept = line == "kept";
        else
            run.lines.push_back(line);
    }
    run.peakBytes = child.peakBytes;
    return run;
}

// What gzip-compressed bytes inflate to; other bytes are their own size.
std::size_t inflatedSize(const Bytes& in) {
    if (in.size() < 2 || in[0] != 0x1f || in[1] != 0x8b) return in.size();
    z_stream zs{};
    inflateInit2(&zs, 15 + 16);
    zs.next_in = const_cast<unsigned char*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    std::vector<unsigned char> chunk(64 * 1024);
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&zs, Z_NO_FLUSH);
    }
    const std::size_t total = zs.total_out;
    inflateEnd(&zs);
    return total;
}

// Writes `bytes` as the carrier holds them into `dir`; returns what they cost to hold once read
// (the file, and for an embedded texture its inflated bytes too).
long put(const TempDir& dir, Carrier carrier, const Bytes& bytes) {
    if (carrier == Carrier::File) {
        writeBytes(dir.file(kPicture), bytes);
        return static_cast<long>(bytes.size());
    }
    const std::string text = particlesWithTexture(bytes);
    writeBytes(dir.file(kParticles), Bytes(text.begin(), text.end()));
    // The loader keeps the inflated bytes, grown by doubling as they come.
    return static_cast<long>(text.size() + 2 * inflatedSize(bytes));
}

class HostileArtwork : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileArtwork, IsRefusedWithOneLineAndCostsAboutItsOwnBytes) {
    const HostileCase& c = GetParam();
    TempDir benign, hostile;
    // A small valid picture the same way: the child's cost of drawing at all.
    put(benign, c.carrier, zeroPng(64, 64));
    const ChildRun base = drawInAChild(benign.path().string(), c.carrier);
    ASSERT_GT(base.peakBytes, 0) << "the child that draws a valid picture failed";
    EXPECT_TRUE(base.textureKept);
    EXPECT_THAT(base.lines, ::testing::IsEmpty());

    long held = 0;
    {
        const Bytes bytes = c.make();
        held = put(hostile, c.carrier, bytes);
    }
    const ChildRun run = drawInAChild(hostile.path().string(), c.carrier);
    ASSERT_GT(run.peakBytes, 0) << "the child drawing it failed";
    EXPECT_TRUE(run.fallbackDrawn);
    EXPECT_FALSE(run.textureKept);
    ASSERT_EQ(run.lines.size(), 1u) << ::testing::PrintToString(run.lines);
    EXPECT_THAT(run.lines[0], HasSubstr(c.line));
#ifndef TIDYNEST_UNDER_ASAN
    EXPECT_LE(run.peakBytes - base.peakBytes, held + kSlack)
        << "peak " << run.peakBytes / kMiB << " MiB against " << base.peakBytes / kMiB << " MiB";
#endif
}

const std::string kOverBudget = ", 1024 MiB decoded, more than the 16 MiB a picture may take";

INSTANTIATE_TEST_SUITE_P(
    Files, HostileArtwork,
    ::testing::Values(
        HostileCase{"HeaderClaims16384ASideWithNoData", Carrier::File,
                    [] { return headerOnlyPng(16384, 16384); },
                    "picture \"MS_background.png\" is 16384 x 16384" + kOverBudget},
        HostileCase{"Valid16384ASide", Carrier::File, [] { return zeroPng(16384, 16384); },
                    "picture \"MS_background.png\" is 16384 x 16384" + kOverBudget},
        HostileCase{"WithinTheBudgetWithNoData", Carrier::File, [] { return headerOnlyPng(2000, 2000); },
                    "its data ends early (no IEND chunk)"},
        HostileCase{"WithinTheBudgetWithItsPixelsCutShort", Carrier::File,
                    [] { return shortDataPng(2000, 2000); }, "its data ends early (8001 of 16002000 bytes"},
        HostileCase{"SvgUnderAPngName", Carrier::File, [] { return svg(30000, 30000); }, "not a PNG file"}),
    [](const auto& info) { return info.param.label; });

INSTANTIATE_TEST_SUITE_P(
    EmbeddedTextures, HostileArtwork,
    ::testing::Values(
        HostileCase{"TinyPngClaims40000ASide", Carrier::Embedded,
                    [] {
                        Bytes png = headerOnlyPng(40000, 40000);
                        putChunk(png, "IEND", {});
                        return png;
                    },
                    "is 40000 x 40000, larger than the renderer's largest texture (16384 x 16384)"},
        HostileCase{"Svg30000ASide", Carrier::Embedded, [] { return svg(30000, 30000); },
                    "it is not a PNG or TIFF picture"},
        HostileCase{"Gif", Carrier::Embedded,
                    [] {  // a valid 1 x 1 GIF, which SDL_image would decode
                        return Bytes{'G', 'I', 'F', '8', '9',  'a',  1,    0,    1,    0, 0x80, 0,
                                     0,   0,   0,   0,   0xff, 0xff, 0xff, 0x2c, 0,    0, 0,    0,
                                     1,   0,   1,   0,   0,    2,    2,    0x44, 0x01, 0, 0x3b};
                    },
                    "it is not a PNG or TIFF picture"},
        HostileCase{"Gzipped16384ASidePng", Carrier::Embedded, [] { return gzip(zeroPng(16384, 16384)); },
                    "is 16384 x 16384" + kOverBudget},
        HostileCase{"WithinTheBudgetWithItsPixelsCutShort", Carrier::Embedded,
                    [] { return shortDataPng(2000, 2000); }, "its data ends early (8001 of 16002000 bytes"}),
    [](const auto& info) { return info.param.label; });

// ---- the decoder on its own ------------------------------------------------------------------

// The hand-made PNGs are what they claim: the valid one decodes to its size, so the refusals
// above are the checks' doing, not a broken file's.
TEST(PictureDecoder, DecodesAValidPictureWithinItsLimits) {
    const Bytes png = zeroPng(300, 200);
    const auto decoded = engine::sdl::decodePicture(png.data(), png.size(), {});
    ASSERT_NE(decoded.surface, nullptr) << decoded.reason;
    EXPECT_EQ(decoded.surface->w, 300);
    EXPECT_EQ(decoded.surface->h, 200);
}

// Where each limit lies: a picture exactly at the budget or the largest texture decodes, one
// pixel more is refused.
struct LimitCase {
    std::string label;
    std::uint32_t w, h;
    engine::sdl::PictureLimits limits;
    bool decoded;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }

class PictureDecoderLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PictureDecoderLimits, RefuseOnePixelPastTheirEdge) {
    const LimitCase& c = GetParam();
    const Bytes png = zeroPng(c.w, c.h);
    const auto decoded = engine::sdl::decodePicture(png.data(), png.size(), c.limits);
    EXPECT_EQ(decoded.surface != nullptr, c.decoded) << decoded.reason;
    EXPECT_EQ(decoded.refusal == engine::sdl::DecodedPicture::Refusal::TooLarge, !c.decoded)
        << decoded.reason;
}

engine::sdl::PictureLimits budget(std::uint64_t bytes) {
    engine::sdl::PictureLimits l;
    l.maxDecodedBytes = bytes;
    return l;
}
engine::sdl::PictureLimits texture(int side) {
    engine::sdl::PictureLimits l;
    l.maxWidth = l.maxHeight = side;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PictureDecoderLimits,
    ::testing::Values(LimitCase{"AtTheBudget", 100, 50, budget(100 * 50 * 4), true},
                      LimitCase{"OnePixelOverTheBudget", 100, 50, budget(100 * 50 * 4 - 1), false},
                      LimitCase{"AsWideAsTheLargestTexture", 256, 8, texture(256), true},
                      LimitCase{"WiderThanTheLargestTexture", 257, 8, texture(256), false},
                      LimitCase{"TallerThanTheLargestTexture", 8, 257, texture(256), false},
                      LimitCase{"TheArtworksLargestPictureByDefault", 1280, 768, {}, true},
                      LimitCase{"ATabletScreenByDefault", 2560, 1600, {}, true}),
    [](const auto& info) { return info.param.label; });

// Only the formats a caller allows are decoded: a TIFF is taken where TIFF is allowed, and the
// same bytes are refused, undecoded, where only PNG is.
TEST(PictureDecoder, DecodesOnlyTheFormatsItIsAllowed) {
    Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](unsigned v) {
        tiff.insert(tiff.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
    };
    auto u32 = [&](unsigned v) { u16(v & 0xffff), u16(v >> 16); };
    auto entry = [&](unsigned tag, unsigned type, unsigned value) {
        u16(tag), u16(type), u32(1), type == 3 ? (u16(value), u16(0)) : u32(value);
    };
    constexpr unsigned kEntries = 8, kPixelsAt = 8 + 2 + kEntries * 12 + 4;
    u16(kEntries);
    entry(256, 3, 4);  // 4 x 2, one 8-bit grey sample a pixel, one uncompressed strip
    entry(257, 3, 2);
    entry(258, 3, 8);
    entry(259, 3, 1);
    entry(262, 3, 1);
    entry(273, 4, kPixelsAt);
    entry(278, 3, 2);
    entry(279, 4, 8);
    u32(0);
    const Bytes full = [&] {
        Bytes t = tiff;
        t.resize(t.size() + 8, 200);
        return t;
    }();
    engine::sdl::PictureLimits both;
    both.formats = engine::sdl::kPng | engine::sdl::kTiff;
    const auto decoded = engine::sdl::decodePicture(full.data(), full.size(), both);
    ASSERT_NE(decoded.surface, nullptr) << decoded.reason;
    EXPECT_EQ(decoded.surface->w, 4);

    const auto pngOnly = engine::sdl::decodePicture(full.data(), full.size(), {});
    EXPECT_EQ(pngOnly.surface, nullptr);
    EXPECT_EQ(pngOnly.reason, "it is not a PNG picture");

    // Its strip cut short by a byte: it ends early.
    const Bytes cut(full.begin(), full.end() - 1);
    EXPECT_THAT(engine::sdl::decodePicture(cut.data(), cut.size(), both).reason,
                HasSubstr("its data ends early (a strip lies past the end of the file)"));
}

}  // namespace
