// The picture module's handlers on their own: every kind of PNG an artist's tool or an optimiser
// writes decodes to the pixels it holds, in either byte order; embedded images decode through
// their gzip or zlib wrapping, PNG or TIFF; and the limits hold while decoding: data that inflates
// past the declared rows or ends before them, TIFF tags repeated or absurd, sizes past a limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture/ByteSource.h"
#include "engine/picture/PictureDecoder.h"
#include "engine/picture/PngFormat.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/PngFiles.h"

namespace {

using engine::picture::Decoded;
using engine::picture::Limits;
using engine::picture::PixelFormat;
using hostile::Bytes;
using ::testing::HasSubstr;

// Takes the whole byte vector, with the default limits and RGBA order unless a case asks
// otherwise. The hostile cases lean on those defaults: a picture may take 16 MiB decoded there.
Decoded decodeFile(const Bytes& b, const Limits& limits = {}, PixelFormat f = PixelFormat::Rgba8888) {
    return engine::picture::decodeFile(b.data(), b.size(), limits, f);
}
Decoded decodeEmbedded(const Bytes& b, const Limits& limits = {}, PixelFormat f = PixelFormat::Rgba8888) {
    return engine::picture::decodeEmbedded(b.data(), b.size(), limits, f);
}

// Reads a pixel back as RGBA whichever order the image is in, so a test compares with one expected
// colour for both formats. It assumes four bytes a pixel and checks no bounds, so callers must
// assert the size first.
testpng::Rgba pixelAt(const engine::picture::DecodedImage& image, int x, int y) {
    const std::uint8_t* p = image.row(y) + 4 * x;
    if (image.format == PixelFormat::Bgra8888) return {p[2], p[1], p[0], p[3]};
    return {p[0], p[1], p[2], p[3]};
}

// Pixels unlike their neighbours, so a row or column out of place shows.
testpng::Paint paintFor(testpng::Kind kind) {
    using testpng::Kind;
    using testpng::Rgba;
    // The same function paints the file and later says what each pixel must read back as, so it
    // may only return colours its kind can store without loss: equal channels for grey, alpha 255
    // where there is no transparency, few enough colours for a palette.
    switch (kind) {
        case Kind::Rgb:
            return [](int x, int y) {
                return Rgba{std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x * y), 255};
            };
        case Kind::Grey:
            return [](int x, int y) {
                // The cast wraps modulo 256, which keeps neighbours apart: at (36, 22) the sum is
                // 622, stored as 110.
                const auto v = std::uint8_t(x * 13 + y * 7);
                return Rgba{v, v, v, 255};
            };
        case Kind::GreyAlpha:
            return [](int x, int y) {
                const auto v = std::uint8_t(x * 13 + y * 7);
                // Alpha falls by 5 a column, from 255 to 75 at x = 36, so it does not wrap in a
                // picture 37 wide.
                return Rgba{v, v, v, std::uint8_t(255 - x * 5)};
            };
        case Kind::Indexed:
            return [](int x, int y) {
                // Blocks of 4 x 4 pixels share a colour to stay within a palette's 256 entries: 37
                // x 23 makes 10 x 6 blocks, so 60 colours at most.
                return Rgba{std::uint8_t(x / 4 * 40), std::uint8_t(y / 4 * 40), 90, 255};
            };
        case Kind::GreyLowDepth:
            return [](int x, int y) {
                // Only the multiples of 17 from 0 to 255, the sixteen greys a 4-bit sample widens
                // to exactly. For example x + y = 21 gives 5, and so 85.
                const auto v = std::uint8_t((x + y) % 16 * 17);
                return Rgba{v, v, v, 255};
            };
        case Kind::RgbKeyed:
            // One colour marked see-through: every pixel of it reads back with alpha 0.
            return [](int x, int y) {
                // PNG marks transparency here by colour value, not by position, so no opaque pixel
                // may share this colour. The others have blue 200, never 30, and cannot be taken
                // for it.
                if ((x + y) % 5 == 0) return Rgba{10, 20, 30, 0};
                return Rgba{std::uint8_t(x * 7 + 40), std::uint8_t(y * 11), 200, 255};
            };
        case Kind::IndexedTransparent:
            // What an optimiser makes of a sprite: a few colours, some see-through or half so.
            return [](int x, int y) {
                // Three alphas over the 60 block colours make at most 180 palette entries, still
                // within 256. The see-through pixels keep their colour, so a decoder that cleared
                // it would fail.
                return Rgba{std::uint8_t(x / 4 * 40), std::uint8_t(y / 4 * 40), 90,
                            std::uint8_t((x + y) % 3 == 0   ? 0
                                         : (x + y) % 3 == 1 ? 128
                                                            : 255)};
            };
        // Serves the 8-bit, 16-bit and interlaced RGBA kinds. Alpha is 0 at (0, 0), so even the 1
        // x 1 interlaced picture is not opaque, as opaqueKind says of it.
        default:
            return [](int x, int y) {
                return Rgba{std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x * y),
                            std::uint8_t(x * 6 + y)};
            };
    }
}

// Must agree with paintFor: these are the kinds whose paint gives alpha 255 everywhere. RgbKeyed
// is left out because its key colour reads back with alpha 0, though the file has no alpha
// channel.
bool opaqueKind(testpng::Kind k) {
    return k == testpng::Kind::Rgb || k == testpng::Kind::Grey || k == testpng::Kind::Indexed ||
           k == testpng::Kind::GreyLowDepth;
}

struct ValidCase {
    testpng::Kind kind;
    int width, height;
    PixelFormat format;
};

// GoogleTest finds this by argument lookup and uses it to describe a failing parameter. The byte
// order is not in it, but the test's own name carries that.
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << testpng::nameOf(c.kind) << c.width << "x" << c.height;
}

class ValidPicture : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidPicture, DecodesToThePixelsItHoldsInTheByteOrderAsked) {
    const ValidCase& c = GetParam();
    const testpng::Paint paint = paintFor(c.kind);
    // An empty result would mean the encoder failed, so it is ruled out before anything is blamed
    // on the decoder.
    const Bytes png = testpng::encode(c.width, c.height, c.kind, paint);
    ASSERT_FALSE(png.empty());
    const Decoded d = decodeFile(png, {}, c.format);
    ASSERT_TRUE(d.ok()) << d.refusal;
    // The size is asserted, not just expected, because the loop below reads rows and columns by
    // the case's size and would run outside a smaller image.
    ASSERT_EQ(d.image.width, c.width);
    ASSERT_EQ(d.image.height, c.height);
    EXPECT_EQ(d.image.format, c.format);
    EXPECT_EQ(d.image.opaque, opaqueKind(c.kind));
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const testpng::Rgba want = paint(x, y), got = pixelAt(d.image, x, y);
            // Every mismatch is counted but only the first three are printed, since a swapped
            // channel could otherwise give 851 messages for a 37 x 23 picture.
            if (!(got == want) && wrong++ < 3)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << int(got.r) << " " << int(got.g) << " "
                              << int(got.b) << " " << int(got.a) << ", not " << int(want.r) << " "
                              << int(want.g) << " " << int(want.b) << " " << int(want.a);
        }
    EXPECT_EQ(wrong, 0);
}

std::vector<ValidCase> validCases() {
    using testpng::Kind;
    std::vector<ValidCase> cases;
    // Ten kinds in two byte orders give 20 cases. The odd 37 x 23 leaves rows that do not fill
    // whole bytes at low depth: 37 samples of 4 bits take 18.5 bytes.
    for (Kind k :
         {Kind::Rgba, Kind::Rgb, Kind::Grey, Kind::GreyAlpha, Kind::Indexed, Kind::IndexedTransparent,
          Kind::Rgba16, Kind::Interlaced, Kind::GreyLowDepth, Kind::RgbKeyed})
        for (PixelFormat f : {PixelFormat::Rgba8888, PixelFormat::Bgra8888}) cases.push_back({k, 37, 23, f});
    // Interlacing's seven passes, some of them empty in small pictures.
    for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {5, 1}, {9, 9}, {8, 17}})
        cases.push_back({Kind::Interlaced, w, h, PixelFormat::Rgba8888});
    // 25 cases in all, with the five small interlaced ones.
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ValidPicture, ::testing::ValuesIn(validCases()), [](const auto& info) {
    // Test names must be unique within a suite and made of letters, digits and underscores.
    // Interlaced comes in several sizes and each kind in two byte orders, so all three parts are
    // needed.
    return std::string(testpng::nameOf(info.param.kind)) + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height) + (info.param.format == PixelFormat::Bgra8888 ? "Bgra" : "Rgba");
});

// A picture stored with an alpha channel it never uses is as opaque as one without: the renderer
// may skip blending it.
TEST(PictureDecoder, AnRgbaPictureIsOpaqueWhenEveryPixelIs) {
    const testpng::Paint solid = [](int x, int y) {
        return testpng::Rgba{std::uint8_t(x * 9), std::uint8_t(y * 5), 77, 255};
    };
    const Decoded d = decodeFile(testpng::encode(31, 19, testpng::Kind::Rgba, solid));
    ASSERT_TRUE(d.ok()) << d.refusal;
    EXPECT_TRUE(d.image.opaque);
    const testpng::Paint oneSeeThrough = [](int x, int y) {
        // Only the last pixel of the 31 x 19 picture differs, and by one step. A scan that stopped
        // early, or that rounded 254 up to opaque, would be caught.
        return testpng::Rgba{std::uint8_t(x * 9), std::uint8_t(y * 5), 77,
                             std::uint8_t(x == 30 && y == 18 ? 254 : 255)};
    };
    EXPECT_FALSE(decodeFile(testpng::encode(31, 19, testpng::Kind::Rgba, oneSeeThrough)).image.opaque);
}

// ---- the limits, while decoding -------------------------------------------------------------

TEST(PictureDecoder, HandMadeStreamsAreWhatTheyClaim) {
    // The hostile cases below are only as good as their hand-made streams, so zlib itself checks
    // them here. 258 is the longest run one deflate match can copy; 0, 1 and 259 lie at the edges
    // around it.
    for (std::uint64_t n : {0ull, 1ull, 258ull, 259ull, 100000ull}) {
        const Bytes z = hostile::zlibZeros(n);
        // The 16 spare bytes let a stream that is slightly too long report its true length in the
        // comparison below, instead of failing for want of room. They also keep the buffer from
        // being empty when n is 0.
        std::vector<unsigned char> out(n + 16);
        uLongf got = static_cast<uLongf>(out.size());
        ASSERT_EQ(uncompress(out.data(), &got, z.data(), static_cast<uLong>(z.size())), Z_OK) << n;
        EXPECT_EQ(got, n);
    }
    // Deflate packs at most about 1032 to 1, so 1024 MiB of zeros comes to a little over 1 MiB.
    // The bound of 1100 KiB leaves a small margin.
    EXPECT_LT(hostile::zlibZeros(1ull << 30).size(), 1100u * 1024) << "a GiB of zeros in about a MiB";
    const Decoded d = decodeFile(hostile::zeroPng(300, 200));
    ASSERT_TRUE(d.ok()) << d.refusal;
    EXPECT_EQ(d.image.width, 300);
    // Zero pixels have alpha 0 as well, so the picture is wholly see-through.
    EXPECT_FALSE(d.image.opaque);
}

// Picks the decoder a case goes through, and with it the formats allowed: decodeFile takes PNG
// only, decodeEmbedded also TIFF and compressed wrapping.
enum class Carrier { File, Embedded };

struct HostileCase {
    std::string label;
    // A function and not the bytes, because parameters are built for every case when tests are
    // registered. The large files are thus made only while their own test runs.
    std::function<Bytes()> make;
    // Matched as a substring, so a case may give just the part that tells its refusal from others,
    // such as a library's prefix where the library words the rest.
    std::string reason;
    Carrier carrier = Carrier::File;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

class HostilePicture : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePicture, IsRefusedWithItsReason) {
    const HostileCase& c = GetParam();
    const Decoded d = c.carrier == Carrier::File ? decodeFile(c.make()) : decodeEmbedded(c.make());
    EXPECT_FALSE(d.ok());
    // A refusal must come without pixels, even where some rows were decoded before the fault was
    // met.
    EXPECT_TRUE(d.image.empty());
    EXPECT_THAT(d.refusal, HasSubstr(c.reason));
}

// One more row's worth, or one byte more, than the 16 x 16 declared: refused at the first byte
// past the last row, however far the data goes on.
constexpr std::uint64_t kRows16 = 16 * (1 + 16 * 4);

// Each of the 16 rows is a filter byte and 16 x 4 bytes of pixels, so kRows16 is 16 x 65 = 1040.
// At 1041 bytes the data runs past the declared size; at 1039 the last row is incomplete and 15 of
// 16 are reported.
INSTANTIATE_TEST_SUITE_P(
    Files, HostilePicture,
    ::testing::Values(
        HostileCase{"InflatingToAGiB", [] { return hostile::inflatingPng(1024, 768, 1ull << 30); },
                    "its image data inflates past the 1024 x 768 its header declares"},
        HostileCase{"InflatingOneByteTooMany", [] { return hostile::inflatingPng(16, 16, kRows16 + 1); },
                    "inflates past the 16 x 16"},
        HostileCase{"HeaderOnly", [] { return hostile::headerOnlyPng(64, 64); }, "its data ends early"},
        HostileCase{"RowsCutShort", [] { return hostile::shortDataPng(2000, 2000); },
                    "its data ends early (1 of 2000 rows)"},
        HostileCase{"InflatingShortOfTheLastRow", [] { return hostile::inflatingPng(16, 16, kRows16 - 1); },
                    "its data ends early (15 of 16 rows)"},
        HostileCase{"InterlacedCutShort",
                    [] {
                        Bytes png =
                            testpng::encode(40, 40, testpng::Kind::Interlaced, paintFor(testpng::Kind::Rgba));
                        // A third of the file is dropped. Which pass that cuts into depends on how
                        // the data packed, so the expected reason stops before the pass number.
                        png.resize(png.size() * 2 / 3);
                        return png;
                    },
                    "its data ends early (in pass"},
        HostileCase{"OverTheBudget", [] { return hostile::zeroPng(16384, 16384); },
                    "it is 16384 x 16384, 1024 MiB decoded, more than the 16 MiB a picture may take"},
        HostileCase{"DamagedImageData",
                    [] {
                        Bytes png = hostile::zeroPng(64, 64);
                        // A PNG ends with the 12 bytes of IEND, preceded by the 4 of IDAT's own
                        // checksum, so the twentieth byte from the end is still compressed data.
                        png[png.size() - 20] ^= 0x55;  // inside IDAT: its checksum no longer holds
                        return png;
                    },
                    "libpng: "},
        HostileCase{"SvgUnderAPngName", [] { return hostile::svg(30000, 30000); }, "it is not a PNG file"}),
    [](const auto& info) { return info.param.label; });

// The counterpart of the two one-byte cases above: the same maker with exactly 1040 bytes must
// decode, which shows that they are refused for their length alone.
TEST(PictureDecoder, ExactlyTheDeclaredRowsDecode) {
    const Decoded d = decodeFile(hostile::inflatingPng(16, 16, kRows16));
    EXPECT_TRUE(d.ok()) << d.refusal;
}

// Where each limit lies: a picture exactly at the budget or the largest texture decodes, one
// pixel more is refused.
struct LimitCase {
    std::string label;
    std::uint32_t w, h;
    Limits limits;
    bool decoded;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }

class PictureDecoderLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PictureDecoderLimits, RefuseOnePixelPastTheirEdge) {
    const LimitCase& c = GetParam();
    const Decoded d = decodeFile(hostile::zeroPng(c.w, c.h), c.limits);
    // The refusal is printed on a mismatch, which helps when a picture that should have fitted was
    // turned away.
    EXPECT_EQ(d.ok(), c.decoded) << d.refusal;
    if (!c.decoded) {
        // Both kinds of limit open their reason with the picture's real size, so one check serves
        // the budget and the texture cases.
        EXPECT_THAT(d.refusal, HasSubstr("it is " + std::to_string(c.w) + " x " + std::to_string(c.h)));
    }
}

// Changes the byte budget alone and leaves the default texture size, so a refusal can only come
// from the budget. The texture helper does the reverse, and its pictures of about 8 KiB are far
// below the default budget.
Limits budget(std::uint64_t bytes) {
    Limits l;
    l.maxDecodedBytes = bytes;
    return l;
}
Limits texture(int side) {
    Limits l;
    l.maxWidth = l.maxHeight = side;
    return l;
}

// 100 x 50 pixels of 4 bytes are 20000, so a budget of 20000 takes the picture and 19999 does not.
// By default 2560 x 1600 needs 16384000 bytes, just under the 16777216 of 16 MiB.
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

// ---- embedded images: TIFF or PNG, wrapped or not ---------------------------------------------

struct TiffCase {
    std::string label;
    std::uint32_t samples;
    // One pixel's stored values, repeated over the picture; its length must equal the sample
    // count.
    std::vector<unsigned char> sample;
    testpng::Rgba expected;
    bool opaque;
};

void PrintTo(const TiffCase& c, std::ostream* os) { *os << c.label; }

class ValidTiff : public ::testing::TestWithParam<TiffCase> {};

TEST_P(ValidTiff, DecodesPlainGzippedOrZlibbed) {
    const TiffCase& c = GetParam();
    const Bytes tiff = hostile::solidTiff(6, 5, c.samples, c.sample);
    const auto zlibbed = [](const Bytes& in) {
        // The bound is the worst case. compress then sets n to the length really written, and the
        // vector is shrunk to it so that no stray bytes follow the stream.
        uLongf n = compressBound(static_cast<uLong>(in.size()));
        Bytes out(n);
        compress(out.data(), &n, in.data(), static_cast<uLong>(in.size()));
        out.resize(n);
        return out;
    };
    // Three wrappings in two byte orders must give the same picture, so the decoder has to tell
    // the wrapping from the bytes alone; nothing passed to it says which it is.
    for (const Bytes& stored : {tiff, hostile::gzip(tiff), zlibbed(tiff)}) {
        for (PixelFormat f : {PixelFormat::Rgba8888, PixelFormat::Bgra8888}) {
            const Decoded d = decodeEmbedded(stored, {}, f);
            ASSERT_TRUE(d.ok()) << d.refusal;
            ASSERT_EQ(d.image.width, 6);
            ASSERT_EQ(d.image.height, 5);
            EXPECT_EQ(d.image.format, f);
            EXPECT_EQ(d.image.opaque, c.opaque);
            EXPECT_EQ(pixelAt(d.image, 0, 0), c.expected);
            // The far corner of the 6 x 5 picture, so that a wrong row length or a missing last
            // row shows.
            EXPECT_EQ(pixelAt(d.image, 5, 4), c.expected);
        }
    }
}

// A single grey value fills all three colours, and a missing alpha reads as 255. Colours are not
// scaled by alpha: grey 60 with alpha 128 stays 60.
INSTANTIATE_TEST_SUITE_P(Samples, ValidTiff,
                         ::testing::Values(TiffCase{"Grey", 1, {90}, {90, 90, 90, 255}, true},
                                           TiffCase{"GreyWithAlpha", 2, {60, 128}, {60, 60, 60, 128}, false},
                                           TiffCase{"Rgb", 3, {10, 200, 30}, {10, 200, 30, 255}, true},
                                           TiffCase{
                                               "Rgba", 4, {10, 100, 30, 200}, {10, 100, 30, 200}, false}),
                         [](const auto& info) { return info.param.label; });

TEST(PictureDecoder, AnEmbeddedPngDecodesPlainOrGzipped) {
    const Bytes png = testpng::encode(9, 7, testpng::Kind::Rgba, paintFor(testpng::Kind::Rgba));
    for (const Bytes& stored : {png, hostile::gzip(png)}) {
        const Decoded d = decodeEmbedded(stored);
        ASSERT_TRUE(d.ok()) << d.refusal;
        // The last pixel of the 9 x 7 picture, which the paint makes (56, 66, 48, 54).
        EXPECT_EQ(pixelAt(d.image, 8, 6), paintFor(testpng::Kind::Rgba)(8, 6));
    }
}

// The directory with its size tags repeated: first 20000 x 20000 (what libtiff decodes by), then
// 8 x 8 (what a reader keeping the last would judge).
std::vector<hostile::TiffEntry> repeatedSizeTags() {
    std::vector<hostile::TiffEntry> e = hostile::tiffDirectory(20000, 20000, 1);
    // Tags 256 and 257 are TIFF's width and height, and 4 is the type of a 32-bit number. Put in
    // after the first two entries, they follow the true size. If the size were judged by these,
    // the budget would pass an 8 x 8 picture while libtiff went on to decode 20000 x 20000.
    e.insert(e.begin() + 2, {{256, 4, {8}}, {257, 4, {8}}});
    return e;
}

std::vector<hostile::TiffEntry> withSamples(std::uint32_t samples, std::uint32_t bits) {
    std::vector<hostile::TiffEntry> e = hostile::tiffDirectory(256, 256, 1);
    for (hostile::TiffEntry& t : e) {
        // Tag 277 is the number of samples a pixel and 258 the bits of each. The second holds one
        // value per sample, so it must grow with the first: 8192 samples need 8192 entries.
        if (t.tag == 277) t.values = {samples};
        if (t.tag == 258) t.values = std::vector<std::uint32_t>(samples, bits);
    }
    return e;
}

// An embedded image: the carrier of each case below.
HostileCase embedded(std::string label, std::function<Bytes()> make, std::string reason) {
    return {std::move(label), std::move(make), std::move(reason), Carrier::Embedded};
}

// A second set of cases for the same test, under a prefix of its own. Several TIFFs carry only 64
// bytes of pixels, since their directory alone must get them refused: 4096 x 4096 with 4 samples
// would need 64 MiB.
INSTANTIATE_TEST_SUITE_P(
    EmbeddedImages, HostilePicture,
    ::testing::Values(
        embedded(
            "TiffRepeatingItsSizeTags", [] { return hostile::tiffFile(repeatedSizeTags(), Bytes(64, 0)); },
            "its directory repeats a tag or lists its tags out of order"),
        embedded(
            "TiffWithItsTagsOutOfOrder",
            [] {
                auto e = hostile::tiffDirectory(8, 8, 1);
                // The 64 bytes of data are just what 8 x 8 grey pixels need, so the order of the
                // tags is the only fault.
                std::swap(e[0], e[1]);
                return hostile::tiffFile(e, Bytes(64, 0));
            },
            "its directory repeats a tag or lists its tags out of order"),
        embedded(
            "TiffWith8192SamplesAPixel", [] { return hostile::tiffFile(withSamples(8192, 8), Bytes(64, 0)); },
            "it has 8192 samples of 8 bits a pixel, more than a texture holds (4 of 8)"),
        embedded(
            "TiffWith16BitSamples", [] { return hostile::tiffFile(withSamples(1, 16), Bytes(64, 0)); },
            "it has 1 samples of 16 bits a pixel"),
        embedded(
            "TiffOverTheBudget",
            [] { return hostile::tiffFile(hostile::tiffDirectory(4096, 4096, 4), Bytes(64, 0)); },
            "it is 4096 x 4096, 64 MiB decoded"),
        embedded(
            "TiffWhoseStripLiesPastItsEnd",
            [] {
                Bytes t = hostile::solidTiff(8, 8, 1, {7});
                // The directory stays well formed and the size small, so the fault comes to light
                // only when libtiff reads the strip, and its message is passed on.
                t.resize(t.size() - 1);
                return t;
            },
            "libtiff: "),
        embedded(
            "GzippedPngInflatingToAGiB",
            [] { return hostile::gzip(hostile::inflatingPng(1024, 768, 1ull << 30)); },
            "its image data inflates past the 1024 x 768 its header declares"),
        embedded(
            "GzipOfGarbage",
            [] {
                // The first four bytes are a valid gzip start, so the data is taken for gzip. The
                // header is ten bytes long, which leaves the compressed part beginning at the "f"
                // of "deflate", where it is not a valid block.
                return Bytes{0x1f, 0x8b, 0x08, 0x00, 'n', 'o', 't', ' ',
                             'd',  'e',  'f',  'l',  'a', 't', 'e', '!'};
            },
            "its compressed data is broken"),
        embedded(
            "GzipCutShort",
            [] {
                Bytes g = hostile::gzip(hostile::solidTiff(40, 40, 3, {1, 2, 3}));
                // Half the stream is lost, with gzip's closing checksum and length, so inflating
                // runs out of input before it reaches an end.
                g.resize(g.size() / 2);
                return g;
            },
            "cut short"),
        embedded(
            "GzipInflatingPastAPictureFile",
            [] { return hostile::gzip(Bytes(engine::picture::kMaxFileBytes + 16, 'I')); },
            "it is not a PNG or TIFF picture"),
        embedded(
            "GzippedTiffInflatingPastAPictureFile",
            [] {
                Bytes t = hostile::solidTiff(8, 8, 1, {7});
                // A good TIFF followed by zeros, so its format is accepted and only the inflated
                // size can refuse it. The long run of one letter in the case before fails sooner,
                // on its format.
                t.resize(engine::picture::kMaxFileBytes + 16, 0);
                return hostile::gzip(t);
            },
            "it inflates to more than 17 MiB"),
        embedded(
            "GzippedPngPaddedPastAPictureFile",
            [] {
                // A small picture with a large unknown chunk: its own rows are few, the file is not.
                Bytes png = hostile::pngHead(16, 16);
                // 18 MiB, one more than a picture file may have. The lower-case first letter marks
                // the chunk as one a PNG reader may skip, so it is not refused as an unknown
                // necessary chunk.
                hostile::putChunk(png, "zzZz", Bytes(18u << 20, 'z'));
                hostile::putChunk(png, "IDAT", hostile::zlibZeros(16 * (1 + 64)));
                hostile::putChunk(png, "IEND", {});
                return hostile::gzip(png);
            },
            "it inflates to more than 17 MiB"),
        embedded(
            "Gif",
            [] {
                return Bytes{'G', 'I', 'F', '8', '9',  'a',  1,    0,    1,    0, 0x80, 0,
                             0,   0,   0,   0,   0xff, 0xff, 0xff, 0x2c, 0,    0, 0,    0,
                             1,   0,   1,   0,   0,    2,    2,    0x44, 0x01, 0, 0x3b};
            },
            "it is not a PNG or TIFF picture")),
    [](const auto& info) { return info.param.label; });

// Only the formats a carrier allows are decoded: a TIFF is taken where an embedded image may be
// one, and the same bytes are refused, undecoded, under a picture file's name.
TEST(PictureDecoder, APictureFileMustBePng) {
    const Bytes tiff = hostile::solidTiff(4, 2, 1, {200});
    // Shows first that the TIFF itself is good, so the refusal below is due to where it was found
    // and not to its contents.
    EXPECT_TRUE(decodeEmbedded(tiff).ok());
    EXPECT_EQ(decodeFile(tiff).refusal, "it is not a PNG file");
}

TEST(PictureDecoder, TheCatalogueReadsTheSizeFromTheHeaderAlone) {
    const Bytes png = hostile::headerOnlyPng(1280, 768);
    // Only the first kPngHeaderBytes are handed over, so the size must come from them alone. A
    // full decode of a file from the same maker is refused because its data ends early.
    const engine::picture::PngHeader h =
        engine::picture::readPngHeader(png.data(), engine::picture::kPngHeaderBytes);
    EXPECT_EQ(h.problem, "");
    EXPECT_EQ(h.width, 1280u);
    EXPECT_EQ(h.height, 768u);
}

}  // namespace
