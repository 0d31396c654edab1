// Store faults that come from the real system rather than an injected file layer: a file system
// that takes no more bytes (a file-size limit stands in for a full disk) and a data folder that
// cannot exist because a file is in its way (which fails for root too, unlike permissions).
// Each gives one log line naming what happened, keeps the settings in memory, leaves the last
// good file to be read back, and lets a later flush succeed once the fault is gone.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "harness/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> errorLines() {
    std::vector<std::string> lines;
    for (const auto& entry : logsink::entries())
        if (entry.priority == LogPriority::Error) lines.push_back(entry.text);
    return lines;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// While it lives, files this process writes cannot grow past `bytes`; writing past it fails
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool ok_ = false;
};

class StoreFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tidynest-faults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        root_ = pattern;
        logsink::clear();
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_;
};

TEST_F(StoreFaultsTest, AFileSystemThatTakesNoMoreBytesKeepsTheLastGoodFile) {
    const std::string folder = root_ + "/data";
    KeyValueStore store(folder);
    store.setBool("VideoLock_1", true);
    ASSERT_TRUE(store.flush());
    const std::string goodBytes = harness::readFile(store.filePath());
    logsink::clear();

    store.setBool("VideoLock_2", true);
    store.setFloat("AdScaleRatio", 0.90234375f);
    {
        FileSizeLimit full(8);
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(store.flush());
    }

    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("failed at write: ") + std::strerror(EFBIG)), std::string::npos)
        << errors[0];
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"store.txt"});  // the half-written file is gone
    EXPECT_EQ(harness::readFile(store.filePath()), goodBytes);
    EXPECT_TRUE(store.getBool("VideoLock_2"));  // memory keeps what the game set

    // A crash now would start from the last good state.
    KeyValueStore afterCrash(folder);
    EXPECT_TRUE(afterCrash.getBool("VideoLock_1"));
    EXPECT_FALSE(afterCrash.has("VideoLock_2"));
    EXPECT_EQ(errorLines().size(), 1u);

    // Once there is room again the next flush saves everything.
    ASSERT_TRUE(store.flush());
    KeyValueStore reloaded(folder);
    EXPECT_TRUE(reloaded.getBool("VideoLock_2"));
    EXPECT_EQ(reloaded.getFloat("AdScaleRatio"), 0.90234375f);
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(StoreFaultsTest, ADataFolderBlockedByAFileLogsEachFaultOnceAndKeepsSettingsInMemory) {
    const std::string blocker = root_ + "/blocked";
    std::ofstream(blocker) << "not a folder";
    const std::string folder = blocker + "/data";

    KeyValueStore store(folder);  // the file cannot even be looked for
    std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::strerror(ENOTDIR)), std::string::npos) << errors[0];

    store.setBool("VideoLock_1", true);
    EXPECT_FALSE(store.flush());
    errors = errorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("failed at create folder"), std::string::npos) << errors[1];
    EXPECT_TRUE(store.getBool("VideoLock_1"));
    EXPECT_EQ(harness::readFile(blocker), "not a folder");  // nothing in the way was touched

    // With the obstacle gone the same store saves.
    fs::remove(blocker);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(KeyValueStore(folder).getBool("VideoLock_1"));
    EXPECT_EQ(errorLines().size(), 2u);
}

}  // namespace
}  // namespace engine
