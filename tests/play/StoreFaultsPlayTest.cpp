// The game over a store that goes wrong: a broken file at launch, a data folder that cannot be
// written, a file system that fills up while the child plays, and a file that something else
// changes or removes under the game. In every case the game launches, the child gets from the
// main screen into a locked room (whose unlock is saved) and back out, each fault is logged in
// one line, and the next launch reads the last good state back.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "harness/GameHarness.h"
#include "rooms/BedRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

namespace {

namespace fs = std::filesystem;
using harness::GameHarness;

constexpr double kListensAfter = 2.1;
const char* const kBedRoomLock = "VideoLock_1";  // the bedroom, card 2, opens after a video

std::vector<std::string> errorLines() {
    std::vector<std::string> lines;
    for (const auto& entry : engine::logsink::entries())
        if (entry.priority == engine::LogPriority::Error) lines.push_back(entry.text);
    return lines;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// While it lives, files cannot grow past a few bytes: a full disk, as the writer sees it.
class DiskFull {
public:
    DiskFull() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = saved_;
        full.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~DiskFull() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

struct StoreFault {
    const char* name;
    // The data folder the game is given, made from a fresh empty folder (which already holds a
    // good file from an earlier session).
    std::function<std::string(const std::string& root, const std::string& goodFolder)> folder;
    // What something else does to the file while the child is on the level screen, just before
    // the unlock is saved; null: nothing.
    std::function<void(const std::string& storeFile)> underTheGame;
    bool diskFillsUp;                 // from the level screen until the game is gone
    // A fragment of each error line, in order: one per failed read, one for saves that keep failing.
    std::vector<const char*> logged;
    bool unlockSurvives;              // the next launch finds the room unlocked
    bool earlierSessionSurvives;      // ... and the earlier session's setting
};

void PrintTo(const StoreFault& fault, std::ostream* os) { *os << fault.name; }

class StoreFaultsPlay : public ::testing::TestWithParam<StoreFault> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tidynest-play-faults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        good_ = root_ + "/data";
        // An earlier session left a good file behind.
        engine::KeyValueStore earlier(good_);
        earlier.setBool("fromEarlierSession", true);
        ASSERT_TRUE(earlier.flush());
        engine::logsink::clear();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string root_, good_;
};

TEST_P(StoreFaultsPlay, TheGamePlaysOnLogsEachFaultOnceAndTheLastGoodStateLoadsNextTime) {
    const StoreFault& fault = GetParam();
    GameHarness::Options options;
    options.storeFolder = fault.folder(root_, good_);
    std::optional<DiskFull> diskFull;
    {
        GameHarness game(options);
        ASSERT_NE(game.screenAs<MainScreen>(), nullptr) << "the game did not launch";
        game.advance(kListensAfter);
        game.tapOn(game.screenAs<MainScreen>()->playButton);
        game.advance(0.5 + 1.0 + kListensAfter);
        auto* levels = game.screenAs<LevelScreen>();
        ASSERT_NE(levels, nullptr) << "play did not lead to the level selection";

        if (fault.underTheGame) fault.underTheGame(options.storeFolder + "/store.txt");
        if (fault.diskFillsUp) diskFull.emplace();
        game.tapOn(levels->nextButton);
        game.advance(1.2);  // the bedroom's card springs up
        game.tapOn(levels->levelCards[1].get());
        game.advance(0.5 + 1.0 + kListensAfter);
        ASSERT_NE(game.screenAs<BedRoom>(), nullptr) << "the locked room did not open";
        EXPECT_TRUE(game.store().getBool(kBedRoomLock));  // unlocked for this session at least

        game.back();
        game.advance(0.5 + kListensAfter);
        auto* back = game.screenAs<LevelScreen>();
        ASSERT_NE(back, nullptr) << "the back key did not lead out of the room";
        EXPECT_EQ(back->levelCards[1]->opacity(), 255) << "the card shows the room locked again";
    }
    diskFull.reset();

    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), fault.logged.size()) << ::testing::PrintToString(errors);
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_NE(errors[i].find(fault.logged[i]), std::string::npos) << errors[i];

    // What the next launch reads from the same folder.
    engine::KeyValueStore next(options.storeFolder);
    EXPECT_EQ(next.getBool(kBedRoomLock), fault.unlockSurvives);
    EXPECT_EQ(next.getBool("fromEarlierSession"), fault.earlierSessionSurvives);
}

std::string inPlace(const std::string&, const std::string& good) { return good; }

std::string withFile(const std::string& good, const std::string& bytes) {
    writeFile(good + "/store.txt", bytes);
    return good;
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreFaultsPlay,
    ::testing::Values(
        StoreFault{
            "GarbageFileAtLaunch",
            [](const std::string&, const std::string& good) { return withFile(good, "\x89PNG garbage\n"); },
            nullptr,
            false,
            {"is corrupt"},
            true,
            false},
        StoreFault{"TruncatedFileAtLaunch",
                   [](const std::string&, const std::string& good) {
                       std::ifstream in(good + "/store.txt", std::ios::binary);
                       const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                       return withFile(good, bytes.substr(0, bytes.size() / 2));
                   },
                   nullptr,
                   false,
                   {"is corrupt (truncated"},
                   true,
                   false},
        // A file where the data folder should be: nothing can be read or written there, root or not.
        StoreFault{
            "DataFolderBlockedByAFile",
            [](const std::string& root, const std::string&) {
                writeFile(root + "/blocker", "in the way");
                return root + "/blocker/data";
            },
            nullptr,
            false,
            // the read, then the save at launch; the two saves of the unlock (the video flag, then
            // the lock) fail the same way and are not told again
            {"cannot read", "failed at create folder"},
            false,
            false},
        StoreFault{"DiskFillsUpWhileTheChildPlays",
                   inPlace,
                   nullptr,
                   true,
                   {"failed at write"},
                   false,
                   true},
        // The game does not watch its file: its next save puts its own state back, silently.
        StoreFault{"FileScribbledOverUnderTheGame",
                   inPlace,
                   [](const std::string& file) { writeFile(file, "scribbled over by something else"); },
                   false,
                   {},
                   true,
                   true},
        StoreFault{"FileRemovedUnderTheGame",
                   inPlace,
                   [](const std::string& file) { fs::remove(file); },
                   false,
                   {},
                   true,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
