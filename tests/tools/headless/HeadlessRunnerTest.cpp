// The headless player as a person starts it: the runner with --headless plays every room to
// completion, writes a picture of each moment that matters at the window size asked for, a
// contact sheet of them and the log, leaves the person's saved game alone, replaces an earlier
// run's pictures only, and its recording replays to the same end.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>

#include "desktop/Recording.h"
#include "desktop/Replayer.h"
#include "screens/LevelScreen.h"
#include "tests/support/RunCommand.h"
#include "tests/support/SessionFixture.h"
#include "tools/headless/ContactSheet.h"
#include "tools/headless/RoomChain.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Pixel size of a PNG as the game's decoder decodes it; {0, 0} when it cannot.
engine::Size pngSize(const std::string& path) {
    const engine::picture::DecodedImage image = desktop_test::readPicture(path);
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

// Small, to keep the run quick; the pictures must come out at this size.
constexpr engine::Size kSmallWindow{568, 320};

// This run's pictures, by name, in the order taken.
std::vector<std::string> picturesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), std::regex("[0-9]{2}-.*\\.png")))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void expectTheMomentsThatMatter(const std::vector<std::string>& names) {
    ASSERT_GT(names.size(), 2u);
    EXPECT_EQ(names[0], "01-main-screen.png");
    EXPECT_EQ(names[1], "02-level-screen.png");
    EXPECT_THAT(names.back(), ::testing::EndsWith("-back-at-level-screen.png"));
    std::string all;
    for (const auto& n : names) all += n + "\n";
    for (const headless::ChainRoom& room : headless::roomChain()) {
        const std::string slug = room.slug;
        EXPECT_THAT(all, ::testing::ContainsRegex("-" + slug + "-built\\.png")) << slug;
        EXPECT_THAT(all, ::testing::ContainsRegex("-" + slug + "-complete\\.png")) << slug;
    }
    EXPECT_THAT(all, ::testing::HasSubstr("-kitchen-mid-rubbish.png"));
    EXPECT_THAT(all, ::testing::HasSubstr("-kitchen-wall-dust-clean.png"));
    EXPECT_THAT(all, ::testing::HasSubstr("-bathroom-close-up-stain-washed.png"));
}

void expectItsRecordingToReplayToTheSameEnd(const std::string& file, const std::vector<std::string>& log) {
    desktop::Recording recording;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(file, recording, error)) << error;
    EXPECT_EQ(recording.window, kSmallWindow);
    const std::size_t logFrom = engine::logsink::entries().size();
    desktop::Replayer replayer(recording);
    replayer.run();
    ASSERT_TRUE(replayer.reachedEnd());
    auto* levels = desktop_test::screenAs<LevelScreen>(replayer.session());
    ASSERT_NE(levels, nullptr) << "the replay ends back on the level selection";
    EXPECT_EQ(levels->shownIndex, 4);
    EXPECT_EQ(desktop_test::frameworkLinesSince(logFrom), log);
}

// One run of the runner (a few seconds), looked at from every side.
TEST(HeadlessRunner, PlaysEveryRoomToCompletionAndWritesWhatItSaw) {
    desktop_test::TempDir dir;
    const std::string shots = dir.file("shots");
    fs::create_directories(shots);
    std::ofstream(shots + "/99-earlier-run.png") << "not this run's";
    std::ofstream(shots + "/notes.txt") << "the person's own";
    const Finished r = run("TIDYNEST_DATA_DIR=" + quoted(dir.file("data")) + " " + runnerCommand() +
                           " --headless --size 568x320 --screenshots " + quoted(shots) + " --record " +
                           quoted(dir.file("run.txt")));

    ASSERT_EQ(r.status, 0) << r.output;
    for (const headless::ChainRoom& room : headless::roomChain())
        EXPECT_THAT(r.output, ::testing::HasSubstr(std::string(room.name) + ": complete after"));
    EXPECT_THAT(r.output, ::testing::HasSubstr("6 of 6 rooms complete"));

    const std::vector<std::string> names = picturesIn(shots);
    {
        SCOPED_TRACE("pictures");
        expectTheMomentsThatMatter(names);
        for (const auto& n : names) EXPECT_EQ(pngSize(shots + "/" + n), kSmallWindow) << n;
        const headless::SheetLayout sheet =
            headless::sheetLayout(static_cast<int>(names.size()), kSmallWindow);
        EXPECT_EQ(pngSize(shots + "/contact-sheet.png"),
                  (engine::Size{static_cast<float>(sheet.width), static_cast<float>(sheet.height)}));
        EXPECT_FALSE(fs::exists(shots + "/99-earlier-run.png")) << "an earlier run's picture stayed";
        EXPECT_TRUE(fs::exists(shots + "/notes.txt")) << "a file not of the player's own went";
    }
    const std::vector<std::string> log = linesOf(shots + "/log.txt");
    EXPECT_THAT(log, ::testing::Contains("ItemCount 1"));
    EXPECT_THAT(log, ::testing::Contains(::testing::StartsWith("walldust ")));
    EXPECT_FALSE(fs::exists(dir.file("data"))) << "the headless player plays in a store of its own";
    {
        SCOPED_TRACE("replay");
        expectItsRecordingToReplayToTheSameEnd(dir.file("run.txt"), log);
    }
}

}  // namespace
