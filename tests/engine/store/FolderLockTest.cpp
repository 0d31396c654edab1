// One game per data folder, with two real processes on one folder: the second reads the store but
// writes nothing, says so in one line, and leaves the first game's save in progress alone, so it
// cannot put its older state over what the first saved (the child's unlock). Temporary files of
// a save are removed only by a process that holds the folder, and a game that is killed lets go
// of it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::test::countLogLines;
using engine::test::TempFolder;
using ::testing::HasSubstr;

// Another game: a child process that runs `start`, tells the parent it is ready, waits to be told
// to go on, runs `then` and hands back what both wrote into the report. The child inherits no
// open store: it makes its own.
class OtherGame {
public:
    using Step = std::function<void(std::string& report)>;

    OtherGame(Step start, Step then) {
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) {
            ::close(toChild_[0]);
            ::close(fromChild_[1]);
            return;
        }
        ::close(toChild_[1]);
        ::close(fromChild_[0]);
        engine::logsink::clear();
        std::string report;
        start(report);
        report += "\n";
        send(report);
        char go = 0;
        if (::read(toChild_[0], &go, 1) != 1) ::_exit(1);
        std::string rest;
        then(rest);
        for (const auto& e : engine::logsink::entries()) rest += "log: " + e.text + "\n";
        send(rest);
        ::_exit(0);
    }
    ~OtherGame() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // What `start` reported, once it has run.
    std::string ready() { return readLine(); }
    // Lets the child run `then`; what it reported, and every line it logged, once it has ended.
    std::string finish() {
        const char go = 1;
        if (::write(toChild_[1], &go, 1) != 1) return "cannot reach the child";
        std::string all;
        char buf[1024];
        for (ssize_t n; (n = ::read(fromChild_[0], buf, sizeof buf)) > 0;)
            all.append(buf, static_cast<std::size_t>(n));
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return all;
    }
    // Kills the child where it stands, as the system kills an app.
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    void send(const std::string& text) {
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::write(fromChild_[1], text.data() + sent, text.size() - sent);
            if (n <= 0) ::_exit(1);
            sent += static_cast<std::size_t>(n);
        }
    }
    std::string readLine() {
        std::string line;
        char c = 0;
        while (::read(fromChild_[0], &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    pid_t pid_ = -1;
    int toChild_[2] = {-1, -1}, fromChild_[2] = {-1, -1};
};

const std::string kSecondGameLine = "is held by another running game (process ";

// Game A unlocks the bedroom; game B, started at the same time, then gets a rewarded video
// closed and saves its older state. B writes nothing, so the unlock stays.
TEST(StoreLock, ASecondGameDoesNotWriteItsOlderStateOverTheFirstGamesUnlock) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    KeyValueStore a(dir);
    a.setFloat("AdScaleRatio", 1.0f);
    ASSERT_TRUE(a.flush());

    OtherGame b(
        [&](std::string& report) {
            static std::unique_ptr<KeyValueStore> store;
            store = std::make_unique<KeyValueStore>(dir);
            report = store->savesToDisk() ? "saves" : "does not save";
        },
        [&](std::string& report) {
            KeyValueStore store(dir);  // the same process's second store: as the first
            store.setBool("isVideoClosed", true);
            report = store.flush() ? "flushed\n" : "not flushed\n";
        });
    EXPECT_EQ(b.ready(), "does not save");

    a.setBool("VideoLock_1", true);
    ASSERT_TRUE(a.flush());
    const std::string fromB = b.finish();
    EXPECT_THAT(fromB, HasSubstr("not flushed"));
    EXPECT_THAT(fromB, HasSubstr(kSecondGameLine));

    const KeyValueStore after(dir);
    EXPECT_TRUE(after.getBool("VideoLock_1"));
    EXPECT_FALSE(after.has("isVideoClosed"));
}

// A save in progress is a temporary file beside the store: a second game leaves the first
// game's alone. Once the first game is killed, the next game to start holds the folder and
// removes what the killed save left.
TEST(StoreLock, TemporaryFilesAreRemovedOnlyWhenNoLiveGameHoldsTheFolder) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    const fs::path inProgress = folder.path() / "store.txt.tmp-AbC123";

    OtherGame first(
        [&](std::string& report) {
            static std::unique_ptr<KeyValueStore> store;
            store = std::make_unique<KeyValueStore>(dir);
            std::ofstream(inProgress) << "VideoLock_1 b 1\n";  // as a save it is writing now
            report = store->savesToDisk() ? "saves" : "does not save";
        },
        [](std::string&) {});
    ASSERT_EQ(first.ready(), "saves");

    OtherGame second(
        [&](std::string& report) {
            KeyValueStore store(dir);
            report = store.savesToDisk() ? "saves" : "does not save";
        },
        [](std::string&) {});
    EXPECT_EQ(second.ready(), "does not save");
    EXPECT_THAT(second.finish(), HasSubstr(kSecondGameLine));
    EXPECT_TRUE(fs::exists(inProgress)) << "the live game's save in progress was removed";

    first.kill();  // the kernel lets go of its lock
    engine::logsink::clear();
    KeyValueStore next(dir);
    EXPECT_TRUE(next.savesToDisk());
    EXPECT_FALSE(fs::exists(inProgress));
    next.setBool("VideoLock_2", true);
    EXPECT_TRUE(next.flush());
}

// Stores of one process share the folder: the game's own store and one a test or tool opens on
// the same folder both save.
TEST(StoreLock, StoresOfOneProcessShareTheFolder) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    KeyValueStore first(dir);
    {
        // The same folder by another spelling is the same folder.
        KeyValueStore second(dir + "/.");
        EXPECT_TRUE(second.savesToDisk());
        second.setBool("VideoLock_3", true);
        EXPECT_TRUE(second.flush());
    }
    first.setBool("VideoLock_1", true);
    EXPECT_TRUE(first.flush());
    EXPECT_FALSE(engine::logsink::contains(kSecondGameLine));
}

// A game that starts before its folder exists takes the folder when its first save makes it; a
// second game that made the folder meanwhile holds it, so the first writes nothing.
TEST(StoreLock, AFolderMadeByAnotherGameAfterTheStartIsTheirs) {
    TempFolder parent;
    const std::string dir = (parent.path() / "data").string();
    KeyValueStore early(dir);
    EXPECT_TRUE(early.savesToDisk());

    OtherGame maker(
        [&](std::string& report) {
            static std::unique_ptr<KeyValueStore> store;
            store = std::make_unique<KeyValueStore>(dir);
            store->setBool("VideoLock_1", true);
            report = store->flush() ? "saved" : "not saved";
        },
        [](std::string&) {});
    ASSERT_EQ(maker.ready(), "saved");

    engine::logsink::clear();
    early.setBool("VideoLock_1", false);
    EXPECT_FALSE(early.flush());
    EXPECT_FALSE(early.savesToDisk());
    EXPECT_EQ(countLogLines(kSecondGameLine), 1);
    maker.kill();
    EXPECT_TRUE(KeyValueStore(dir).getBool("VideoLock_1"));
}

// A lock the game does not own says whose it is: here a program that is not a game (util-linux's
// flock holding the folder while it runs sleep), and, when the tests run as root, this same
// program run by another user. Neither is "another running game", and nothing is saved.
bool heldByAnyone(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    return held;
}

bool waitUntilHeld(const std::string& dir) {
    for (int i = 0; i < 400 && !heldByAnyone(dir); ++i) ::usleep(5000);
    return heldByAnyone(dir);
}

TEST(StoreLock, ALockHeldByAnotherProgramIsNamedAsSuch) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::execlp("flock", "flock", dir.c_str(), "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_TRUE(waitUntilHeld(dir)) << "flock (util-linux) did not take the folder";
    engine::logsink::clear();
    {
        KeyValueStore store(dir);
        EXPECT_FALSE(store.savesToDisk());
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    const std::string expected = "store: the lock on " + dir + " is held by process " +
                                 std::to_string(holder) + " (flock) of user " + std::to_string(::getuid()) +
                                 ", not a game of this user; this one plays on without saving";
    EXPECT_EQ(countLogLines(expected), 1) << expected;
    EXPECT_EQ(countLogLines("another running game"), 0);
}

TEST(StoreLock, ALockHeldByThisProgramOfAnotherUserIsNotAnotherGame) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root, to run a process as another user";
    TempFolder folder;
    const std::string dir = folder.path().string();
    constexpr uid_t kNobody = 65534;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        const char go = 1;
        if (::write(ready[1], &go, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    engine::logsink::clear();
    {
        KeyValueStore store(dir);
        EXPECT_FALSE(store.savesToDisk());
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(
        countLogLines("store: the lock on " + dir + " is held by process " + std::to_string(holder) + " ("),
        1);
    EXPECT_EQ(countLogLines(" of user 65534, not a game of this user; this one plays on without saving"), 1);
    EXPECT_EQ(countLogLines("another running game"), 0);
}

}  // namespace
