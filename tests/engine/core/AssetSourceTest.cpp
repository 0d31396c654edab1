// The one asset source: the file system over the search folders (the first folder holding a
// name wins, only regular files are read, reads stop at their limit), an in-memory source for
// tests, and the caches by name that spare a known picture or particle file any lookup.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/AssetPaths.h"
#include "engine/core/AssetSource.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::EngineTest;
using test::TempFolder;

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class FileSource : public EngineTest {
protected:
    void write(const std::filesystem::path& folder, const std::string& name, const std::string& content) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    TempFolder root;
    FileAssetSource source;
};

TEST_F(FileSource, TheFirstFolderHoldingTheNameWinsAndAnAbsolutePathStandsForItself) {
    write(root.path() / "art", "a.txt", "art");
    write(root.path() / "placeholders", "a.txt", "placeholder");
    write(root.path() / "placeholders", "b.txt", "only here");
    assets::setSearchPaths({(root.path() / "art").string(), (root.path() / "placeholders").string()});
    std::vector<unsigned char> out;
    ASSERT_TRUE(source.read(source.locate("a.txt"), out, assets::kNoLimit));
    EXPECT_EQ(text(out), "art");
    ASSERT_TRUE(source.read(source.locate("b.txt"), out, assets::kNoLimit));
    EXPECT_EQ(text(out), "only here");
    const std::string absolute = (root.path() / "placeholders" / "a.txt").string();
    EXPECT_EQ(source.locate(absolute), absolute);
    EXPECT_EQ(source.locate("c.txt"), "");
    EXPECT_EQ(source.locate(""), "");
}

// Every host has the same two places: the artwork folder, then the one staged folder the build
// names. The empty folder is the Android graph's: a bare name, read from the current folder
// (on a device the root of the APK's assets).
TEST_F(FileSource, TheDefaultsAreTheArtworkThenTheStagedRootAndTheEmptyRootIsTheCurrentFolder) {
    const char* set = std::getenv("TIDYNEST_ARTWORK");
    const std::string artwork = set ? set : "";
    ::unsetenv("TIDYNEST_ARTWORK");
    assets::resetSearchPaths();
    EXPECT_EQ(assets::searchPaths(), std::vector<std::string>{TIDYNEST_ASSET_ROOT});
    std::filesystem::create_directories(root.path() / "art");  // a folder that is not one is left out
    ::setenv("TIDYNEST_ARTWORK", (root.path() / "art").c_str(), 1);
    assets::resetSearchPaths();
    if (set)
        ::setenv("TIDYNEST_ARTWORK", artwork.c_str(), 1);
    else
        ::unsetenv("TIDYNEST_ARTWORK");
    EXPECT_EQ(assets::searchPaths(),
              (std::vector<std::string>{(root.path() / "art").string(), TIDYNEST_ASSET_ROOT}));

    write(root.path(), "here.txt", "in the current folder");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(root.path());
    assets::setSearchPaths({""});
    const std::string found = source.locate("here.txt");
    std::filesystem::current_path(before);
    EXPECT_EQ(found, "here.txt");
}

TEST_F(FileSource, OnlyRegularFilesAreFoundAndReadsStopAtTheirLimit) {
    write(root.path(), "long.txt", "0123456789");
    std::filesystem::create_directories(root.path() / "folder.png");
    ASSERT_EQ(::mkfifo((root.path() / "pipe.png").c_str(), 0600), 0);
    assets::setSearchPaths({root.path().string()});
    EXPECT_EQ(source.locate("folder.png"), "");
    EXPECT_EQ(source.locate("pipe.png"), "") << "a FIFO would block the game";
    std::vector<unsigned char> out;
    EXPECT_FALSE(source.read((root.path() / "pipe.png").string(), out, 10));

    bool truncated = false;
    ASSERT_TRUE(source.read(source.locate("long.txt"), out, 4, &truncated));
    EXPECT_EQ(text(out), "0123");
    EXPECT_TRUE(truncated);
    ASSERT_TRUE(source.read(source.locate("long.txt"), out, 10, &truncated));
    EXPECT_FALSE(truncated);
    EXPECT_EQ(source.sizeOf(source.locate("long.txt")), 10);
}

// Counts the lookups, to see which reads the caches spare.
class CountingSource : public MemoryAssetSource {
public:
    std::string locate(const std::string& name) override {
        ++lookups;
        return MemoryAssetSource::locate(name);
    }
    int lookups = 0;
};

class CachedAssets : public EngineTest {
protected:
    CachedAssets() {
        auto s = std::make_unique<CountingSource>();
        counting = s.get();
        const std::string png = [] {
            TempFolder f;
            test::writePng(f.path(), "p.png", 30, 40);
            std::ifstream in(f.path() / "p.png", std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        s->add("chair.png", png);
        s->add("spark.plist",
               "<plist><dict><key>maxParticles</key><real>5</real><key>particleLifespan</key><real>1</real>"
               "</dict></plist>");
        assets::setSource(std::move(s));
    }
    ~CachedAssets() override { assets::setSource(nullptr); }
    CountingSource* counting = nullptr;
};

TEST_F(CachedAssets, AKnownPictureOrParticleFileIsNotLookedUpAgain) {
    EXPECT_EQ(Sprite::create("chair.png")->contentSize(), Size(30, 40));
    EXPECT_EQ(ParticleSystem::create("spark.plist")->config().maxParticles, 5);
    const int afterFirst = counting->lookups;
    for (int i = 0; i < 3; ++i) {
        Sprite::create("chair.png");
        ParticleSystem::create("spark.plist");
    }
    EXPECT_EQ(counting->lookups, afterFirst);
}

TEST_F(CachedAssets, AnotherSourceIsAskedAfresh) {
    EXPECT_EQ(Sprite::create("chair.png")->contentSize(), Size(30, 40));
    assets::setSource(std::make_unique<MemoryAssetSource>());
    EXPECT_TRUE(Sprite::create("chair.png")->isPlaceholder());
    EXPECT_FALSE(ParticleSystem::create("spark.plist")->isValid());
}

}  // namespace
}  // namespace engine
