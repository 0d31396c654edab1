/*
 * Exercises KeyValueStore against real files in a temporary folder: a store loads in its
 * constructor, takes changes in memory and writes them at flush(), and a second store on the same
 * folder then shows what reached the disk. The load tests put damaged bytes or something other
 * than a plain file at the store's path, and the flush tests make a chosen step fail through
 * FaultyFileLayer. Log lines are part of the checked behaviour, so the shared log sink has to be
 * cleared after a test's preparation and before the action whose lines are counted.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "harness/Files.h"
#include "tests/engine/store/FaultyFileLayer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::FaultyFileLayer;
using test::Step;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are there for the next line to read. Binary mode and the string's own length keep NUL bytes and
// line ends as given.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Returns copies of the error entries gathered since the last logsink::clear(), so a result kept
// in a local stays as it was while the test goes on logging.
std::vector<std::string> errorLines() {
    std::vector<std::string> lines;
    for (const auto& entry : logsink::entries())
        if (entry.priority == LogPriority::Error) lines.push_back(entry.text);
    return lines;
}

// Comparing bit patterns tells -0.0f from 0.0f, which == calls equal.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// A fresh, not yet existing data folder inside a fresh temporary folder, per test.
class StoreFolder : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
    void SetUp() override {
        // mkdtemp() replaces the six X's in place, which is why the pattern is a mutable string
        // and is read back afterwards as the real name.
        std::string pattern = (fs::temp_directory_path() / "tidynest-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        root_ = pattern;
        // Only the path is set. The folder itself is left for the store's first writing flush, or
        // for a test that needs it earlier.
        folder_ = root_ + "/data";
        logsink::clear();
    }
    // ReadOnlyFolderOnDiskFailsCleanly can stop at an assertion while the folder is still 0555,
    // and its files could not be deleted then. The result of chmod is ignored because a test need
    // not have created the folder.
    void TearDown() override {
        ::chmod(folder_.c_str(), 0755);
        fs::remove_all(root_);
    }

    std::string storeFile() const { return folder_ + "/store.txt"; }

    // Directory iteration has no fixed order, so the names are sorted to compare with a literal
    // list. The folder must exist, otherwise the iterator throws.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A valid file holding soundOn = true and musicVolume = 0.75.
    std::string writeGoodFile() {
        // The check on flush() is an EXPECT because gtest's fatal ASSERT macros only work in
        // functions returning void.
        KeyValueStore store(folder_);
        store.setBool("soundOn", true);
        store.setFloat("musicVolume", 0.75f);
        EXPECT_TRUE(store.flush());
        return harness::readFile(storeFile());
    }

    std::string root_;
    std::string folder_;
};

using KeyValueStoreTest = StoreFolder;

TEST_F(KeyValueStoreTest, FreshInstallReadsDefaultsWithoutAnError) {
    KeyValueStore store(folder_);

    EXPECT_EQ(store.filePath(), storeFile());
    EXPECT_FALSE(store.has("soundOn"));
    EXPECT_FALSE(store.getBool("soundOn"));
    EXPECT_TRUE(store.getBool("soundOn", true));
    EXPECT_EQ(store.getFloat("musicVolume", 0.25f), 0.25f);
    EXPECT_TRUE(errorLines().empty());
    // Nothing changed, so nothing is written.
    EXPECT_TRUE(store.flush());
    // A flush without changes succeeds and does not even create the data folder.
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(KeyValueStoreTest, BoolsAndFloatsReadBackExactlyAfterFlushAndReload) {
    // 0.90234375 is 231/256 and so exact in binary, while 0.1f is only the nearest float to 0.1.
    // The others sit at the edges: signed zero, a subnormal, the largest finite value and an
    // infinity.
    const std::vector<float> floats = {0.90234375f, 1.0f,
                                       0.1f,        -0.0f,
                                       1e-40f,  // subnormal
                                       FLT_MAX,     -std::numeric_limits<float>::infinity()};
    {
        KeyValueStore store(folder_);
        store.setBool("on", true);
        store.setBool("off", false);
        for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
        // NaN is kept out of the list because it is checked with isnan() alone: it must come back
        // as a NaN, whatever its bits.
        store.setFloat("notANumber", std::nanf(""));
        ASSERT_TRUE(store.flush());
    }

    KeyValueStore reloaded(folder_);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_TRUE(reloaded.getBool("on"));
    // has() tells a stored false from a missing key, and the default of true on the next line
    // shows that the stored value wins over the default.
    EXPECT_TRUE(reloaded.has("off"));
    EXPECT_FALSE(reloaded.getBool("off", true));
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(bits(reloaded.getFloat("f" + std::to_string(i))), bits(floats[i])) << floats[i];
    EXPECT_TRUE(std::isnan(reloaded.getFloat("notANumber")));
}

TEST_F(KeyValueStoreTest, AwkwardKeysRoundTripWithoutDisturbingTheirNeighbours) {
    // These keys hold characters that could be taken for separators, line ends or escapes in a
    // text file with one entry per line.
    const std::vector<std::string> keys = {"with space", "a=b", "two\nlines", "cr\rhere",
                                           "100%",       "%41", "",           "\xc3\xa9t\xc3\xa9"};
    {
        KeyValueStore store(folder_);
        // Each key gets a value of its own, such as 4.5 for "100%" and 5.5 for "%41", so two keys
        // that ran together or swapped places would show up as a wrong number.
        for (std::size_t i = 0; i < keys.size(); ++i) store.setFloat(keys[i], static_cast<float>(i) + 0.5f);
        store.setBool("plain", true);
        ASSERT_TRUE(store.flush());
    }
    // Header, one line per entry, end line.
    const std::string text = harness::readFile(storeFile());
    // The 8 keys here and "plain" make 9 entries, and with the header and end line that is 11 line
    // ends. A key written with its raw newline would add a twelfth.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(keys.size() + 3));

    KeyValueStore reloaded(folder_);
    EXPECT_TRUE(errorLines().empty());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reloaded.getFloat(keys[i]), static_cast<float>(i) + 0.5f) << keys[i];
    EXPECT_TRUE(reloaded.getBool("plain"));
    EXPECT_FALSE(reloaded.has("A"));  // "%41" is a key of its own, not an escape
}

// Both stores write; each writing flush replaces the file with that store's own state.
TEST_F(KeyValueStoreTest, FileChangedUnderTheGameLastWriterWins) {
    writeGoodFile();
    // This store has to load before the other one writes: its state then holds soundOn but not
    // fromOther, which decides what its own save keeps and drops below.
    KeyValueStore game(folder_);
    {
        KeyValueStore other(folder_);
        other.setBool("fromOther", true);
        ASSERT_TRUE(other.flush());
    }

    ASSERT_TRUE(game.flush());  // nothing changed in the game: the other writer's file stays
    EXPECT_TRUE(KeyValueStore(folder_).getBool("fromOther"));

    game.setBool("fromGame", true);
    ASSERT_TRUE(game.flush());
    KeyValueStore reloaded(folder_);
    EXPECT_TRUE(reloaded.getBool("fromGame"));
    EXPECT_TRUE(reloaded.getBool("soundOn"));
    EXPECT_FALSE(reloaded.has("fromOther"));
    EXPECT_TRUE(errorLines().empty());
}

// ---- where the file lives ----------------------------------------------------

struct FolderCase {
    // Also becomes the suffix of the generated test's name, so it must be unique in its suite and
    // made of letters and digits.
    const char* name;
    const char* dataDir;  // nullptr: unset
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

// The environment belongs to the whole process, so the variables are saved before each case and
// put back after it. Otherwise one case would change the folder seen by tests that run later.
class DefaultFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    static constexpr const char* kVariables[] = {"TIDYNEST_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : kVariables) {
            // The value is copied at once, since a later setenv() or unsetenv() may invalidate the
            // pointer getenv() returned.
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // saved_ runs parallel to kVariables: entry i belongs to variable i, and nullopt means it
        // was unset and is to be unset again.
        for (std::size_t i = 0; i < saved_.size(); ++i)
            put(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // A null value removes the variable, while an empty string leaves it set but empty. The 1
    // makes setenv() replace an existing value.
    static void put(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    std::vector<std::optional<std::string>> saved_;
};

TEST_P(DefaultFolderTest, FollowsTheEnvironment) {
    const FolderCase& c = GetParam();
    // All three are set or unset in every case, so nothing from the environment the tests were
    // started in can influence the result.
    put("TIDYNEST_DATA_DIR", c.dataDir);
    put("XDG_DATA_HOME", c.xdgDataHome);
    put("HOME", c.home);
    EXPECT_EQ(KeyValueStore::defaultFolder(), c.expected);
}

// The cases go down the order of preference. TIDYNEST_DATA_DIR is used as it stands, XDG_DATA_HOME
// gets "/tidynest" appended, and HOME gets "/.local/share/tidynest". A relative XDG_DATA_HOME is
// passed over, as the XDG base directory specification asks.
INSTANTIATE_TEST_SUITE_P(
    Store, DefaultFolderTest,
    ::testing::Values(
        FolderCase{"DataDirWins", "/games/tn", "/x/share", "/home/kid", "/games/tn"},
        FolderCase{"XdgDataHome", nullptr, "/x/share", "/home/kid", "/x/share/tidynest"},
        FolderCase{"EmptyDataDirIsUnset", "", "/x/share", "/home/kid", "/x/share/tidynest"},
        FolderCase{"HomeWithoutXdg", nullptr, nullptr, "/home/kid", "/home/kid/.local/share/tidynest"},
        FolderCase{"RelativeXdgIsIgnored", nullptr, "share", "/home/kid", "/home/kid/.local/share/tidynest"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a bad file at load ------------------------------------------------------

struct BadFileCase {
    const char* name;
    // Turns the bytes of a good store file into the bytes the store will find at start-up.
    std::function<std::string(const std::string& good)> damage;
    bool readFails;  // the file is fine but cannot be read
};

// StoreFolder already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadFileTest : public StoreFolder, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, IsLoggedOnceKeptAsideAndTheStoreStartsEmpty) {
    const std::string bad = GetParam().damage(writeGoodFile());
    writeBytes(storeFile(), bad);
    // The layer is shared with the store, so the test can switch the fault off later while the
    // same store goes on using it.
    auto files = std::make_shared<FaultyFileLayer>();
    if (GetParam().readFails) files->failAt = Step::Read;
    logsink::clear();

    KeyValueStore store(folder_, files);

    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(storeFile()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("store.txt.corrupt-1"), std::string::npos) << errors[0];
    EXPECT_FALSE(store.has("soundOn"));
    EXPECT_FALSE(store.has("musicVolume"));
    // The bad file is moved, not copied: nothing is left under the store's own name.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.txt.corrupt-1"});
    // For the Unreadable case these are the good bytes, so a file that merely could not be read is
    // preserved whole.
    EXPECT_EQ(harness::readFile(storeFile() + ".corrupt-1"), bad);

    // The game carries on and can save again.
    files->failAt = Step::None;
    store.setBool("fresh", true);
    ASSERT_TRUE(store.flush());
    KeyValueStore reloaded(folder_);
    EXPECT_TRUE(reloaded.getBool("fresh"));
    EXPECT_FALSE(reloaded.has("soundOn"));
    // Still the one line from the load, so neither the save nor the reload logged another error.
    EXPECT_EQ(errorLines().size(), 1u);
}

// The cases range from losing half the file to losing its last three bytes, and from no bytes at
// all to an intact file whose read fails. Garbage passes its length of 21 explicitly because a
// string built from a plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Store, BadFileTest,
    ::testing::Values(
        BadFileCase{"TruncatedMidway",
                    [](const std::string& good) { return good.substr(0, good.size() / 2); }, false},
        BadFileCase{"TruncatedInsideEndLine",
                    [](const std::string& good) { return good.substr(0, good.size() - 3); }, false},
        BadFileCase{"Empty", [](const std::string&) { return std::string(); }, false},
        BadFileCase{"Garbage",
                    [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR junk", 21); },
                    false},
        BadFileCase{"OneValueChanged",
                    [](const std::string& good) {
                        std::string damaged = good;
                        // "soundOn" and the space take offsets 0 to 7, so the value is at offset
                        // 8. The changed line is still well formed, which means the store has to
                        // notice the damage by more than parsing. Were the text not found, the
                        // file would stay good and the test would fail for want of an error line.
                        const std::size_t at = damaged.find("soundOn 1");
                        if (at != std::string::npos) damaged[at + 8] = '0';
                        return damaged;
                    },
                    false},
        BadFileCase{"Unreadable", [](const std::string& good) { return good; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, KeepingAsideNeverOverwritesAnEarlierKeptFile) {
    fs::create_directories(folder_);
    // Number 1 is taken, so the new file has to go to the next free one, 2, with both contents
    // intact.
    writeBytes(storeFile() + ".corrupt-1", "earlier");
    writeBytes(storeFile(), "later garbage");

    KeyValueStore store(folder_);

    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(harness::readFile(storeFile() + ".corrupt-1"), "earlier");
    EXPECT_EQ(harness::readFile(storeFile() + ".corrupt-2"), "later garbage");
    EXPECT_FALSE(fs::exists(storeFile()));
}

// ---- something at the store's path that is not a plain file -------------------

struct NotAFileCase {
    const char* name;
    // Puts the thing at `path`; false when this system cannot make it (the case is skipped).
    std::function<bool(const std::string& path)> make;
    const char* described;  // what the log line calls it
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of NotAFileCase.
// Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class NotAPlainFileTest : public StoreFolder, public ::testing::WithParamInterface<NotAFileCase> {};

// None of these is read: a named pipe would block start-up for ever in open(), /dev/zero would
// be read until memory runs out, a folder or a huge file is no store. Each is set aside like a
// damaged file, with one line, and the game starts empty and saves again.
TEST_P(NotAPlainFileTest, IsNeverReadButKeptAsideWithOneLineAndTheStoreStartsEmpty) {
    fs::create_directories(folder_);
    if (!GetParam().make(storeFile())) GTEST_SKIP() << "cannot make " << GetParam().name << " here";
    logsink::clear();

    // A reader blocked on the named pipe is let go after a while, so the test fails instead of hanging.
    std::atomic<bool> loaded{false};
    // Polls for up to 100 times 50 ms, about five seconds. Opening the pipe's write end then
    // releases a reader stuck in open(), and closing it gives that reader end of file. O_NONBLOCK
    // makes this open() fail when the pipe has no reader, so the watchdog cannot get stuck itself.
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !loaded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (loaded) return;
        ADD_FAILURE() << "loading the store blocked on " << GetParam().name;
        const int fd = ::open(storeFile().c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    std::optional<KeyValueStore> store;
    store.emplace(folder_);
    loaded = true;
    // The join comes before the assertions because a failing ASSERT returns at once, and
    // destroying a thread that is still joinable terminates the program.
    watchdog.join();

    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    EXPECT_NE(errors[0].find(storeFile()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().described), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("kept aside as " + storeFile() + ".corrupt-1"), std::string::npos) << errors[0];
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.txt.corrupt-1"});
    EXPECT_FALSE(store->has("soundOn"));

    store->setBool("fresh", true);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(KeyValueStore(folder_).getBool("fresh"));
    EXPECT_EQ(errorLines().size(), 1u);
}

// Returns false when the target does not exist, which skips the case. The log line is expected to
// name the device, so the store has to look at what the link points to.
bool symlinkTo(const char* target, const std::string& path) {
    return fs::exists(target) && ::symlink(target, path.c_str()) == 0;
}

// The described texts must match the store's log lines. The size limit is spelled out there as
// 65536, so those two texts have to change together with kMaxFileBytes.
INSTANTIATE_TEST_SUITE_P(
    Store, NotAPlainFileTest,
    ::testing::Values(NotAFileCase{"NamedPipe",
                                   [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
                                   "a named pipe"},
                      NotAFileCase{"DevZero", [](const std::string& p) { return symlinkTo("/dev/zero", p); },
                                   "a character device"},
                      NotAFileCase{"DevNull", [](const std::string& p) { return symlinkTo("/dev/null", p); },
                                   "a character device"},
                      NotAFileCase{"Folder",
                                   [](const std::string& p) {
                                       // The comma operator creates the folder before its path is
                                       // used to write the file inside. With that file in it the
                                       // folder is not empty, so it could not be removed by a
                                       // plain rmdir().
                                       writeBytes((fs::create_directory(p), p + "/inside"),
                                                  "a file in a folder named store.txt");
                                       return fs::is_directory(p);
                                   },
                                   "a folder"},
                      NotAFileCase{"Socket",
                                   [](const std::string& p) {
                                       sockaddr_un address{};
                                       address.sun_family = AF_UNIX;
                                       // sun_path is a small fixed array. Using >= keeps room for
                                       // the terminating NUL that strcpy() adds, and a longer
                                       // temporary path skips the case.
                                       if (p.size() >= sizeof address.sun_path) return false;
                                       std::strcpy(address.sun_path, p.c_str());
                                       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                       const bool bound =
                                           fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address),
                                                             sizeof address) == 0;
                                       // bind() created the socket's file, and closing the
                                       // descriptor does not remove it, so it stays at the path
                                       // for the store to find.
                                       if (fd >= 0) ::close(fd);
                                       return bound;
                                   },
                                   "a socket"},
                      NotAFileCase{"OneByteTooLarge",
                                   [](const std::string& p) {
                                       writeBytes(p, std::string(KeyValueStore::kMaxFileBytes + 1, 'x'));
                                       return true;
                                   },
                                   "larger than 65536 bytes"},
                      // Sparse: it claims ten gigabytes but takes no room on the disk.
                      NotAFileCase{"TenGigabytesClaimed",
                                   [](const std::string& p) {
                                       const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
                                       // 10 << 30 is 10,737,418,240 and does not fit a 32-bit int,
                                       // hence the LL. ftruncate() sets the size without writing
                                       // data; if the file system refuses it, the case is skipped.
                                       const bool sized = fd >= 0 && ::ftruncate(fd, 10LL << 30) == 0;
                                       if (fd >= 0) ::close(fd);
                                       return sized;
                                   },
                                   "larger than 65536 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what a killed save leaves behind -----------------------------------------

// A save killed between creating its temporary file and the rename leaves that file behind; the
// next start removes every such file (with one line) and nothing else.
TEST_F(KeyValueStoreTest, TemporaryFilesOfKilledSavesAreRemovedAtTheNextStart) {
    const std::string good = writeGoodFile();
    // The last name is the bare prefix with nothing after it and counts as a leftover too, which
    // makes the three in the log line. "other.tmp-file" below contains ".tmp-" but does not begin
    // with the store's file name, so it has to stay.
    for (const char* leftover : {"store.txt.tmp-a1B2c3", "store.txt.tmp-Zz9Yy8", "store.txt.tmp-"})
        writeBytes(folder_ + "/" + leftover, "half a sa");
    writeBytes(folder_ + "/store.txt.corrupt-1", "kept from before");
    writeBytes(folder_ + "/other.tmp-file", "not the store's");
    logsink::clear();

    KeyValueStore store(folder_);

    EXPECT_EQ(filesInFolder(),
              (std::vector<std::string>{"other.tmp-file", "store.txt", "store.txt.corrupt-1"}));
    EXPECT_TRUE(store.getBool("soundOn"));
    EXPECT_EQ(harness::readFile(storeFile()), good);
    // The clean-up is reported, but not at error priority.
    EXPECT_TRUE(errorLines().empty());
    EXPECT_TRUE(logsink::contains("removed 3 unfinished save(s)"));
}

TEST_F(KeyValueStoreTest, AStateTooLargeToReadBackIsNotSaved) {
    const std::string good = writeGoodFile();
    KeyValueStore store(folder_);
    logsink::clear();
    // The key alone is as long as the largest file allowed, so with its value and the header the
    // text must exceed the limit.
    store.setBool(std::string(KeyValueStore::kMaxFileBytes, 'k'), true);
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("more than a store file may hold"), std::string::npos) << errorLines()[0];
    // The refusal leaves the earlier file as it was, and the folder holds no temporary file.
    EXPECT_EQ(harness::readFile(storeFile()), good);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.txt"});
}

// ---- a flush that fails ------------------------------------------------------

struct FlushFault {
    const char* name;
    Step step;
    // The errno value the faulty layer is told to report; its strerror() text must appear in the
    // log line.
    int error;
    const char* label;    // the step as the log line names it
    bool newFileInPlace;  // the failure comes after the rename
};

class FlushFaultTest : public StoreFolder, public ::testing::WithParamInterface<FlushFault> {};

TEST_P(FlushFaultTest, LeavesOldOrNewFileLogsOnceAndALaterFlushSucceeds) {
    const FlushFault& fault = GetParam();
    auto files = std::make_shared<FaultyFileLayer>();
    KeyValueStore store(folder_, files);
    // This first save has to succeed so that there is an old file for the failing flush to leave
    // alone or replace.
    store.setBool("soundOn", true);
    ASSERT_TRUE(store.flush());
    const std::string oldBytes = harness::readFile(storeFile());

    logsink::clear();
    files->failAt = fault.step;
    files->error = fault.error;
    store.setBool("soundOn", false);
    store.setFloat("musicVolume", 0.90234375f);
    EXPECT_FALSE(store.flush());

    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    const std::string expected = std::string("failed at ") + fault.label + ": " + std::strerror(fault.error);
    EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.txt"});  // no temporary file left
    // Taken before the retry but compared only after it, because the bytes of a complete new file
    // are not known until a flush succeeds.
    const std::string bytesAfterFailure = harness::readFile(storeFile());
    EXPECT_FALSE(store.getBool("soundOn"));  // memory keeps the new state
    EXPECT_EQ(store.getFloat("musicVolume"), 0.90234375f);

    files->failAt = Step::None;
    // No value is set between the two flushes, so a failed flush must leave the changes marked as
    // still to be saved.
    ASSERT_TRUE(store.flush());
    const std::string newBytes = harness::readFile(storeFile());
    // Guards the next check: if old and new bytes were equal, it could not tell which file was in
    // place.
    EXPECT_NE(newBytes, oldBytes);
    EXPECT_EQ(bytesAfterFailure, fault.newFileInPlace ? newBytes : oldBytes);
    KeyValueStore reloaded(folder_);
    EXPECT_FALSE(reloaded.getBool("soundOn", true));
    EXPECT_EQ(reloaded.getFloat("musicVolume"), 0.90234375f);
    EXPECT_EQ(errorLines().size(), 1u);
}

// The order is that of a save. Up to and including the rename a failure leaves the old file; only
// FolderSync comes after it and finds the new file in place. CreateFolder is expected to fail
// although the folder exists by then, so that step runs in later saves too.
INSTANTIATE_TEST_SUITE_P(
    Store, FlushFaultTest,
    ::testing::Values(FlushFault{"CreateFolder", Step::CreateFolder, EROFS, "create folder", false},
                      FlushFault{"OpenInReadOnlyFolder", Step::Open, EACCES, "open", false},
                      FlushFault{"WriteOnFullDisk", Step::Write, ENOSPC, "write", false},
                      FlushFault{"Sync", Step::Sync, EIO, "sync", false},
                      FlushFault{"Close", Step::Close, EIO, "close", false},
                      FlushFault{"Rename", Step::Rename, EIO, "rename", false},
                      FlushFault{"FolderSync", Step::FolderSync, EIO, "folder sync", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ReadOnlyFolderOnDiskFailsCleanly) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes through folder permissions; OpenInReadOnlyFolder covers it";
    const std::string oldBytes = writeGoodFile();
    KeyValueStore store(folder_);
    // Without write permission on the folder no new file can be created in it, while the existing
    // store file can still be read for the comparison below.
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    logsink::clear();

    store.setBool("soundOn", false);
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find(std::strerror(EACCES)), std::string::npos) << errorLines()[0];
    EXPECT_EQ(harness::readFile(storeFile()), oldBytes);

    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    // The same store saves its pending change once the permission is back, with no further set
    // call.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(KeyValueStore(folder_).getBool("soundOn", true));
}

}  // namespace
}  // namespace engine
