// The store's writer: apply() hands the state over and returns, the writer saves it on a thread
// of its own in order, flush() waits for the writer's save (within its bound) and saves the
// latest, and a failing save is told once and tried again at the next change.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/FaultyFileLayer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::FaultyFileLayer;
using test::Step;

// Syncs wait while the gate is closed (at most a few seconds, so a broken store cannot hang the
// test) and note the thread they ran on.
class GatedFileLayer : public FaultyFileLayer {
public:
    FileResult syncFile(Handle handle) override {
        pass();
        return FaultyFileLayer::syncFile(handle);
    }
    FileResult syncFolder(const std::string& folder) override {
        pass();
        return FaultyFileLayer::syncFolder(folder);
    }
    void close() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Waits until a sync is held at the closed gate.
    bool waitForAWaitingSync() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [this] { return waiting_ > 0; });
    }
    std::set<std::thread::id> syncThreads() {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }
    int syncs() {
        std::lock_guard<std::mutex> lock(mutex_);
        return syncs_;
    }

private:
    void pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        threads_.insert(std::this_thread::get_id());
        ++syncs_;
        ++waiting_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(5), [this] { return open_; });
        --waiting_;
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0, syncs_ = 0;
    std::set<std::thread::id> threads_;
};

int linesContaining(const std::string& fragment) {
    int n = 0;
    for (const auto& e : logsink::entries()) n += e.text.find(fragment) != std::string::npos;
    return n;
}

class StoreWriter : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tidynest-writer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder_ = pattern;
        logsink::clear();
    }
    void TearDown() override { fs::remove_all(folder_); }
    // What the file holds, read from a copy: a second store on the folder itself would tidy away
    // the writer's save in progress, as the next launch does.
    float onDisk(const std::string& key) {
        const std::string copy = folder_ + "/copy";
        fs::create_directories(copy);
        std::error_code ec;
        fs::copy_file(folder_ + "/store.txt", copy + "/store.txt", fs::copy_options::overwrite_existing, ec);
        const float value = ec ? -1 : KeyValueStore(copy).getFloat(key, -1);
        fs::remove_all(copy);
        return value;
    }

    std::string folder_;
    std::shared_ptr<GatedFileLayer> files_ = std::make_shared<GatedFileLayer>();
};

TEST_F(StoreWriter, ApplyReturnsAtOnceReadsSeeTheNewValueAndTheWriterSavesItOffTheCallersThread) {
    KeyValueStore store(folder_, files_);
    files_->close();
    store.setFloat("AdScaleRatio", 0.5f);
    store.apply();  // returns although the save is held at its sync
    ASSERT_TRUE(files_->waitForAWaitingSync());
    EXPECT_EQ(store.getFloat("AdScaleRatio"), 0.5f);
    store.setFloat("later", 2);  // the values are not locked while the writer saves
    EXPECT_EQ(store.getFloat("later"), 2.0f);
    EXPECT_EQ(onDisk("AdScaleRatio"), -1) << "not on disk before its sync";
    store.apply();
    files_->open();
    ASSERT_TRUE(store.waitForWriter());
    EXPECT_EQ(onDisk("AdScaleRatio"), 0.5f);
    EXPECT_EQ(onDisk("later"), 2.0f) << "the change made during the save, saved after it";
    const auto threads = files_->syncThreads();
    EXPECT_EQ(threads.size(), 1u) << "one writer";
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "no sync on the caller's thread";
    EXPECT_EQ(linesContaining("failed"), 0);
}

// Changes applied while a save is under way are saved after it, the latest last, however many.
TEST_F(StoreWriter, ManyChangesDuringOneSaveEndWithTheLatestOnDisk) {
    KeyValueStore store(folder_, files_);
    files_->close();
    store.setFloat("n", 0);
    store.apply();
    ASSERT_TRUE(files_->waitForAWaitingSync());
    for (int i = 1; i <= 100; ++i) {
        store.setFloat("n", static_cast<float>(i));
        store.apply();
    }
    files_->open();
    ASSERT_TRUE(store.waitForWriter());
    EXPECT_EQ(onDisk("n"), 100.0f);
    EXPECT_LE(files_->syncs(), 4) << "two saves of two syncs each: the first and the latest";
}

TEST_F(StoreWriter, TheEndOfTheStoreSavesWhatApplyAskedFor) {
    {
        KeyValueStore store(folder_, files_);
        store.setBool("VideoLock_1", true);
        store.apply();
    }
    EXPECT_TRUE(KeyValueStore(folder_).getBool("VideoLock_1"));
}

TEST_F(StoreWriter, AFailingSaveIsToldOnceAndTriedAgainAtTheNextChange) {
    KeyValueStore store(folder_, files_);
    files_->failAt = Step::Write;
    files_->error = ENOSPC;
    for (int i = 1; i <= 3; ++i) {
        store.setFloat("n", static_cast<float>(i));
        store.apply();
        EXPECT_FALSE(store.waitForWriter());
    }
    EXPECT_EQ(linesContaining("failed at write"), 1);
    files_->failAt = Step::None;
    store.apply();  // nothing new: not tried again
    store.waitForWriter();
    EXPECT_EQ(onDisk("n"), -1);
    store.setFloat("n", 4);
    store.apply();
    EXPECT_TRUE(store.waitForWriter());
    EXPECT_EQ(onDisk("n"), 4.0f);
    EXPECT_EQ(linesContaining("works again"), 1);
    EXPECT_EQ(linesContaining("failed at write"), 1);
}

// Going to the background: the flush waits for the save the writer has under way, then saves
// what changed since, so the file holds the latest state when it returns.
TEST_F(StoreWriter, AFlushWaitsForTheWritersSaveAndThenSavesTheLatest) {
    KeyValueStore store(folder_, files_);
    files_->close();
    store.setFloat("n", 1);
    store.apply();
    ASSERT_TRUE(files_->waitForAWaitingSync());
    store.setFloat("n", 2);
    const auto start = std::chrono::steady_clock::now();
    auto flushed = std::async(std::launch::async, [&store] { return store.flush(); });
    EXPECT_EQ(flushed.wait_for(milliseconds(100)), std::future_status::timeout)
        << "the flush came before the writer's save";
    EXPECT_EQ(files_->syncs(), 1) << "the flush saved beside the writer's save, not after it";
    files_->open();
    EXPECT_TRUE(flushed.get());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(onDisk("n"), 2.0f);
    EXPECT_LT(took, KeyValueStore::kWriterWait);
}

// A writer stuck on the disk does not hold a pausing host for longer than the bound.
TEST_F(StoreWriter, AFlushWaitsNoLongerThanItsBoundWithOneLine) {
    KeyValueStore store(folder_, files_);
    files_->close();
    store.setFloat("n", 1);
    store.apply();
    ASSERT_TRUE(files_->waitForAWaitingSync());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.flush());
    const auto took = std::chrono::steady_clock::now() - start;
    files_->open();
    EXPECT_GE(took, KeyValueStore::kWriterWait);
    EXPECT_LT(took, KeyValueStore::kWriterWait * 3);
    EXPECT_EQ(linesContaining("not waiting longer"), 1);
    EXPECT_TRUE(store.waitForWriter());
    EXPECT_EQ(onDisk("n"), 1.0f);
}

}  // namespace
}  // namespace engine
