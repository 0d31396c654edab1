// A session recorded while it is played (main screen, level screen, paging next twice) and
// played back from its file reaches the same state: the same card on show, the same log, the
// same frame drawn.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "desktop/Recording.h"
#include "desktop/Replayer.h"
#include "engine/render/DrawList.h"
#include "engine/store/KeyValueStore.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/support/SessionFixture.h"

namespace {

using desktop_test::framePointOf;
using desktop_test::frames;
using desktop_test::tap;

struct EndState {
    std::uint64_t framesRun = 0;
    int shownIndex = -1;
    std::vector<std::string> log;
    std::string drawn;  // every draw item: picture, place, opacity
    bool operator==(const EndState&) const = default;
};

void PrintTo(const EndState& s, std::ostream* os) {
    *os << "frame " << s.framesRun << ", card " << s.shownIndex << ", " << s.log.size() << " log lines";
}

EndState stateOf(desktop::Session& s, std::size_t logFrom) {
    EndState out;
    out.framesRun = s.framesRun();
    if (auto* level = desktop_test::screenAs<LevelScreen>(s)) out.shownIndex = level->shownIndex;
    out.log = desktop_test::frameworkLinesSince(logFrom);
    for (const auto& item : engine::buildDrawList(s.controller())) {
        char line[256];
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", item.picture.c_str(),
                      item.transform.a, item.transform.b, item.transform.c, item.transform.d,
                      item.transform.tx, item.transform.ty, item.alpha);
        out.drawn += line;
    }
    return out;
}

// Plays the way a person would with the mouse, recording to `file`.
EndState playAndRecord(const std::string& file, const std::string& storeFolder) {
    desktop::Session::Config config;
    config.window = desktop_test::kWindow;
    config.seed = 4242;
    config.storeFolder = storeFolder;
    desktop::Session s(config, std::make_unique<engine::SilentAudioPlayer>(),
                       std::make_shared<desktop::StandInHost>(config.window, nullptr));
    EXPECT_TRUE(s.record(file));
    const std::size_t logFrom = engine::logsink::entries().size();
    s.launch();

    frames(s, 150);  // the main screen listens after 2 s
    auto* main = desktop_test::screenAs<MainScreen>(s);
    EXPECT_NE(main, nullptr);
    if (!main) return {};
    tap(s, framePointOf(s.controller(), main->playButton));
    frames(s, 240);  // 0.5 s wait, 1 s fade, 2 s until the level screen listens
    auto* level = desktop_test::screenAs<LevelScreen>(s);
    EXPECT_NE(level, nullptr);
    if (!level) return {};
    tap(s, framePointOf(s.controller(), level->nextButton));
    frames(s, 45);
    tap(s, framePointOf(s.controller(), level->nextButton));
    frames(s, 70);
    s.finish();
    return stateOf(s, logFrom);
}

TEST(RecordAndReplay, AReplayedSessionReachesTheSameState) {
    desktop_test::TempDir dir;
    const std::string file = dir.file("session.txt");
    {
        // A store that already holds something, so the replay must start from it too: the
        // bedroom card is unlocked and drawn at full opacity.
        engine::KeyValueStore before(dir.file("store"));
        before.setBool("VideoLock_1", true);
        ASSERT_TRUE(before.flush());
    }
    const EndState played = playAndRecord(file, dir.file("store"));
    ASSERT_EQ(played.shownIndex, 2) << "the session should end on the third card";

    desktop::Recording recording;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(file, recording, error)) << error;
    EXPECT_EQ(recording.seed, 4242u);
    EXPECT_FALSE(recording.storeLines.empty());
    ASSERT_TRUE(recording.endFrame.has_value());

    desktop::Replayer replayer(recording);
    const std::size_t logFrom = engine::logsink::entries().size();
    replayer.run();
    EXPECT_TRUE(replayer.reachedEnd());
    const EndState replayed = stateOf(replayer.session(), logFrom);
    EXPECT_EQ(replayed.shownIndex, played.shownIndex);
    EXPECT_EQ(replayed.log, played.log);
    EXPECT_EQ(replayed.drawn, played.drawn);
    EXPECT_EQ(replayed, played);
}

TEST(RecordAndReplay, AReplayStopsEarlyWhenAskedAndLeavesTheRealStoreAlone) {
    desktop_test::TempDir dir;
    const std::string file = dir.file("session.txt");
    playAndRecord(file, dir.file("store"));
    desktop::Recording recording;
    std::string error;
    ASSERT_TRUE(desktop::readRecording(file, recording, error)) << error;

    const std::string storeText = [&] {
        std::ifstream in(dir.file("store") + "/store.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    desktop::Replayer replayer(recording);
    replayer.run(100);
    EXPECT_EQ(replayer.session().framesRun(), 100u);
    EXPECT_FALSE(replayer.reachedEnd());
    EXPECT_NE(replayer.session().store().filePath(), dir.file("store") + "/store.txt");
    std::ifstream in(dir.file("store") + "/store.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), storeText);
}

// ---- folders of replays that were killed ----

namespace fs = std::filesystem;

std::vector<std::string> replayFolders(const fs::path& temp) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp))
        if (entry.path().filename().string().rfind("tidynest-replay-", 0) == 0)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The system's temporary folder is one of the test's own while it lives, so no other replay on
// the machine is in sight.
class PrivateTempFolder {
public:
    PrivateTempFolder() {
        const char* old = std::getenv("TMPDIR");
        if (old) saved_ = old;
        ::setenv("TMPDIR", dir_.path().c_str(), 1);
    }
    ~PrivateTempFolder() {
        if (saved_)
            ::setenv("TMPDIR", saved_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    const fs::path& path() const { return dir_.path(); }

private:
    desktop_test::TempDir dir_;
    std::optional<std::string> saved_;
};

desktop::Recording shortRecording() {
    desktop::Recording r;
    r.seed = 1;
    r.window = desktop_test::kWindow;
    r.storeLines = {"tidynest-store 1", "end 0 00000000"};
    r.endFrame = 30;
    return r;
}

// A replay killed mid-run (SIGKILL: no destructor runs) leaves its folder; the next replay
// removes it, and leaves alone the folder of a replay that still runs.
TEST(ReplayLeftovers, TheFolderOfAKilledReplayIsRemovedWhenTheNextOneStarts) {
    PrivateTempFolder temp;
    ASSERT_EQ(fs::temp_directory_path(), temp.path());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        desktop::Replayer killed(shortRecording());
        killed.run(10);
        ::raise(SIGKILL);
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto leftBehind = replayFolders(temp.path());
    ASSERT_EQ(leftBehind.size(), 1u) << "the killed replay's folder";

    // Older leftovers without a lock file, from builds before it: removed once they are old.
    const fs::path unownedOld = temp.path() / "tidynest-replay-oldOne";
    const fs::path unownedNew = temp.path() / "tidynest-replay-newOne";
    fs::create_directories(unownedOld);
    fs::create_directories(unownedNew);
    const utimbuf twoHoursAgo{std::time(nullptr) - 7200, std::time(nullptr) - 7200};
    ASSERT_EQ(::utime(unownedOld.c_str(), &twoHoursAgo), 0);
    fs::create_directories(temp.path() / "tidynest-other");

    engine::logsink::clear();
    std::optional<desktop::Replayer> running;
    running.emplace(shortRecording());
    const auto afterFirst = replayFolders(temp.path());
    EXPECT_EQ(std::count(afterFirst.begin(), afterFirst.end(), leftBehind[0]), 0) << "the killed one is gone";
    EXPECT_FALSE(fs::exists(unownedOld));
    EXPECT_TRUE(fs::exists(unownedNew)) << "a folder made a moment ago may be a replay that is starting";
    EXPECT_TRUE(fs::exists(temp.path() / "tidynest-other"));
    EXPECT_TRUE(engine::logsink::contains("removed 2 folder(s)"));
    ASSERT_EQ(afterFirst.size(), 2u);  // the running replay's and the new unowned one

    // A second replay while the first runs leaves the first's folder alone.
    {
        desktop::Replayer second(shortRecording());
        EXPECT_EQ(replayFolders(temp.path()).size(), 3u);
        second.run();
        EXPECT_TRUE(second.reachedEnd());
    }
    EXPECT_EQ(replayFolders(temp.path()), afterFirst);
    running->run();
    EXPECT_TRUE(running->reachedEnd());
    running.reset();
    EXPECT_EQ(replayFolders(temp.path()), std::vector<std::string>{"tidynest-replay-newOne"});
}

}  // namespace
