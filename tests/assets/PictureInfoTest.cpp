// Reading a picture's size from its PNG header: real files, broken files, missing files, the
// cache, and lookup by name through the asset folders.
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
#include "engine/scene/PictureInfo.h"
#include "tests/assets/PrintSize.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Builds small PNG files byte by byte, writes them to a temporary folder and checks what
// engine::pictureSize makes of them by name. The chunk helpers feed completePng and withIhdr,
// whose output is used whole, cut short or altered to give the good and broken cases. The search
// paths, the size cache and the log are shared by the whole process, so the fixture sets them up
// before each test and resets the paths and cache afterwards. Within a test a file must be written
// before its first lookup, because the result is remembered until the cache is dropped.
void putBigEndian(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The stored length counts only the data, while the checksum covers type and data together, which
// is why both are joined in one buffer first. A 13-byte IHDR therefore takes 4 + 4 + 13 + 4 = 25
// bytes. The type must have at least four characters.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0L, typed.data(), static_cast<uInt>(typed.size()))));
}

// Gives the 13 data bytes an IHDR chunk must have: two 4-byte sizes and five single-byte settings.
// The sizes are not checked, so broken cases can ask for zero.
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
    // compressBound gives only an upper limit; compress then overwrites packedSize with the real
    // length. Without the resize below, IDAT would end in unused zero bytes.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

class PictureInfo : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter separates
        // tests within one process.
        folder = fs::temp_directory_path() /
                 ("tidynest-pictureinfo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(folder);
        engine::assets::setSearchPaths({folder.string()});
        // Tests reuse names such as card.png and broken.png, so a remembered size must not reach
        // the next one. The log is emptied too, so that errorsAbout counts from zero.
        engine::clearPictureSizeCache();
        engine::logsink::clear();
    }
    void TearDown() override {
        engine::assets::resetSearchPaths();
        engine::clearPictureSizeCache();
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Truncating lets a test replace a picture under the same name, which the cache tests rely on.
    static void writeFile(const fs::path& file, const Bytes& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& name, const Bytes& bytes) const { writeFile(folder / name, bytes); }

    // Counts only platform entries of error priority whose text contains the name, so a test
    // should use a name that is not part of another.
    static int errorsAbout(const std::string& name) {
        int count = 0;
        for (const auto& e : engine::logsink::entries())
            if (e.platform && e.priority == engine::LogPriority::Error &&
                e.text.find(name) != std::string::npos)
                ++count;
        return count;
    }

    fs::path folder;
};

struct SizeCase {
    std::uint32_t width, height;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class PictureInfoSizes : public PictureInfo, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PictureInfoSizes, ReadsWidthAndHeightOfACompletePng) {
    write("card.png", completePng(GetParam().width, GetParam().height));
    const auto size = engine::pictureSize("card.png");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size,
              engine::Size(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)));
    EXPECT_EQ(errorsAbout("card.png"), 0);
}

// Sizes that use each byte of the big-endian fields, and a non-square one each way.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureInfoSizes,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{37, 21}, SizeCase{21, 37},
                                           SizeCase{1280, 768}, SizeCase{70000, 2}, SizeCase{3, 300}),
                         [](const auto& info) {
                             // Test names allow no punctuation, so the sizes are joined by a
                             // letter, as in 37x21.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The size must be found in the second chunk, and without any IDAT or IEND, as the file ends after
// its header.
TEST_F(PictureInfo, ReadsAPictureCrushedWithAnAppleHeaderChunk) {
    Bytes png = kSignature;
    putChunk(png, "CgBI", {0x50, 0x00, 0x20, 0x06});
    putChunk(png, "IHDR", ihdr(64, 48));
    write("crushed.png", png);
    EXPECT_EQ(engine::pictureSize("crushed.png"), engine::Size(64, 48));
}

// The label is also the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BrokenCase {
    const char* label;
    Bytes bytes;
};

// The checksum matches even for a size that is not allowed, so such cases fail on the size itself.
Bytes withIhdr(std::uint32_t width, std::uint32_t height) {
    Bytes png = kSignature;
    putChunk(png, "IHDR", ihdr(width, height));
    return png;
}

std::vector<BrokenCase> brokenFiles() {
    const Bytes good = completePng(10, 10);
    Bytes badCrc = withIhdr(10, 10);
    // Skips the signature (8), length and type (8) and data (13) to reach byte 29, the first of
    // the checksum.
    badCrc[kSignature.size() + 8 + 13] ^= 0xff;
    Bytes wrongFirstChunk = kSignature;
    // Length and checksum are right for this chunk; only its type is wrong.
    putChunk(wrongFirstChunk, "IDAT", Bytes(13, 0));
    Bytes wrongLength = withIhdr(10, 10);
    // Byte 11 is the lowest of the length field, so 13 becomes 12 while the bytes after it stay.
    wrongLength[kSignature.size() + 3] = 12;
    // The cuts fall at chosen points: 24 bytes hold both sizes but not the rest of IHDR, and 31
    // hold two of the four checksum bytes. 0x80000000 is one above the largest width PNG allows.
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

class PictureInfoBroken : public PictureInfo, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(PictureInfoBroken, GivesNoSizeAndSaysSoOnce) {
    write("broken.png", GetParam().bytes);
    EXPECT_FALSE(engine::pictureSize("broken.png").has_value());
    // The second lookup must fail as well without adding another error, hence the count of one.
    EXPECT_FALSE(engine::pictureSize("broken.png").has_value());
    EXPECT_EQ(errorsAbout("broken.png"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, PictureInfoBroken, ::testing::ValuesIn(brokenFiles()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PictureInfo, MissingPictureGivesNoSizeAndLeavesTheReportToTheCaller) {
    EXPECT_FALSE(engine::pictureSize("nowhere.png").has_value());
    EXPECT_FALSE(engine::pictureSize("").has_value());
    EXPECT_EQ(errorsAbout("nowhere.png"), 0);
}

// The name exists in a search folder here, so finding the path is not enough.
TEST_F(PictureInfo, AFolderWithAPictureNameIsNotAPicture) {
    fs::create_directories(folder / "folder.png");
    EXPECT_FALSE(engine::pictureSize("folder.png").has_value());
}

TEST_F(PictureInfo, KeepsASizeUntilTheCacheIsCleared) {
    write("bin.png", completePng(140, 200));
    ASSERT_EQ(engine::pictureSize("bin.png"), engine::Size(140, 200));
    // The file now differs from the remembered size, so the next check shows that it is not read
    // again.
    write("bin.png", completePng(50, 60));
    EXPECT_EQ(engine::pictureSize("bin.png"), engine::Size(140, 200));
    engine::clearPictureSizeCache();
    EXPECT_EQ(engine::pictureSize("bin.png"), engine::Size(50, 60));
}

TEST_F(PictureInfo, ABrokenFileIsReadAgainAfterTheCacheIsCleared) {
    write("late.png", Bytes{'n', 'o'});
    EXPECT_FALSE(engine::pictureSize("late.png").has_value());
    write("late.png", completePng(8, 9));
    engine::clearPictureSizeCache();
    EXPECT_EQ(engine::pictureSize("late.png"), engine::Size(8, 9));
}

// Sizes are cached by name, so the folders are not searched again for a known picture; real
// artwork put in front of the placeholders wins once the folders are set (as at start-up).
TEST_F(PictureInfo, FollowsTheNameToTheFirstFolderThatHoldsIt) {
    const fs::path placeholders = folder / "placeholders", artwork = folder / "artwork";
    writeFile(placeholders / "home.png", completePng(100, 100));
    writeFile(placeholders / "only-here.png", completePng(7, 5));
    // Replaces the fixture's folder, leaving placeholders as the only place searched.
    engine::assets::setSearchPaths({placeholders.string()});
    ASSERT_EQ(engine::pictureSize("home.png"), engine::Size(100, 100));

    writeFile(artwork / "home.png", completePng(96, 90));
    EXPECT_EQ(engine::pictureSize("home.png"), engine::Size(100, 100));
    engine::assets::prependSearchPath(artwork.string());
    // No cache clearing is called here: changing the folders must itself drop the remembered
    // 100x100.
    EXPECT_EQ(engine::pictureSize("home.png"), engine::Size(96, 90));
    // Absent from artwork, this name must still fall through to the second folder.
    EXPECT_EQ(engine::pictureSize("only-here.png"), engine::Size(7, 5));
}

}  // namespace
