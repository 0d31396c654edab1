// Hostile artwork costs what a placeholder costs: pictures and embedded particle textures whose
// header claims a huge size, whose data inflates far past the rows it declares or ends before
// them, TIFF textures whose tags repeat or claim absurd samples, and formats the game does not
// ship are each refused with one line naming the file and the reason, and the placeholder (or the
// plain particle dot) is drawn instead. Each is drawn in a child process whose peak resident
// memory is held to within a tenth of a child's that draws a small valid picture the same way,
// and so are the window runner and the headless player given a refused 16384 x 16384 picture.
#include <sys/resource.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/OffscreenFixture.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/RunCommand.h"

namespace {

using namespace desktop_test;
using hostile::Bytes;
using ::testing::HasSubstr;

constexpr long kMiB = 1024 * 1024;
// What a hostile file may cost over the same child drawing a small valid picture.
constexpr double kMostOver = 0.10;

enum class Carrier { File, Embedded };

struct HostileCase {
    std::string label;
    Carrier carrier;
    std::function<Bytes()> make;
    std::string reason;  // what the one line about it says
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
           colours + "<key>textureImageData</key><string>" + hostile::base64(texture) +
           "</string></dict></plist>\n";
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

// Draws what `folder` holds under the carrier's name, in a child process: a few frames, the worker
// given the time it needs.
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
        for (int i = 0; i < 3; ++i) {
            world.render();
            world.out().streamer().waitForDecodes();
        }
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
        report += world.out().store().holds(key) ? "kept\n" : "not kept\n";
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

void put(const TempDir& dir, Carrier carrier, const Bytes& bytes) {
    if (carrier == Carrier::File) {
        hostile::writeBytes(dir.file(kPicture), bytes);
        return;
    }
    const std::string text = particlesWithTexture(bytes);
    hostile::writeBytes(dir.file(kParticles), Bytes(text.begin(), text.end()));
}

std::string peakAgainst(long peak, long base) {
    return "peak " + std::to_string(peak / 1024) + " KiB against " + std::to_string(base / 1024) + " KiB";
}

class HostileArtwork : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileArtwork, IsRefusedWithOneLineAndCostsWhatAPlaceholderCosts) {
    const HostileCase& c = GetParam();
    TempDir benign, bad;
    // Both files first, so that both children start from the same test process.
    put(benign, c.carrier, hostile::zeroPng(64, 64));
    put(bad, c.carrier, c.make());
    // A small valid picture the same way: the child's cost of drawing at all.
    const ChildRun base = drawInAChild(benign.path().string(), c.carrier);
    ASSERT_GT(base.peakBytes, 0) << "the child that draws a valid picture failed";
    EXPECT_TRUE(base.textureKept);
    EXPECT_THAT(base.lines, ::testing::IsEmpty());

    const ChildRun run = drawInAChild(bad.path().string(), c.carrier);
    ASSERT_GT(run.peakBytes, 0) << "the child drawing it failed";
    EXPECT_TRUE(run.fallbackDrawn);
    EXPECT_FALSE(run.textureKept);
    ASSERT_EQ(run.lines.size(), 1u) << ::testing::PrintToString(run.lines);
    // Named by its file (a particle file's texture by the particle file) and the reason.
    EXPECT_THAT(run.lines[0],
                HasSubstr(c.carrier == Carrier::File ? std::string("picture \"") + kPicture + "\" (" +
                                                           bad.file(kPicture) + ") refused: "
                                                     : bad.file(kParticles) + "\" refused: "));
    EXPECT_THAT(run.lines[0], HasSubstr(c.reason));
#ifndef TIDYNEST_UNDER_ASAN
    EXPECT_LE(run.peakBytes, static_cast<long>(base.peakBytes * (1 + kMostOver)))
        << peakAgainst(run.peakBytes, base.peakBytes);
#endif
}

const std::string kOverBudget = ", 1024 MiB decoded, more than the 16 MiB a picture may take";
// 1024 x 768 declared, a GiB of image data in a file of about a MiB.
Bytes inflatingToAGiB() { return hostile::inflatingPng(1024, 768, 1ull << 30); }
const std::string kInflatesPast = "its image data inflates past the 1024 x 768 its header declares";

// The size tags twice: first 20000 x 20000, which libtiff decodes by, then 8 x 8.
Bytes tiffRepeatingItsSizeTags() {
    std::vector<hostile::TiffEntry> e = hostile::tiffDirectory(20000, 20000, 1);
    e.insert(e.begin() + 2, {{256, 4, {8}}, {257, 4, {8}}});
    return hostile::tiffFile(e, Bytes(64, 0));
}

// 256 x 256 at 8192 samples a pixel: 512 MiB of strip buffer for libtiff, in a file of 16 KiB.
Bytes tiffWithAbsurdSamples() {
    std::vector<hostile::TiffEntry> e = hostile::tiffDirectory(256, 256, 1);
    for (hostile::TiffEntry& t : e) {
        if (t.tag == 277) t.values = {8192};
        if (t.tag == 258) t.values = std::vector<std::uint32_t>(8192, 8);
        if (t.tag == 279) t.values = {256u * 256 * 8192};
    }
    return hostile::tiffFile(e, Bytes(4096, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileArtwork,
    ::testing::Values(
        HostileCase{"InflatingPastItsDeclaredRows", Carrier::File, inflatingToAGiB, kInflatesPast},
        HostileCase{"HeaderClaims16384ASideWithNoData", Carrier::File,
                    [] { return hostile::headerOnlyPng(16384, 16384); }, "it is 16384 x 16384" + kOverBudget},
        HostileCase{"Valid16384ASide", Carrier::File, [] { return hostile::zeroPng(16384, 16384); },
                    "it is 16384 x 16384" + kOverBudget},
        HostileCase{"WithinTheBudgetWithNoData", Carrier::File,
                    [] { return hostile::headerOnlyPng(2000, 2000); }, "its data ends early"},
        HostileCase{"WithinTheBudgetWithItsPixelsCutShort", Carrier::File,
                    [] { return hostile::shortDataPng(2000, 2000); }, "its data ends early (1 of 2000 rows)"},
        HostileCase{"SvgUnderAPngName", Carrier::File, [] { return hostile::svg(30000, 30000); },
                    "it is not a PNG file"}),
    [](const auto& info) { return info.param.label; });

INSTANTIATE_TEST_SUITE_P(
    EmbeddedTextures, HostileArtwork,
    ::testing::Values(
        HostileCase{"GzippedPngInflatingPastItsDeclaredRows", Carrier::Embedded,
                    [] { return hostile::gzip(inflatingToAGiB()); }, kInflatesPast},
        HostileCase{"TiffRepeatingItsSizeTags", Carrier::Embedded,
                    [] { return hostile::gzip(tiffRepeatingItsSizeTags()); },
                    "its directory repeats a tag or lists its tags out of order"},
        HostileCase{"TiffWithAbsurdSamplesAPixel", Carrier::Embedded,
                    [] { return hostile::gzip(tiffWithAbsurdSamples()); },
                    "it has 8192 samples of 8 bits a pixel, more than a texture holds (4 of 8)"},
        HostileCase{"TinyPngClaims40000ASide", Carrier::Embedded,
                    [] {
                        Bytes png = hostile::headerOnlyPng(40000, 40000);
                        hostile::putChunk(png, "IDAT", hostile::zlibZeros(100));
                        hostile::putChunk(png, "IEND", {});
                        return png;
                    },
                    "it is 40000 x 40000, larger than the renderer's largest texture (16384 x 16384)"},
        HostileCase{"Svg30000ASide", Carrier::Embedded, [] { return hostile::svg(30000, 30000); },
                    "it is not a PNG or TIFF picture"},
        HostileCase{"Gif", Carrier::Embedded,
                    [] {  // a valid 1 x 1 GIF
                        return Bytes{'G', 'I', 'F', '8', '9',  'a',  1,    0,    1,    0, 0x80, 0,
                                     0,   0,   0,   0,   0xff, 0xff, 0xff, 0x2c, 0,    0, 0,    0,
                                     1,   0,   1,   0,   0,    2,    2,    0x44, 0x01, 0, 0x3b};
                    },
                    "it is not a PNG or TIFF picture"},
        HostileCase{"Gzipped16384ASidePng", Carrier::Embedded,
                    [] { return hostile::gzip(hostile::zeroPng(16384, 16384)); },
                    "it is 16384 x 16384" + kOverBudget},
        HostileCase{"WithinTheBudgetWithItsPixelsCutShort", Carrier::Embedded,
                    [] { return hostile::shortDataPng(2000, 2000); },
                    "its data ends early (1 of 2000 rows)"}),
    [](const auto& info) { return info.param.label; });

// ---- the runners, given a refused 16384 x 16384 picture ----------------------------------------

// A run of the desktop runner over an artwork folder, and its peak resident memory.
struct RunnerRun {
    Finished finished;
    long peakBytes = -1;
};

RunnerRun runTheRunner(const std::string& artwork, const std::string& flags, const TempDir& work) {
    RunnerRun r;
    // Run from a child of this test, whose only children are then the shell and the runner, so
    // that their peak is the runner's alone, not an earlier run's.
    const ChildResult child = inAChild([&] {
        const Finished f =
            run("env -u TIDYNEST_QUIET SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TIDYNEST_DATA_DIR=" +
                quoted(work.file("data")) + " " + runnerCommand() + " --artwork " + quoted(artwork) + " " +
                flags);
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return std::to_string(f.status) + " " + std::to_string(usage.ru_maxrss * 1024L) + "\n" + f.output;
    });
    if (!child.ok) return r;
    const std::size_t nl = child.report.find('\n');
    std::istringstream head(child.report.substr(0, nl));
    head >> r.finished.status >> r.peakBytes;
    r.finished.output = child.report.substr(nl + 1);
    return r;
}

std::vector<std::string> linesAbout(const std::string& output, const std::string& name) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t nl; (nl = output.find('\n', at)) != std::string::npos; at = nl + 1) {
        const std::string line = output.substr(at, nl - at);
        if (line.find("\"" + name + "\"") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

struct RunnerCase {
    const char* label;
    const char* flags;  // the work folder's path is appended where %s stands
};

void PrintTo(const RunnerCase& c, std::ostream* os) { *os << c.label; }

class RefusedPictureInTheRunner : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(RefusedPictureInTheRunner, CostsWhatAPlaceholderCosts) {
    TempDir benign, refused, work;
    hostile::writeBytes(benign.file(kPicture), hostile::zeroPng(64, 64));
    // 69 bytes declaring 16384 x 16384: the main screen's background.
    hostile::writeBytes(refused.file(kPicture), hostile::headerOnlyPng(16384, 16384));
    ASSERT_EQ(hostile::headerOnlyPng(16384, 16384).size(), 33u);
    std::string flags = GetParam().flags;
    if (const auto at = flags.find("%s"); at != std::string::npos) flags.replace(at, 2, work.path().string());
    const RunnerRun base = runTheRunner(benign.path().string(), flags, work);
    ASSERT_EQ(base.finished.status, 0) << base.finished.output;
    EXPECT_THAT(linesAbout(base.finished.output, kPicture), ::testing::IsEmpty());
    const RunnerRun run = runTheRunner(refused.path().string(), flags, work);
    ASSERT_EQ(run.finished.status, 0) << run.finished.output;
    const std::vector<std::string> lines = linesAbout(run.finished.output, kPicture);
    ASSERT_EQ(lines.size(), 1u) << run.finished.output;
    EXPECT_THAT(lines[0], HasSubstr("picture \"MS_background.png\" (" + refused.file(kPicture) +
                                    ") refused: it is 16384 x 16384" + kOverBudget));
#ifndef TIDYNEST_UNDER_ASAN
    ASSERT_GT(base.peakBytes, 0);
    EXPECT_LE(run.peakBytes, static_cast<long>(base.peakBytes * (1 + kMostOver)))
        << peakAgainst(run.peakBytes, base.peakBytes);
#endif
}

INSTANTIATE_TEST_SUITE_P(Runners, RefusedPictureInTheRunner,
                         ::testing::Values(RunnerCase{"Window", "--frames 120 --screenshot %s/shot.png"},
                                           RunnerCase{"HeadlessPlayer", "--headless --screenshots %s/shots"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
