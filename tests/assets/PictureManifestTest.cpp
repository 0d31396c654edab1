// The picture manifest against the game code and the build: every picture the code names is
// listed, every listed picture was drawn, and each drawn file has the size the manifest says.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/AssetPaths.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/scene/ParticleConfig.h"
#include "harness/Files.h"
#include "tests/assets/AssetFiles.h"
#include "tests/assets/CodeScan.h"
#include "tests/assets/PrintSize.h"

namespace assets_test {
namespace {

const std::vector<std::string> kGameFolders = {"app", "screens", "rooms", "bridge"};

bool listed(const Manifest& manifest, const std::string& literal) {
    if (literal.find('%') == std::string::npos) return manifest.find(literal) != nullptr;
    for (const PictureEntry& e : manifest.entries)
        if (matchesFormat(literal, e.name)) return true;
    return false;
}

class PictureManifest : public ::testing::Test {
protected:
    void SetUp() override { manifest = readManifest(manifestPath()); }
    Manifest manifest;
};

TEST_F(PictureManifest, EveryLineParses) {
    EXPECT_TRUE(manifest.problems.empty()) << ::testing::PrintToString(manifest.problems);
}

// The particles' textures are listed on top of what the game names: each packaged particle
// file's texture is drawn with the rest.
TEST_F(PictureManifest, ListsTheTextureOfEveryPackagedParticleFile) {
    std::error_code ec;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() + "/assets/particles", ec)) {
        const engine::ParticleConfig c = engine::loadParticleConfig(entry.path().string());
        ASSERT_TRUE(c.valid) << entry.path();
        EXPECT_NE(manifest.find(c.textureFileName), nullptr) << entry.path() << ": " << c.textureFileName;
        ++files;
    }
    EXPECT_EQ(files, 3) << ec.message();
}

TEST_F(PictureManifest, NamesAreUniquePngFileNames) {
    std::set<std::string> seen;
    for (const PictureEntry& e : manifest.entries) {
        EXPECT_TRUE(seen.insert(e.name).second) << e.name << " listed twice (line " << e.lineNumber << ")";
        EXPECT_TRUE(e.name.size() > 4 && e.name.ends_with(".png")) << e.name;
        EXPECT_EQ(e.name.find('/'), std::string::npos) << e.name;
        EXPECT_NE(e.name.front(), ' ') << "'" << e.name << "'";
        EXPECT_NE(e.name.back(), ' ') << "'" << e.name << "'";
    }
}

TEST_F(PictureManifest, SizesAreSane) {
    for (const PictureEntry& e : manifest.entries) {
        // Nothing the game shows is smaller than a finger tip or larger than the squeezed wide screen.
        EXPECT_GE(std::min(e.width, e.height), 16) << e.name;
        EXPECT_LE(e.width, 1280) << e.name;
        EXPECT_LE(e.height, 1024) << e.name;
    }
}

TEST_F(PictureManifest, ListsEveryPictureTheGameNames) {
    std::vector<std::string> unlisted;
    for (const std::string& file : sourceFiles(sourceDir(), kGameFolders))
        for (const std::string& literal : pngLiterals(harness::readFile(file)))
            if (!listed(manifest, literal)) unlisted.push_back(literal + " (" + file + ")");
    EXPECT_TRUE(unlisted.empty()) << "named in code but missing from assets/pictures.txt:\n"
                                  << ::testing::PrintToString(unlisted);
}

// Expansions of the formats the rooms and menus build names from, so a gap in a series shows.
TEST_F(PictureManifest, ListsEveryNumberOfEachNumberedSeries) {
    struct Series {
        const char* format;
        int last;
    };
    const Series series[] = {
        {"Level%d.png", 5},           {"Loading_Bg%d.png", 4},    {"B_PanelItem%d.png", 6},
        {"BZ_PanelItem%d.png", 4},    {"B_DustBinItem%d.png", 2}, {"Bed_DustBinItem%d.png", 13},
        {"K_DustBinDust%d.png", 5},   {"BedFloorDust%d.png", 3},  {"BedDust%d.png", 4},
        {"Bed_GreenDust%d.png", 5},   {"BZ_GreenDust%d.png", 3},  {"B_GreenDust%d.png", 2},
        {"B_ColorToolDust%d.png", 2}, {"BedWallDust%d.png", 2}};
    for (const Series& s : series)
        for (int i = 1; i <= s.last; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, s.format, i);
            EXPECT_NE(manifest.find(name), nullptr) << name;
        }
}

class GeneratedPictures : public PictureManifest {
protected:
    void SetUp() override {
        PictureManifest::SetUp();
        // Only the generated folder: real artwork in TIDYNEST_ARTWORK may have other sizes.
        engine::assets::setSearchPaths({stagedAssetDir()});
        pictures.forget();
    }
    void TearDown() override {
        engine::assets::resetSearchPaths();
        pictures.forget();
    }
    engine::picture::PictureCatalogue pictures;  // a game's, as every game has its own
};

TEST_F(GeneratedPictures, EveryListedPictureWasDrawnAtItsListedSize) {
    ASSERT_FALSE(manifest.entries.empty());
    for (const PictureEntry& e : manifest.entries) {
        const std::filesystem::path file = std::filesystem::path(stagedAssetDir()) / e.name;
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << e.name << " was not drawn into " << file;
        const engine::picture::PictureFile& picture = pictures.file(engine::PictureName(e.name));
        ASSERT_TRUE(picture.usable()) << e.name << " is not a readable PNG: " << picture.refusal;
        EXPECT_EQ(pictures.contentSize(engine::PictureName(e.name)), e.size()) << e.name;
    }
}

// Names of the sounds assets/sounds.txt lists ("name|seconds|voice|hz|steps").
std::set<std::string> listedSounds() {
    std::set<std::string> names;
    std::ifstream in(sourceDir() + "/assets/sounds.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line.find('|') != std::string::npos)
            names.insert(line.substr(0, line.find('|')));
    return names;
}

// The staged folder is what the APK packs and what every host reads: exactly the listed pictures,
// the listed sounds and the particle files, each at the top level under its own name.
TEST_F(GeneratedPictures, TheStagedFolderHoldsExactlyThePackagedAssets) {
    std::set<std::string> expected = listedSounds();
    ASSERT_FALSE(expected.empty()) << "no sounds read from assets/sounds.txt";
    for (const PictureEntry& e : manifest.entries) expected.insert(e.name);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() + "/assets/particles", ec))
        expected.insert(entry.path().filename().string());
    ASSERT_FALSE(ec) << ec.message();

    std::set<std::string> staged;
    for (const auto& entry : std::filesystem::directory_iterator(stagedAssetDir(), ec)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(entry.is_regular_file()) << name << " in the staged folder is not a file";
        staged.insert(name);
    }
    ASSERT_FALSE(ec) << stagedAssetDir() << ": " << ec.message();
    for (const std::string& name : staged)
        EXPECT_TRUE(expected.count(name)) << name << " is staged but not packaged";
    for (const std::string& name : expected) EXPECT_TRUE(staged.count(name)) << name << " is not staged";
}

// The scanner itself, so the guard above is known to work before the game code exists.
TEST(PictureCodeScan, FindsPngLiteralsAndSkipsCommentsAndCharacters) {
    const std::string source = R"src(
        createSprite(this, "level bg.png", centre, 0, 1, 1);   // "commented.png"
        char quote = '"'; auto s = StringUtils::format("Level%d.png", i + 1);
        /* "blocked.png" */ const char* notPicture = "bg.mp3";
        names.push_back("say \"hi\".png");
    )src";
    EXPECT_EQ(pngLiterals(source),
              (std::vector<std::string>{"level bg.png", "Level%d.png", "say \"hi\".png"}));
}

struct FormatCase {
    const char* pattern;
    const char* name;
    bool matches;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.pattern << " vs " << c.name; }

class PictureFormatMatch : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatMatch, MatchesOnlyWhatTheFormatCanProduce) {
    EXPECT_EQ(matchesFormat(GetParam().pattern, GetParam().name), GetParam().matches)
        << GetParam().pattern << " vs " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureFormatMatch,
                         ::testing::Values(FormatCase{"Level%d.png", "Level3.png", true},
                                           FormatCase{"Level%d.png", "Level12.png", true},
                                           FormatCase{"Level%d.png", "Level.png", false},
                                           FormatCase{"Level%d.png", "LevelX.png", false},
                                           FormatCase{"Level%d.png", "Level3xpng", false},
                                           FormatCase{"Bed_DustBinItem%d.png", "Bed_DustBinItem13.png", true},
                                           FormatCase{"B_PanelItem%d.png", "BZ_PanelItem1.png", false},
                                           FormatCase{"Item%02d.png", "Item07.png", true},
                                           FormatCase{"video ads.png", "video ads.png", true},
                                           FormatCase{"video ads.png", "video_ads.png", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace assets_test
