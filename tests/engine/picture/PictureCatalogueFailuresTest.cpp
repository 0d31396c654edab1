// An artwork picture that cannot be read is treated alike whichever asset source reads it (the
// file system's, as the headless player has it, or SDL's, as the window has it): one line, and
// the placeholder drawn, never the next folder's copy of the picture in its place. And a picture
// that cannot be decoded is one line in the process, however many renderers draw it.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/SdlAssetSource.h"
#include "engine/render/sdl/Offscreen.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using namespace desktop_test;
using namespace hostile;
namespace fs = std::filesystem;

enum class Source { FileSystem, Sdl };

class UnreadableArtwork : public ::testing::TestWithParam<Source> {};

// Root reads any file, so the child that draws runs as nobody when the test runs as root.
bool dropToNobody() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
           ::setresuid(65534, 65534, 65534) == 0;
}

TEST_P(UnreadableArtwork, IsReportedOnceAndDrawnAsThePlaceholder) {
    TempDir dir;
    const fs::path artwork = dir.path() / "artwork", packaged = dir.path() / "packaged";
    fs::create_directories(artwork);
    fs::create_directories(packaged);
    writePicture((packaged / "MS_background.png").string(), 64, 64, solid(kRed));
    writePicture((artwork / "MS_background.png").string(), 64, 64, solid(kBlue));
    ASSERT_EQ(::chmod((artwork / "MS_background.png").c_str(), 0), 0);
    for (const fs::path& p : {dir.path(), artwork, packaged})
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::others_read);

    const Source source = GetParam();
    const ChildResult child = inAChild([&] {
        if (!dropToNobody()) return std::string("cannot drop\n");
        if (std::FILE* f = std::fopen((artwork / "MS_background.png").c_str(), "rb")) {
            std::fclose(f);
            return std::string("still readable\n");
        }
        OffscreenWorld world;
        engine::assets::setSearchPaths({artwork.string(), packaged.string()});
        if (source == Source::Sdl) engine::platform::useSdlAssets();
        auto sprite = engine::Sprite::create("MS_background.png");
        sprite->setPosition(512, 384);
        world.scene().addChild(sprite);
        world.render();
        world.render();
        const auto shown = world.at({488, 408});
        std::string report = shown.r > 240 && shown.b > 240 ? "placeholder\n"
                             : shown.r > 240                ? "the packaged copy\n"
                                                            : "something else\n";
        for (const auto& e : engine::logsink::entries())
            if (e.priority >= engine::LogPriority::Error) report += e.text + "\n";
        engine::assets::setSource(nullptr);
        return report;
    });
    ASSERT_TRUE(child.ok);
    if (child.report == "cannot drop\n") GTEST_SKIP() << "cannot run a child as nobody here";
    if (child.report == "still readable\n") GTEST_SKIP() << "a file of mode 0 is readable here";
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = child.report.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(child.report.substr(at, nl - at));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "placeholder");
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[1], ::testing::HasSubstr("picture \"MS_background.png\" (" +
                                               (artwork / "MS_background.png").string() +
                                               ") refused: it cannot be opened"));
}

INSTANTIATE_TEST_SUITE_P(Sources, UnreadableArtwork, ::testing::Values(Source::FileSystem, Source::Sdl),
                         [](const auto& info) { return info.param == Source::Sdl ? "Sdl" : "FileSystem"; });

// The window's renderer and the screenshot's offscreen one both meet a picture that cannot be
// decoded: each draws the placeholder, and the fault is told once.
TEST(UndecodablePicture, IsOneLineHoweverManyRenderersDrawIt) {
    OffscreenWorld world;
    writeBytes(world.dir().file("broken.png"), headerOnlyPng(64, 64));
    auto sprite = engine::Sprite::create("broken.png");
    sprite->setPosition(512, 384);
    world.scene().addChild(sprite);
    world.render();
    engine::sdl::OffscreenRenderer second(1136, 640);
    second.render(world.controller());
    second.streamer().deviceLost();  // as after a lost device
    second.render(world.controller());
    EXPECT_FALSE(world.out().store().holds("broken.png"));
    EXPECT_FALSE(second.store().holds("broken.png"));
    int lines = 0;
    for (const auto& e : engine::logsink::entries())
        lines += e.text.find("picture \"broken.png\" (") != std::string::npos &&
                 e.text.find("refused: its data ends early") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
