// The runner as a person starts it: its help, a bad command line, no display at all, a short
// windowed run on SDL's dummy driver that records, and the replay of that recording, whose
// last frame is the same picture.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "harness/Files.h"
#include "tests/support/OffscreenFixture.h"
#include "tests/support/RunCommand.h"

namespace {

// Starts the runner through the shell and judges it by what a person would have afterwards: the
// exit status, the printed text and the files it left. Each test builds a command line from
// kRunner, some with environment settings in front, and hands it to run(). TIDYNEST_DATA_DIR
// points the store and the log into a temporary folder where a test needs them. The refusals are
// told apart by status: 64 for the command line, 69 for no window, 65 for a recording that cannot
// be read.
const std::string kRunner = runnerCommand();

TEST(Runner, PrintsItsHelp) {
    const Finished r = run(kRunner + " --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.output, ::testing::HasSubstr("--record FILE"));
    EXPECT_THAT(r.output, ::testing::HasSubstr("--headless"));
    EXPECT_THAT(r.output, ::testing::HasSubstr("xvfb-run"));
}

TEST(Runner, RefusesABadCommandLine) {
    const Finished r = run(kRunner + " --size huge");
    EXPECT_EQ(r.status, 64);
    EXPECT_THAT(r.output, ::testing::HasSubstr("--size wants WIDTHxHEIGHT"));
}

TEST(Runner, WithoutADisplaySaysWhatToDoAndExitsNonZero) {
    desktop_test::TempDir dir;
    // With the three variables gone SDL is given no display and no driver by name; a dummy driver
    // inherited from the test's environment would open a window and the run would succeed.
    // --frames 1 keeps the run short if one opens after all.
    const Finished r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TIDYNEST_DATA_DIR=" +
                           quoted(dir.path().string()) + " " + kRunner + " --frames 1");
    EXPECT_EQ(r.status, 69) << r.output;
    EXPECT_THAT(r.output, ::testing::HasSubstr("cannot open a window"));
    EXPECT_THAT(r.output, ::testing::HasSubstr("xvfb-run -a"));
    EXPECT_THAT(r.output, ::testing::HasSubstr("--replay FILE"));
    EXPECT_THAT(r.output, ::testing::HasSubstr("--headless --screenshots DIR"));
}

// SDL's ALSA driver on a card that is not there, which opens the way a machine without a sound
// card does: ALSA fails on its configuration of the missing card, with its own lines on stderr.
TEST(Runner, WithoutASoundCardSaysSoInOneLineAndPlaysOn) {
    desktop_test::TempDir dir;
    const Finished r =
        run("env -u TIDYNEST_QUIET SDL_AUDIODRIVER=alsa AUDIODEV=sysdefault:CARD=tidynest_no_card "
            "TIDYNEST_DATA_DIR=" +
            quoted(dir.file("data")) + " " + kRunner + " --frames 5 --screenshot " +
            quoted(dir.file("shot.png")));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(harness::readFile(dir.file("shot.png")).empty()) << "the run did not play";
    std::vector<std::string> sound, alsa;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        // The word counts anywhere in a line, so another message that mentions sound would break
        // the one-element match below. rfind at position 0 asks only whether the line starts with
        // ALSA.
        if (line.find("sound") != std::string::npos) sound.push_back(line);
        if (line.rfind("ALSA", 0) == 0) alsa.push_back(line);
    }
    EXPECT_THAT(sound, ::testing::ElementsAre(::testing::MatchesRegex(
                           "engine: sound: cannot open the audio device \\(.+\\); the game plays silently")))
        << r.output;
    EXPECT_THAT(alsa, ::testing::IsEmpty());
}

// Splits at newlines and drops them, so that lines can be compared whole. A final newline adds no
// empty line: "a\nb\n" gives two.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A short run sees the host's banner (at 3 s) and its log lines. The terminal gets the store's
// and the log's place once, and what needs the person; every line goes to the log beside the
// store, a second run's after the first's; --verbose prints them on the terminal as well.
TEST(Runner, KeepsTheGamesLogBesideTheStoreAndTheTerminalForAPerson) {
    desktop_test::TempDir dir;
    const std::string data = dir.file("data"), logFile = data + "/log.txt";
    // 185 frames is just past the banner at 3 s, which is 180 frames at 60 a second. The missing
    // artwork folder provokes a message that a person has to act on.
    const std::string command = "env -u TIDYNEST_QUIET TIDYNEST_DATA_DIR=" + quoted(data) + " " + kRunner +
                                " --frames 185 --artwork " + quoted(dir.file("no-such-folder"));
    const Finished r = run(command);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> gameLines{"main: engine_app_init", "host: banner ready", "RESULT == 1",
                                             "Ratio : 0.902344"};
    const std::vector<std::string> logged = linesOf(harness::readFile(logFile));
    for (const std::string& line : gameLines) {
        EXPECT_THAT(logged, ::testing::Contains(line));
        EXPECT_THAT(r.output, ::testing::Not(::testing::HasSubstr(line))) << r.output;
    }
    const std::vector<std::string> told = linesOf(r.output);
    EXPECT_THAT(told, ::testing::Contains(::testing::HasSubstr("artwork folder"))) << "a person acts on it";
    EXPECT_THAT(logged, ::testing::Contains(::testing::HasSubstr("artwork folder")));
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                            [&](const std::string& l) { return l.find(logFile) != std::string::npos; }),
              1)
        << r.output;
    EXPECT_THAT(r.output, ::testing::HasSubstr(data + "/store.txt"));

    // Uses the same data folder, so the log goes on from the first run; that is why the exact line
    // "RESULT == 1" is then found twice.
    const Finished verbose = run(command + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    for (const std::string& line : gameLines) EXPECT_THAT(linesOf(verbose.output), ::testing::Contains(line));
    const std::vector<std::string> both = linesOf(harness::readFile(logFile));
    EXPECT_EQ(std::count(both.begin(), both.end(), "RESULT == 1"), 2)
        << "the second run's lines follow the first's";
}

TEST(Runner, BeginsTheLogAfreshWhenItHasGrownLarge) {
    desktop_test::TempDir dir;
    const std::string data = dir.file("data");
    std::filesystem::create_directories(data);
    // 2 << 20 is 2,097,152 characters and the newline makes 2,097,153 bytes, the size expected of
    // log.txt.old below. The temporary stream closes at the end of the statement, so the file is
    // written out before the runner starts.
    std::ofstream(data + "/log.txt") << std::string(2 << 20, 'x') << '\n';
    const Finished r = run("TIDYNEST_DATA_DIR=" + quoted(data) + " " + kRunner + " --frames 5");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(harness::readFile(data + "/log.txt"), ::testing::StartsWith("main: engine_app_init\n"));
    EXPECT_EQ(std::filesystem::file_size(data + "/log.txt.old"), (2u << 20) + 1)
        << "the earlier log is kept once";
}

TEST(Runner, ARecordedWindowRunReplaysToTheSameLastFrame) {
    desktop_test::TempDir dir;
    const std::string recording = dir.file("session.txt"), played = dir.file("played.png"),
                      replayed = dir.file("replayed.png");
    const std::string env = "TIDYNEST_DATA_DIR=" + quoted(dir.file("data")) + " ";
    const Finished window = run(env + kRunner + " --seed 11 --frames 200 --record " + quoted(recording) +
                                " --screenshot " + quoted(played));
    ASSERT_EQ(window.status, 0) << window.output;
    // The newline in front ties the match to the start of a line, so "1200 end" would not pass.
    EXPECT_THAT(harness::readFile(recording), ::testing::HasSubstr("\n200 end\n"));

    // No seed or frame count is passed here, so the replay has to take both from the recording.
    const Finished replay = run("env -u TIDYNEST_QUIET " + kRunner + " --replay " + quoted(recording) +
                                " --screenshot " + quoted(replayed));
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_THAT(replay.output, ::testing::HasSubstr("replayed 200 of 200 frames"));
    EXPECT_THAT(replay.output, ::testing::Not(::testing::HasSubstr("Ratio : ")))
        << "the game's log is not for a person";
    const std::string a = harness::readFile(played), b = harness::readFile(replayed);
    // Two empty reads would compare equal, so an empty picture has to fail before the comparison.
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the replay's last frame differs from the window's";
}

TEST(Runner, RefusesADamagedRecordingNamingTheLine) {
    desktop_test::TempDir dir;
    // The first three lines are the header and the fourth is the one refused. The 4 in the message
    // is therefore the line's place in the file, not the 3 that the line begins with.
    std::ofstream(dir.file("bad.txt")) << "tidynest-recording 1\nseed 1\nwindow 1136 640\n3 wobble\n";
    const Finished r = run(kRunner + " --replay " + quoted(dir.file("bad.txt")));
    EXPECT_EQ(r.status, 65);
    EXPECT_THAT(r.output, ::testing::HasSubstr("bad.txt:4: cannot read this input"));
}

}  // namespace
