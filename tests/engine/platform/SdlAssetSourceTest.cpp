// Assets read through SDL_RWops, as the platform loop installs them.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AssetPaths.h"
#include "engine/core/AssetSource.h"
#include "engine/platform/SdlAssetSource.h"
#include "tests/support/OffscreenFixture.h"

namespace {

namespace fs = std::filesystem;

// The SDL_RWops source the platform loop installs reads the same folders in the same order (on
// a device, the APK's assets folder), and like the plain one opens only regular files.
TEST(SdlAssets, FindTheFirstFolderHoldingANameAndReadOnlyRegularFiles) {
    desktop_test::TempDir dir;
    fs::create_directories(dir.path() / "art");
    fs::create_directories(dir.path() / "placeholders");
    std::ofstream(dir.path() / "art" / "a.txt") << "art";
    std::ofstream(dir.path() / "placeholders" / "a.txt") << "placeholder";
    std::ofstream(dir.path() / "placeholders" / "b.txt") << "0123456789";
    ASSERT_EQ(::mkfifo((dir.path() / "placeholders" / "pipe.txt").c_str(), 0600), 0);
    engine::assets::setSearchPaths({(dir.path() / "art").string(), (dir.path() / "placeholders").string()});

    engine::platform::SdlAssetSource source;
    std::vector<unsigned char> out;
    ASSERT_TRUE(source.read(source.locate("a.txt"), out, engine::assets::kNoLimit));
    EXPECT_EQ(std::string(out.begin(), out.end()), "art");
    bool truncated = false;
    ASSERT_TRUE(source.read(source.locate("b.txt"), out, 4, &truncated));
    EXPECT_EQ(std::string(out.begin(), out.end()), "0123");
    EXPECT_TRUE(truncated);
    EXPECT_EQ(source.sizeOf(source.locate("b.txt")), 10);
    EXPECT_EQ(source.locate("pipe.txt"), "") << "a FIFO would block the game";
    EXPECT_EQ(source.locate("none.txt"), "");

    engine::platform::useSdlAssets();
    EXPECT_NE(dynamic_cast<engine::platform::SdlAssetSource*>(&engine::assets::source()), nullptr);
    engine::assets::setSource(nullptr);
    engine::assets::resetSearchPaths();
}

}  // namespace
