// The picture catalogue: a picture's size from its PNG header, real files, broken and refused
// files (one line each, the placeholder's size), missing files, what it keeps and for how long,
// and lookup by name through the asset folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/picture/PictureCatalogue.h"
#include "tests/assets/PrintSize.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

void putBigEndian(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0L, typed.data(), static_cast<uInt>(typed.size()))));
}

Bytes ihdr(std::uint32_t width, std::uint32_t height) {
    Bytes data;
    putBigEndian(data, width);
    putBigEndian(data, height);
    data.insert(data.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    return data;
}

const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A complete, decodable grey PNG, so the reader is tried on what image tools write.
Bytes completePng(std::uint32_t width, std::uint32_t height) {
    Bytes png = kSignature;
    putChunk(png, "IHDR", ihdr(width, height));
    Bytes rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);  // filter: none
        for (std::uint32_t x = 0; x < width; ++x) rows.push_back(static_cast<unsigned char>((x + y) * 7));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

class PictureCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("tidynest-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(folder);
        engine::assets::setSearchPaths({folder.string()});
        pictures.forget();
        engine::logsink::clear();
    }
    void TearDown() override {
        engine::assets::resetSearchPaths();
        pictures.forget();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    static void writeFile(const fs::path& file, const Bytes& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& name, const Bytes& bytes) const { writeFile(folder / name, bytes); }

    static int errorsAbout(const std::string& name) {
        int count = 0;
        for (const auto& e : engine::logsink::entries())
            if (e.platform && e.priority == engine::LogPriority::Error &&
                e.text.find(name) != std::string::npos)
                ++count;
        return count;
    }

    // The size a sprite of `name` takes.
    engine::Size sizeOf(const std::string& name) { return pictures.contentSize(engine::PictureName(name)); }
    const engine::picture::PictureFile& fileOf(const std::string& name) {
        return pictures.file(engine::PictureName(name));
    }

    fs::path folder;
    engine::picture::PictureCatalogue pictures;  // a game's, as every game has its own
};

struct SizeCase {
    std::uint32_t width, height;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class CatalogueSizes : public PictureCatalogue, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CatalogueSizes, ReadsWidthAndHeightOfACompletePng) {
    write("card.png", completePng(GetParam().width, GetParam().height));
    ASSERT_TRUE(fileOf("card.png").usable()) << fileOf("card.png").refusal;
    EXPECT_EQ(sizeOf("card.png"),
              engine::Size(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)));
    EXPECT_EQ(errorsAbout("card.png"), 0);
}

// Sizes that use each byte of the big-endian fields, and a non-square one each way.
INSTANTIATE_TEST_SUITE_P(Sizes, CatalogueSizes,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{37, 21}, SizeCase{21, 37},
                                           SizeCase{1280, 768}, SizeCase{16384, 2}, SizeCase{3, 300}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Apple's tools crush PNGs into a form of their own (a "CgBI" chunk before IHDR, raw deflate,
// premultiplied BGRA), which libpng does not read: such a picture is refused from its header,
// saying so, and takes the placeholder's size rather than one it would never be drawn at.
TEST_F(PictureCatalogue, RefusesAPictureCrushedWithAnAppleHeaderChunk) {
    Bytes png = kSignature;
    putChunk(png, "CgBI", {0x50, 0x00, 0x20, 0x06});
    putChunk(png, "IHDR", ihdr(64, 48));
    write("crushed.png", png);
    EXPECT_EQ(sizeOf("crushed.png"), engine::picture::kPlaceholderSize);
    EXPECT_THAT(fileOf("crushed.png").refusal, ::testing::HasSubstr("Apple-crushed"));
    EXPECT_EQ(errorsAbout("crushed.png"), 1);
}

struct BrokenCase {
    const char* label;
    Bytes bytes;
};

Bytes withIhdr(std::uint32_t width, std::uint32_t height) {
    Bytes png = kSignature;
    putChunk(png, "IHDR", ihdr(width, height));
    return png;
}

std::vector<BrokenCase> brokenFiles() {
    const Bytes good = completePng(10, 10);
    Bytes badCrc = withIhdr(10, 10);
    badCrc[kSignature.size() + 8 + 13] ^= 0xff;
    Bytes wrongFirstChunk = kSignature;
    putChunk(wrongFirstChunk, "IDAT", Bytes(13, 0));
    Bytes wrongLength = withIhdr(10, 10);
    wrongLength[kSignature.size() + 3] = 12;
    return {
        {"empty", {}},
        {"half_a_signature", Bytes(good.begin(), good.begin() + 5)},
        {"signature_only", Bytes(good.begin(), good.begin() + 8)},
        {"header_cut_short", Bytes(good.begin(), good.begin() + 24)},
        {"checksum_cut_off", Bytes(good.begin(), good.begin() + 31)},
        {"text_file", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '\n'}},
        {"jpeg", Bytes{0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}},
        {"first_chunk_not_ihdr", wrongFirstChunk},
        {"ihdr_of_wrong_length", wrongLength},
        {"checksum_mismatch", badCrc},
        {"zero_width", withIhdr(0, 10)},
        {"zero_height", withIhdr(10, 0)},
        {"width_beyond_the_format", withIhdr(0x80000000u, 10)},
    };
}

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.label; }

class CatalogueBroken : public PictureCatalogue, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(CatalogueBroken, GivesThePlaceholdersSizeAndSaysSoOnce) {
    write("broken.png", GetParam().bytes);
    EXPECT_FALSE(fileOf("broken.png").usable());
    EXPECT_EQ(sizeOf("broken.png"), engine::picture::kPlaceholderSize);
    EXPECT_EQ(sizeOf("broken.png"), engine::picture::kPlaceholderSize);
    EXPECT_EQ(errorsAbout("broken.png"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, CatalogueBroken, ::testing::ValuesIn(brokenFiles()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PictureCatalogue, MissingPictureIsNoFileAndLeavesTheReportToTheCaller) {
    EXPECT_TRUE(fileOf("nowhere.png").missing());
    EXPECT_TRUE(fileOf("").missing());
    EXPECT_EQ(sizeOf("nowhere.png"), engine::picture::kPlaceholderSize);
    EXPECT_EQ(errorsAbout("nowhere.png"), 0);
    // Told by whoever draws it, once, however many do.
    pictures.reportMissing(engine::PictureName("nowhere.png"));
    pictures.reportMissing(engine::PictureName("nowhere.png"));
    EXPECT_EQ(errorsAbout("missing picture \"nowhere.png\""), 1);
}

TEST_F(PictureCatalogue, AFolderWithAPictureNameIsNotAPicture) {
    fs::create_directories(folder / "folder.png");
    EXPECT_TRUE(fileOf("folder.png").missing());
}

TEST_F(PictureCatalogue, KeepsASizeUntilItForgets) {
    write("bin.png", completePng(140, 200));
    ASSERT_EQ(sizeOf("bin.png"), engine::Size(140, 200));
    write("bin.png", completePng(50, 60));
    EXPECT_EQ(sizeOf("bin.png"), engine::Size(140, 200));
    pictures.forget();
    EXPECT_EQ(sizeOf("bin.png"), engine::Size(50, 60));
}

TEST_F(PictureCatalogue, ABrokenFileIsReadAgainOnceItForgets) {
    write("late.png", Bytes{'n', 'o'});
    EXPECT_FALSE(fileOf("late.png").usable());
    write("late.png", completePng(8, 9));
    pictures.forget();
    EXPECT_EQ(sizeOf("late.png"), engine::Size(8, 9));
}

// Sizes are cached by name, so the folders are not searched again for a known picture; real
// artwork put in front of the placeholders wins once the folders are set (as at start-up).
TEST_F(PictureCatalogue, FollowsTheNameToTheFirstFolderThatHoldsIt) {
    const fs::path placeholders = folder / "placeholders", artwork = folder / "artwork";
    writeFile(placeholders / "home.png", completePng(100, 100));
    writeFile(placeholders / "only-here.png", completePng(7, 5));
    engine::assets::setSearchPaths({placeholders.string()});
    ASSERT_EQ(sizeOf("home.png"), engine::Size(100, 100));

    writeFile(artwork / "home.png", completePng(96, 90));
    EXPECT_EQ(sizeOf("home.png"), engine::Size(100, 100));
    engine::assets::prependSearchPath(artwork.string());
    EXPECT_EQ(sizeOf("home.png"), engine::Size(96, 90));
    EXPECT_EQ(sizeOf("only-here.png"), engine::Size(7, 5));
}

// Refused from its header by the limits every renderer has: one line naming the file and why, and
// the placeholder's size, whatever the header claims.
TEST_F(PictureCatalogue, APictureLargerThanAnyTextureTakesThePlaceholdersSize) {
    write("wide.png", withIhdr(16385, 2));
    EXPECT_EQ(sizeOf("wide.png"), engine::picture::kPlaceholderSize);
    EXPECT_EQ(sizeOf("wide.png"), engine::picture::kPlaceholderSize);
    EXPECT_EQ(
        errorsAbout("picture \"wide.png\" (" + (folder / "wide.png").string() +
                    ") refused: it is 16385 x 2, larger than the renderer's largest texture (16384 x 16384)"),
        1);
}

TEST_F(PictureCatalogue, AFileLargerThanAnyPictureIsRefusedUnread) {
    Bytes png = completePng(8, 8);
    png.resize(engine::picture::kMaxFileBytes + 1, 0);
    write("padded.png", png);
    EXPECT_EQ(fileOf("padded.png").refusal, "its file is larger than 17 MiB");
    EXPECT_EQ(errorsAbout("padded.png"), 1);
}

// A renderer whose GPU holds smaller textures than assumed refuses what it cannot hold, in the
// same one line, and the picture stays refused for everyone.
TEST_F(PictureCatalogue, ARenderersSmallerLimitsRefuseOnceForEveryone) {
    write("panorama.png", completePng(5000, 64));
    engine::picture::Limits gpu;
    gpu.maxWidth = gpu.maxHeight = 4096;
    const engine::PictureName name("panorama.png");
    EXPECT_EQ(sizeOf("panorama.png"), engine::Size(5000, 64)) << "the assumed limits take it";
    EXPECT_EQ(pictures.admit(name, {}), (folder / "panorama.png").string());
    EXPECT_EQ(pictures.admit(name, gpu), "");
    EXPECT_EQ(pictures.admit(name, {}), "") << "refused, for every renderer";
    EXPECT_TRUE(pictures.refused(name));
    EXPECT_EQ(
        errorsAbout("refused: it is 5000 x 64, larger than the renderer's largest texture (4096 x 4096)"), 1);
}

// Found broken while decoding: kept, so no decoder tries it again, told once, and forgotten when
// the asset source changes, so a replaced file is tried afresh.
TEST_F(PictureCatalogue, ARefusalFromTheDecoderIsKeptAndToldOnce) {
    write("broken.png", completePng(8, 8));
    const engine::PictureName name("broken.png");
    ASSERT_TRUE(fileOf("broken.png").usable());
    pictures.refuse(name, "its data ends early (3 of 8 rows)");
    pictures.refuse(name, "its data ends early (3 of 8 rows)");
    EXPECT_TRUE(pictures.refused(name));
    EXPECT_EQ(pictures.admit(name, {}), "");
    EXPECT_EQ(errorsAbout("refused: its data ends early (3 of 8 rows); drawing a placeholder"), 1);
    engine::assets::setSearchPaths({folder.string()});  // as when the artwork folder is set again
    EXPECT_FALSE(pictures.refused(name));
    EXPECT_EQ(pictures.admit(name, {}), (folder / "broken.png").string());
}

// An embedded image has no file: its refusal says what the particles do instead.
TEST_F(PictureCatalogue, AnEmbeddedImagesRefusalSaysTheParticlesDrawWithoutIt) {
    const engine::PictureName key("embedded texture of sparkle.plist");
    pictures.refuse(key, "it is not a PNG or TIFF picture",
                    engine::picture::PictureCatalogue::Kind::Embedded);
    EXPECT_EQ(
        errorsAbout("picture \"embedded texture of sparkle.plist\" refused: it is not a PNG or TIFF picture; "
                    "the particles draw without it"),
        1);
}

}  // namespace
