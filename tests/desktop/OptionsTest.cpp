// The runner's command line: each flag as it should read, and what it refuses.
#include <vector>

#include "desktop/Options.h"
#include "tests/support/OffscreenFixture.h"

namespace {

// Runs desktop::parseOptions on argument lists built in memory and checks either the filled
// Options or the error text. parse() puts a program name in front, the place argv[0] has on a real
// command line, so the tests list flags alone. The accepting tests reuse one Options object over
// several calls, so they also check that nothing carries over from the call before. The refusals
// are rows of a table fed to a single parameterised test.
bool parse(std::vector<const char*> args, desktop::Options& o, std::string& error) {
    args.insert(args.begin(), "tidynest-desktop");
    return desktop::parseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(RunnerOptions, DefaultsToTheWideWindowWithNothingElse) {
    desktop::Options o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error)) << error;
    EXPECT_EQ(o.window, (engine::Size{1136, 640}));
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.openLinks);
    EXPECT_TRUE(o.recordFile.empty());
    EXPECT_TRUE(o.replayFile.empty());
}

// The seed is the largest 32-bit value, 4294967295; the SeedTooBig row below refuses the next
// number up.
TEST(RunnerOptions, ReadsEveryFlag) {
    desktop::Options o;
    std::string error;
    ASSERT_TRUE(parse({"--size", "640x1136", "--artwork", "/art", "--open-links", "--seed", "4294967295",
                       "--record", "r.txt", "--frames", "90", "--screenshot", "s.png"},
                      o, error))
        << error;
    EXPECT_EQ(o.window, (engine::Size{640, 1136}));
    EXPECT_EQ(o.artwork, "/art");
    EXPECT_TRUE(o.openLinks);
    EXPECT_EQ(o.seed, std::optional<std::uint32_t>(4294967295u));
    EXPECT_EQ(o.recordFile, "r.txt");
    EXPECT_EQ(o.frames, std::optional<std::uint64_t>(90));
    EXPECT_EQ(o.screenshot, "s.png");

    // o still holds the seed and record file of the first call, and both are refused beside
    // --replay. This passes only if conflicts are judged from the present command line alone.
    ASSERT_TRUE(parse({"--replay", "r.txt", "--artwork", "/art"}, o, error)) << error;
    EXPECT_EQ(o.replayFile, "r.txt");
}

TEST(RunnerOptions, HeadlessWritesIntoItsFolderOrTheDefaultOne) {
    desktop::Options o;
    std::string error;
    ASSERT_TRUE(parse({"--headless"}, o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screenshotsDir, "screenshots");

    // --screenshots stands before the --headless it depends on, so that check has to wait until
    // all arguments are read.
    ASSERT_TRUE(parse({"--screenshots", "out/shots", "--headless", "--size", "640x1136", "--seed", "5",
                       "--record", "r.txt", "--artwork", "/art"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screenshotsDir, "out/shots");
    EXPECT_EQ(o.window, (engine::Size{640, 1136}));
    EXPECT_EQ(o.recordFile, "r.txt");

    // An empty command line must turn headless off again in an object where it was on.
    ASSERT_TRUE(parse({}, o, error)) << error;
    EXPECT_FALSE(o.headless);
}

// One refused command line. name becomes the end of the test's name, so it must be unique and hold
// only characters GoogleTest accepts there; complaint is just a piece of the expected message.
struct Refused {
    std::string name;
    std::vector<const char*> args;
    std::string complaint;
};

// GoogleTest finds this through the argument's namespace and prints the row's name instead of its
// raw bytes.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class RunnerOptionsRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(RunnerOptionsRefused, SaysWhy) {
    desktop::Options o;
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, o, error));
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().complaint));
}

// Conflicting flags appear in both orders, --size before --replay but --seed after it, so a
// refusal can't depend on which is read first.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunnerOptionsRefused,
    ::testing::Values(
        Refused{"Unknown", {"--fullscreen"}, "unknown option --fullscreen"},
        Refused{"MissingValue", {"--seed"}, "--seed needs a value"},
        Refused{"SizeWithoutX", {"--size", "1136"}, "WIDTHxHEIGHT"},
        Refused{"SizeZero", {"--size", "0x640"}, "WIDTHxHEIGHT"},
        Refused{"SizeNotANumber", {"--size", "bigxsmall"}, "WIDTHxHEIGHT"},
        Refused{"SeedNegative", {"--seed", "-1"}, "whole number"},
        Refused{"SeedTooBig", {"--seed", "4294967296"}, "whole number"},
        Refused{"FramesZero", {"--frames", "0"}, "above 0"},
        Refused{"RecordWhileReplaying", {"--replay", "a", "--record", "b"}, "cannot be used together"},
        Refused{"SeedWhileReplaying", {"--replay", "a", "--seed", "3"}, "holds its seed"},
        Refused{"SizeWhileReplaying", {"--size", "800x600", "--replay", "a"}, "holds its window"},
        Refused{"ScreenshotsWithoutHeadless", {"--screenshots", "d"}, "goes with --headless"},
        Refused{"HeadlessWhileReplaying", {"--headless", "--replay", "a"}, "cannot be used together"},
        Refused{"FramesWhileHeadless", {"--headless", "--frames", "9"}, "until every room is done"},
        Refused{"ScreenshotWhileHeadless", {"--screenshot", "a.png", "--headless"}, "--screenshots DIR"},
        Refused{"ScreenshotsWithoutFolder", {"--headless", "--screenshots"}, "--screenshots needs a value"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
