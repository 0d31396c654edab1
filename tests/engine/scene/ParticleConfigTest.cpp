/*
 * Checks how particle property lists become a ParticleConfig, from whole files on disk down to
 * single keys built in memory. Most tests follow one path: build or find a file, parse or load it,
 * then compare the config's fields and the error lines in the shared log. Embedded pictures take a
 * second step, since the config keeps the bytes still wrapped and the picture module inflates them
 * later. Refused input is expected to give exactly one error line, so the fixture empties the log
 * before each test. Tests on the designer's files skip themselves when that folder is absent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/picture/PictureDecoder.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleEmitter.h"
#include "tests/engine/scene/RealParticles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Compares the four channels one by one with an absolute tolerance of 1e-6. The empty description
// lets gMock word failures from the matcher's name.
MATCHER_P(ColorNear, expected, "") {
    constexpr float kTolerance = 1e-6f;
    return std::fabs(arg.r - expected.r) < kTolerance && std::fabs(arg.g - expected.g) < kTolerance &&
           std::fabs(arg.b - expected.b) < kTolerance && std::fabs(arg.a - expected.a) < kTolerance;
}

// Returns copies of the error entries logged since the fixture last cleared the log, so a count of
// one means one complaint in this test.
std::vector<LogEntry> errorLines() {
    std::vector<LogEntry> out;
    for (const auto& e : logsink::entries())
        if (e.priority == LogPriority::Error) out.push_back(e);
    return out;
}

// Wraps a dictionary body in a complete property list. The body goes in unescaped, which lets
// tests pass deliberately wrong entries but means that plain text must already be valid XML.
std::string plist(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + dictBody +
           "</dict>\n</plist>\n";
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits, most significant first. For
// example 'M', 'M', 0 is 0x4D4D00, which splits into 19, 20, 52, 0 and gives "TU0A".
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size, because size() - 2 would wrap round to a huge number for inputs
    // shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(v >> shift) & 63];
    }
    // One byte left over: its 8 bits fill two digits, the second padded with zero bits, and two
    // '=' complete the group of four.
    if (i + 1 == bytes.size()) {
        const unsigned v = bytes[i] << 16;
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        // Two bytes left over: 16 bits need three digits and a single '='.
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], '='};
    }
    return out;
}

// windowBits 15 writes a zlib stream, 15 + 16 a gzip one.
std::vector<unsigned char> deflateBytes(const std::vector<unsigned char>& in, int windowBits) {
    // Zeroed fields make zlib use its own allocation functions; they must be set before
    // deflateInit2 is called.
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size for this stream, and only once it has been
    // initialised. With that much room a single deflate call can finish.
    std::vector<unsigned char> out(deflateBound(&zs, static_cast<uLong>(in.size())) + 32);
    // Without ZLIB_CONST zlib declares its input pointer non-const, though deflate only reads from
    // it.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // Z_STREAM_END means that all the input was taken and the trailer written; Z_OK would mean the
    // output is incomplete.
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Adds ten particles and a lifespan of one second around the picture, so the rest of the file is
// valid and an error can only come from the picture. Tests then look for a maxParticles of 10 to
// see that the rest survived.
std::string textureEntry(const std::string& base64Text) {
    return "<key>maxParticles</key><real>10</real>\n<key>particleLifespan</key><real>1</real>\n"
           "<key>textureImageData</key><string>" +
           base64Text + "</string>\n";
}

// The embedded picture as the picture module unwraps it.
picture::Unwrapped unwrapped(const ParticleConfig& c) {
    // A config without a picture gives an empty result rather than dereferencing nothing.
    if (!c.textureBytes) return {};
    return picture::unwrapEmbedded(c.textureBytes->data(), c.textureBytes->size());
}

class ParticleConfigTest : public ::testing::Test {
protected:
    void SetUp() override { logsink::clear(); }
};

// ---- the designer's own files -----------------------------------------------------------------

struct RealFile {
    const char* file;
    int maxParticles;
    float lifespan;
    // Seconds of emission; -1 stands for an emitter that does not end.
    float duration;
    bool embeddedTexture;
};

class RealParticleFileTest : public ParticleConfigTest, public ::testing::WithParamInterface<RealFile> {};

TEST_P(RealParticleFileTest, LoadsWithItsNumbersAndEmbeddedPicture) {
    const fs::path folder = realParticlesFolder();
    if (folder.empty()) GTEST_SKIP() << "real-particles folder not present";
    const RealFile& expected = GetParam();

    const ParticleConfig c = loadParticleConfig((folder / expected.file).string());

    ASSERT_TRUE(c.valid);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(c.maxParticles, expected.maxParticles);
    EXPECT_FLOAT_EQ(c.particleLifespan, expected.lifespan);
    EXPECT_FLOAT_EQ(c.duration, expected.duration);
    EXPECT_EQ(c.emitterType, ParticleEmitterType::Gravity);
    // The shortest-lifespan rule leaves the designer's rates as they are.
    EXPECT_FLOAT_EQ(ParticleEmitter(c).emissionRate(), expected.maxParticles / expected.lifespan);
    EXPECT_THAT(c.textureFileName, ::testing::EndsWith(".png"));
    if (expected.embeddedTexture) {
        ASSERT_TRUE(c.textureBytes);
        const picture::Unwrapped image = unwrapped(c);
        ASSERT_EQ(image.problem, "");
        // Must stop the test here if it fails, since the next line reads four bytes.
        ASSERT_GE(image.bytes.size(), 4u);
        const std::string signature(image.bytes.begin(), image.bytes.begin() + 4);
        // The two TIFF byte-order marks, little-endian and big-endian. Both contain a zero byte,
        // so the length is given; built from the literal alone, the strings would end at that
        // zero.
        EXPECT_THAT(signature, ::testing::AnyOf(std::string("II*\0", 4), std::string("MM\0*", 4)));
    } else {
        EXPECT_FALSE(c.textureBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(DesignerFiles, RealParticleFileTest,
                         ::testing::Values(RealFile{"duman-2.plist", 2000, 0.05f, 0.2f, true},
                                           RealFile{"ex.plist", 343, 0.6525621f, 0.5f, true},
                                           RealFile{"fire.plist", 500, 0.7237f, -1, false},
                                           RealFile{"sun.plist", 2000, 0.3556132f, -1, false},
                                           RealFile{"trippy.plist", 643, 3, -1, false}),
                         [](const auto& info) {
                             // Test names may not contain dots or dashes, so the name is cut at
                             // the first of either: "duman-2.plist" becomes "duman". Two files
                             // alike up to that point would clash.
                             std::string n = info.param.file;
                             return n.substr(0, n.find_first_of(".-"));
                         });

// Checks values that tell neighbouring keys apart: with angle at 244.11 and its variance at
// 142.62, a parser that swapped the two would fail on both lines.
TEST_F(ParticleConfigTest, EachKeyOfTheFireFileLandsInItsOwnField) {
    const fs::path folder = realParticlesFolder();
    if (folder.empty()) GTEST_SKIP() << "real-particles folder not present";
    const ParticleConfig c = loadParticleConfig((folder / "fire.plist").string());
    ASSERT_TRUE(c.valid);

    EXPECT_FLOAT_EQ(c.angle, 244.11000061035156f);
    EXPECT_FLOAT_EQ(c.angleVariance, 142.6199951171875f);
    EXPECT_EQ(c.blendFuncSource, 770);
    EXPECT_EQ(c.blendFuncDestination, 1);
    EXPECT_FLOAT_EQ(c.gravityy, 671.04998779296875f);
    EXPECT_FLOAT_EQ(c.maxRadius, 397.3405f);
    EXPECT_FLOAT_EQ(c.maxRadiusVariance, 187.9816f);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 272.2603f);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 92.67979f);
    EXPECT_FLOAT_EQ(c.speed, 0);
    EXPECT_FLOAT_EQ(c.speedVariance, 190.79f);
    EXPECT_FLOAT_EQ(c.startParticleSize, 50.95f);
    EXPECT_FLOAT_EQ(c.startParticleSizeVariance, 53.47f);
    EXPECT_FLOAT_EQ(c.finishParticleSize, 64);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, 144.74000549316406f);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 92.110000610351562f);
    EXPECT_THAT(c.startColor, ColorNear(ParticleColor{0.85826635360717773f, 0.34931084513664246f, 0, 1}));
    EXPECT_THAT(c.startColorVariance, ColorNear(ParticleColor{0, 0, 0, 1}));
    EXPECT_THAT(c.finishColor, ColorNear(ParticleColor{1, 0.57948887348175049f, 0.40095946192741394f, 0}));
    EXPECT_THAT(c.finishColorVariance, ColorNear(ParticleColor{0, 0, 0, 0}));
    EXPECT_EQ(c.textureFileName, "fire.png");
}

TEST_F(ParticleConfigTest, GzippedPictureInflatesToItsFullSize) {
    const fs::path folder = realParticlesFolder();
    if (folder.empty()) GTEST_SKIP() << "real-particles folder not present";
    // duman-2 carries a gzip stream of a 110650-byte TIFF; a short read would still pass the signature.
    EXPECT_EQ(unwrapped(loadParticleConfig((folder / "duman-2.plist").string())).bytes.size(), 110650u);
}

// ---- the game's own files ---------------------------------------------------------------------

class GameParticleFileTest : public ParticleConfigTest, public ::testing::WithParamInterface<const char*> {};

// The bare file name is passed, so finding the file is part of the test. The config has to name a
// texture but carry no picture data of its own.
TEST_P(GameParticleFileTest, LoadsByNameWithAPlaceholderTexture) {
    const ParticleConfig c = loadParticleConfig(GetParam());
    ASSERT_TRUE(c.valid);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_GT(c.maxParticles, 0);
    EXPECT_GT(c.particleLifespan, 0);
    EXPECT_EQ(c.emitterType, ParticleEmitterType::Gravity);
    EXPECT_FALSE(c.textureFileName.empty());
    EXPECT_TRUE(c.textureImageData.empty());
    EXPECT_FALSE(c.textureBytes);
}

INSTANTIATE_TEST_SUITE_P(GameFiles, GameParticleFileTest,
                         ::testing::Values("ToolCompleteParticle.plist", "PhaseCompleteParticle.plist",
                                           "waterjug.plist"),
                         [](const auto& info) {
                             // Drops the extension, because a dot is not allowed in a test name.
                             const std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

// Within the format's rules: a burst's particles are born at maxParticles / particleLifespan a
// second while it emits, so a short burst of many sparkles needs a maxParticles well above
// the count shown at once.
TEST_F(ParticleConfigTest, ToolCompleteIsAShortBurstOfManyInAllDirections) {
    const ParticleConfig c = loadParticleConfig("ToolCompleteParticle.plist");
    EXPECT_GE(c.duration, 0.1f);
    EXPECT_LE(c.duration, 0.5f);
    // The longest life a particle can draw is the lifespan plus its variance, so this bounds how
    // long sparkles linger once emission stops.
    EXPECT_LE(c.particleLifespan + c.particleLifespanVariance, 1.5f);
    // A variance of 180 degrees to either side covers the full circle, whatever the base angle.
    EXPECT_GE(c.angleVariance, 180.0f);
    // Births a second times the seconds of emission. For instance, 200 particles living 0.5 s and
    // emitted for 0.2 s give 400 x 0.2 = 80, which just passes.
    EXPECT_GE(c.maxParticles / c.particleLifespan * c.duration, 80.0f) << "sparkles born in one burst";
}

TEST_F(ParticleConfigTest, PhaseCompleteShowersUpwardsOverAWideStrip) {
    // Placed above the screen and flipped, so upwards in the file is downwards on screen.
    const ParticleConfig c = loadParticleConfig("PhaseCompleteParticle.plist");
    EXPECT_FLOAT_EQ(c.angle, 90);
    // Even the slowest draw has to leave at 100 or more.
    EXPECT_GE(c.speed - c.speedVariance, 100.0f);
    EXPECT_GE(c.gravityy, 0.0f);  // negative would pull the rain back up after the flip
    // The variance applies to both sides of the source, so 500 covers a strip 1000 wide.
    EXPECT_GE(c.sourcePositionVariancex, 500.0f) << "from edge to edge of the room";
    EXPECT_GE(c.particleLifespan, 2.0f);
    EXPECT_LE(c.particleLifespan, 3.0f);
}

TEST_F(ParticleConfigTest, WaterJugPoursDownEndlessly) {
    const ParticleConfig c = loadParticleConfig("waterjug.plist");
    EXPECT_FLOAT_EQ(c.duration, -1);
    // The sine is the upward part of the direction and is negative between 180 and 360 degrees; at
    // 270 it is -1. std::sin takes radians, hence the conversion.
    EXPECT_LT(std::sin(c.angle * 3.14159265f / 180), 0.0f);  // heads downwards
    EXPECT_LT(c.gravityy, 0.0f);
    // The largest size a drop can be born with, not the average one.
    EXPECT_LT(c.startParticleSize + c.startParticleSizeVariance, 16.0f);
}

// ---- keys ---------------------------------------------------------------------------------------

TEST_F(ParticleConfigTest, HonouredKeysAreTheDesignerKeySet) {
    const std::vector<std::string> keys = honouredParticleKeys();
    // A fixed count, so adding or dropping a key has to be matched here.
    EXPECT_EQ(keys.size(), 50u);
    EXPECT_THAT(keys,
                ::testing::IsSupersetOf({"emitterType", "maxParticles", "duration", "sourcePositionVariancex",
                                         "radialAccelVariance", "tangentialAccelVariance", "minRadius",
                                         "rotationEndVariance", "finishColorVarianceAlpha",
                                         "blendFuncDestination", "textureFileName", "textureImageData"}));
}

// A value of the wrong type is only an error when the key is read, so this shows each listed key is.
class HonouredKeyTest : public ParticleConfigTest, public ::testing::WithParamInterface<std::string> {};

// Puts an empty array under the key, a type that none of the listed keys accepts. A key the parser
// overlooked would be skipped as unknown, leaving the config valid and the log empty.
TEST_P(HonouredKeyTest, IsReadByTheParser) {
    const ParticleConfig c =
        parseParticleConfig(plist("<key>" + GetParam() + "</key><array/>\n"), "keys.plist");
    EXPECT_FALSE(c.valid);
    ASSERT_EQ(errorLines().size(), 1u);
    // The quotes are part of the match: without them 'angle' would also be found in a complaint
    // about 'angleVariance'.
    EXPECT_THAT(errorLines()[0].text, HasSubstr("'" + GetParam() + "'"));
}

// The cases come from the parser's own list, so a new key is tested without a change here. Each
// key doubles as a test name and so has to be alphanumeric.
INSTANTIATE_TEST_SUITE_P(EveryKey, HonouredKeyTest, ::testing::ValuesIn(honouredParticleKeys()),
                         [](const auto& info) { return info.param; });

// Unknown keys are passed over whatever they hold, even an array, which would refuse the file
// under a known key. Known numeric keys accept more than a real: an integer with spaces around it
// reads as 12, the string "+45.5" as 45.5 and true as 1.
TEST_F(ParticleConfigTest, UnknownKeysAndOtherValueTypesAreIgnored) {
    const ParticleConfig c = parseParticleConfig(
        plist(
            "<key>configName</key><string>x</string>\n<key>yCoordFlipped</key><array><real>1</real></array>\n"
            "<key>absolutePosition</key><true/>\n<key>speed</key><integer> 12 </integer>\n"
            "<key>angle</key><string>+45.5</string>\n<key>rotationStart</key><true/>\n"),
        "extra.plist");
    ASSERT_TRUE(c.valid);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_FLOAT_EQ(c.speed, 12);
    EXPECT_FLOAT_EQ(c.angle, 45.5f);
    EXPECT_FLOAT_EQ(c.rotationStart, 1);
}

TEST_F(ParticleConfigTest, RadialEmitterTypeIsRead) {
    // The type is written as a real in the file, yet has to arrive as an enumerator: 1 selects
    // Radial.
    const ParticleConfig c = parseParticleConfig(plist("<key>emitterType</key><real>1</real>\n"), "r.plist");
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.emitterType, ParticleEmitterType::Radial);
}

// 5e9 is more than a 32-bit int can hold, so the result has to be the limit itself and not a
// wrapped number. The file stays usable, and the one line logged names it.
TEST_F(ParticleConfigTest, HugeMaxParticlesIsCappedWithOneLine) {
    const ParticleConfig c = parseParticleConfig(
        plist("<key>maxParticles</key><real>5e9</real>\n<key>particleLifespan</key><real>1</real>\n"),
        "big.plist");
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.maxParticles, ParticleConfig::kMaxParticlesLimit);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_THAT(errorLines()[0].text, HasSubstr("big.plist"));
}

// ---- lifespans ------------------------------------------------------------------------------------

// What each lifespan gives a file of 100 particles: refused, or the rate its emitter runs at.
struct LifespanCase {
    const char* label;
    // Kept as text, so that the parser sees exactly these characters, such as "1e-45".
    const char* lifespan;
    const char* variance;
    bool valid;
    float rate;          // particles a second; 0 when refused
    const char* logged;  // the one line's gist, or null for none
};

class LifespanTest : public ParticleConfigTest, public ::testing::WithParamInterface<LifespanCase> {};

// The file has 100 particles and emits endlessly, so only the lifespan and its variance decide the
// outcome.
TEST_P(LifespanTest, IsRefusedOrRatedAsItsLifeAllows) {
    const LifespanCase& lc = GetParam();
    const std::string name = std::string("life-") + lc.label + ".plist";
    const ParticleConfig c = parseParticleConfig(
        plist(std::string("<key>maxParticles</key><real>100</real><key>duration</key><real>-1</real>"
                          "<key>particleLifespan</key><real>") +
              lc.lifespan + "</real><key>particleLifespanVariance</key><real>" + lc.variance + "</real>\n"),
        name);
    EXPECT_EQ(c.valid, lc.valid);
    // Built even from a refused config, which has to give an emitter that produces nothing.
    const ParticleEmitter emitter(c);
    // The tolerance scales with the rate, 0.025 at 2500 for example, and is zero for a refused
    // file, whose rate must be exactly 0.
    EXPECT_NEAR(emitter.emissionRate(), lc.rate, lc.rate * 1e-5f);
    if (lc.logged) {
        ASSERT_EQ(errorLines().size(), 1u);
        EXPECT_THAT(errorLines()[0].text, HasSubstr(name));
        EXPECT_THAT(errorLines()[0].text, HasSubstr(lc.logged));
    } else {
        EXPECT_TRUE(errorLines().empty());
    }
}

// Fragments of the parser's messages, matched literally; rewording a message means changing it
// here too.
constexpr const char* kNoLife = "lets no particle live longer than 0.04 s";
constexpr const char* kRaised = "is below 0.04 s; particles are born at maxParticles / 0.04 s";

INSTANTIATE_TEST_SUITE_P(
    Table, LifespanTest,
    ::testing::Values(LifespanCase{"Zero", "0", "0", false, 0, kNoLife},
                      LifespanCase{"Negative", "-1", "0", false, 0, kNoLife},
                      LifespanCase{"Denormal", "1e-45", "0", false, 0, kNoLife},
                      LifespanCase{"JustBelowTheMinimum", "0.0399", "0", false, 0, kNoLife},
                      LifespanCase{"AtTheMinimum", "0.04", "0", false, 0, kNoLife},
                      // Every draw of -1 +- 0.5 is below zero; of 0.02 +- 0.015, below the minimum.
                      LifespanCase{"NegativeWithinItsVariance", "-1", "0.5", false, 0, kNoLife},
                      LifespanCase{"ShortWithinItsVariance", "0.02", "-0.015", false, 0, kNoLife},
                      LifespanCase{"JustAboveTheMinimum", "0.041", "0", true, 100 / 0.041f, nullptr},
                      LifespanCase{"Normal", "0.5", "0", true, 200, nullptr},
                      // Draws above the minimum live: the file stands, its rate is held to 100 / 0.04 s.
                      LifespanCase{"ZeroWithALongVariance", "0", "2", true, 2500, kRaised},
                      LifespanCase{"NegativeWithALongerVariance", "-1", "3", true, 2500, kRaised},
                      // Single draws at or below zero are fine: births stay at the rate.
                      LifespanCase{"NormalWithDrawsBelowZero", "0.5", "2", true, 200, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The lifespan rule applies only where there are particles to live: this file gives neither a
// count nor a lifespan, and still loads without complaint.
TEST_F(ParticleConfigTest, AFileWithNoParticlesNeedsNoLifespan) {
    const ParticleConfig c = parseParticleConfig(plist("<key>angle</key><real>90</real>\n"), "empty.plist");
    EXPECT_TRUE(c.valid);
    EXPECT_TRUE(errorLines().empty());
}

// ---- embedded pictures ----------------------------------------------------------------------------

struct Encoding {
    const char* name;
    int windowBits;  // 0: stored as it is
};

class EmbeddedTextureTest : public ParticleConfigTest, public ::testing::WithParamInterface<Encoding> {};

// The file keeps the picture as the designer wrapped it; the picture module unwraps it, off the
// loop's thread, to the original bytes.
TEST_P(EmbeddedTextureTest, UnwrapsToTheOriginalBytes) {
    // Starts with the big-endian TIFF mark, so that the unwrapper can recognise the stored form as
    // a picture rather than a compressed stream.
    std::vector<unsigned char> picture = {'M', 'M', 0, '*'};
    // The values repeat every 13 bytes, which gives the compressed cases something to shrink.
    for (int i = 0; i < 5000; ++i) picture.push_back(static_cast<unsigned char>((i * 7) % 13));
    const auto stored = GetParam().windowBits ? deflateBytes(picture, GetParam().windowBits) : picture;
    // Property lists often wrap long data across lines.
    std::string text = base64(stored);
    // Breaks the text after every 60 digits. The step is 61 because each inserted newline moves
    // the rest along by one.
    for (std::size_t at = 60; at < text.size(); at += 61) text.insert(at, "\n");

    const ParticleConfig c = parseParticleConfig(plist(textureEntry(text)), "tex.plist");

    ASSERT_TRUE(c.valid);
    EXPECT_TRUE(errorLines().empty());
    ASSERT_TRUE(c.textureBytes);
    // The config has to hold the bytes with only the base64 undone, still compressed in the Zlib
    // and Gzip cases.
    EXPECT_EQ(*c.textureBytes, stored);
    EXPECT_EQ(unwrapped(c).bytes, picture);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EmbeddedTextureTest,
                         ::testing::Values(Encoding{"Raw", 0}, Encoding{"Zlib", 15},
                                           Encoding{"Gzip", 15 + 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small wrapper that inflates past what a picture file may hold: the file loads (its picture is
// only unwrapped when drawn, on the worker), and unwrapping stops at the limit.
TEST_F(ParticleConfigTest, AWrappedPictureInflatingPastTheLimitIsRefusedWhenUnwrapped) {
    // One byte more than the picture module accepts. Zeros compress about a thousandfold, so 17
    // MiB shrinks to some tens of KiB at most.
    const std::vector<unsigned char> bomb(picture::kMaxFileBytes + 1, 0);
    const ParticleConfig c =
        parseParticleConfig(plist(textureEntry(base64(deflateBytes(bomb, 31)))), "bomb.plist");
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_TRUE(errorLines().empty());
    ASSERT_TRUE(c.textureBytes);
    // A size this small also shows that loading did not inflate the picture.
    EXPECT_LT(c.textureBytes->size(), 64u * 1024) << "kept as the file wraps it";
    const picture::Unwrapped image = unwrapped(c);
    // Nothing of the part already inflated may come back along with the problem.
    EXPECT_TRUE(image.bytes.empty());
    EXPECT_EQ(image.problem, "it inflates to more than 17 MiB");
}

// Stored as it is, a picture past the limit is dropped as the file loads, with one line.
TEST_F(ParticleConfigTest, AnUnwrappedPictureOverTheLimitIsDropped) {
    // One byte over the parser's own limit. The filler matches neither a zlib nor a gzip header,
    // so it counts as a picture stored as it is.
    const std::vector<unsigned char> large(ParticleConfig::kMaxTextureBytes + 1, 'x');
    const ParticleConfig c = parseParticleConfig(plist(textureEntry(base64(large))), "large.plist");
    EXPECT_TRUE(c.valid);
    EXPECT_FALSE(c.textureBytes);
    // Only the picture is lost; the rest of the file still counts.
    EXPECT_EQ(c.maxParticles, 10);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_THAT(errorLines()[0].text, ::testing::HasSubstr("the picture is larger than 16 MiB"));
}

// ---- broken input ---------------------------------------------------------------------------------

struct BrokenCase {
    const char* label;
    // Not written when missing is set.
    std::string content;  // written to a file and loaded by path
    bool missing;         // load a file that does not exist
    bool stillValid;      // only the embedded picture is lost
    const char* problem;  // fragment of the error line
};

std::vector<BrokenCase> brokenCases() {
    // A valid file, used only to be cut in half for the truncated case, which leaves its tags
    // unclosed.
    const std::string good = plist(
        "<key>maxParticles</key><real>10</real>\n<key>particleLifespan</key><real>1</real>\n"
        "<key>angle</key><real>90</real>\n");
    // Each case breaks one thing, so that a single line can be expected. "nan" is refused although
    // the C number parsers accept it, and 1e300 fits a double but not a float, whose largest value
    // is about 3.4e38. In the base64 cases '@' and '!' are not digits, "TU0AK" leaves one digit
    // over, whose 6 bits cannot make a byte, and "TQ==TU0A" goes on after its padding. These three
    // lose only the picture.
    return {
        {"MissingFile", "", true, false, "not found"},
        {"EmptyFile", "", false, false, "malformed XML"},
        {"TruncatedXml", good.substr(0, good.size() / 2), false, false, "malformed XML"},
        {"NotXmlAtAll", "maxParticles = 10", false, false, "malformed XML"},
        {"RootIsAnArray", "<plist><array><real>1</real></array></plist>", false, false, "not a <dict>"},
        {"RootIsAString", "<string>dict</string>", false, false, "not a <dict>"},
        {"KeyAtTheEnd", plist("<key>speed</key>"), false, false, "'speed' has no value"},
        {"KeyFollowedByKey", plist("<key>speed</key><key>angle</key><real>1</real>"), false, false,
         "'speed' has no value"},
        {"ValueWithoutKey", plist("<real>1</real>"), false, false, "no <key>"},
        {"BadNumber", plist("<key>speed</key><real>fast</real>"), false, false, "'speed' has a bad number"},
        {"EmptyNumber", plist("<key>duration</key><real></real>"), false, false,
         "'duration' has a bad number"},
        {"NumberWithTail", plist("<key>angle</key><real>12abc</real>"), false, false,
         "'angle' has a bad number"},
        {"NotANumber", plist("<key>angle</key><real>nan</real>"), false, false, "'angle' has a bad number"},
        {"BeyondFloat", plist("<key>speed</key><real>1e300</real>"), false, false, "'speed' is out of range"},
        {"NegativeMaxParticles", plist("<key>maxParticles</key><real>-5</real>"), false, false, "negative"},
        {"UnknownEmitterType", plist("<key>emitterType</key><real>7</real>"), false, false, "emitterType 7"},
        {"BrokenBase64", plist(textureEntry("TU0AKg@@!!")), false, true, "not base64"},
        {"Base64CutShort", plist(textureEntry("TU0AK")), false, true, "cut short"},
        {"PaddingInTheMiddle", plist(textureEntry("TQ==TU0A")), false, true, "padding"},
    };
}

class BrokenParticleFileTest : public ParticleConfigTest, public ::testing::WithParamInterface<BrokenCase> {
protected:
    // Runs even when an assertion ended the test early. The error_code form does not throw, and in
    // the missing-file case the path is still empty and there is nothing to remove.
    void TearDown() override {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    std::string write(const std::string& content) {
        // The process id and the label keep test processes that run side by side from overwriting
        // each other's files.
        path_ = fs::temp_directory_path() /
                ("tidynest_particle_" + std::to_string(::getpid()) + "_" + GetParam().label + ".plist");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(path_, std::ios::binary) << content;
        return path_.string();
    }
    fs::path path_;
};

TEST_P(BrokenParticleFileTest, GivesOneLineAndASafeConfig) {
    const BrokenCase& bc = GetParam();
    // Either a bare name that does not exist or the full path just written; the error line has to
    // repeat whichever was passed.
    const std::string name = bc.missing ? "NoSuchParticle.plist" : write(bc.content);

    const ParticleConfig c = loadParticleConfig(name);

    EXPECT_EQ(c.valid, bc.stillValid);
    // Holds for every case: neither a refused file nor one with a broken picture may hand on any
    // picture bytes.
    EXPECT_FALSE(c.textureBytes);
    if (bc.stillValid) {
        EXPECT_EQ(c.maxParticles, 10);  // the rest of the file still counts
    }
    const auto errors = errorLines();
    // Ends the test if the count is wrong, since the next lines read the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].text, HasSubstr(name));
    EXPECT_THAT(errors[0].text, HasSubstr(bc.problem));
}

INSTANTIATE_TEST_SUITE_P(Inputs, BrokenParticleFileTest, ::testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ParticleConfigTest, OversizedFileIsRefusedUnread) {
    const fs::path path =
        fs::temp_directory_path() / ("tidynest_particle_" + std::to_string(::getpid()) + "_huge.plist");
    // On its own this is malformed XML, so the message checked below tells a refusal by size from
    // a failed parse.
    std::ofstream(path, std::ios::binary) << "<plist>";
    // Extends the file to 65 MiB, one more than the limit in the expected message.
    fs::resize_file(path, 65u * 1024u * 1024u);  // sparse: no real disk use
    const ParticleConfig c = loadParticleConfig(path.string());
    // Removed before the checks, because a failed assertion would leave the function early and the
    // file behind.
    fs::remove(path);
    EXPECT_FALSE(c.valid);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_THAT(errorLines()[0].text, HasSubstr("larger than 64 MiB"));
}

// The path exists but cannot be read as a file; it has to be refused with one line, like other bad
// input.
TEST_F(ParticleConfigTest, ADirectoryIsNotAFile) {
    const ParticleConfig c = loadParticleConfig(fs::temp_directory_path().string());
    EXPECT_FALSE(c.valid);
    EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
}  // namespace engine
