/*
 * Keeps settings in memory and saves them as one text file, in the background through apply() or
 * on the calling thread through flush(). Each real change raises changes_; wanted_ is the count
 * apply() last asked for, attempted_ the one the writer last finished trying, and saved_ the one
 * last saved with success. mutex_ guards the values and these counts but is not held during a
 * save's file work. Instead, saving_ is a turn, taken by beginSave() and given back by endSave(),
 * that keeps two saves from overlapping.
 */
#include "engine/store/KeyValueStore.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kFileName = "/store.txt";
constexpr const char* kTempPrefix = "store.txt.tmp-";  // FileLayer::openTemp's names
// Past this many kept-aside files something is badly wrong; stop looking for a free name.
constexpr int kMaxKeptAside = 1000;

bool sameValue(const StoreValue& a, const StoreValue& b) {
    // A change of type counts as a change, and equal indexes are what keep std::get on b from
    // throwing below.
    if (a.index() != b.index()) return false;
    if (const bool* flag = std::get_if<bool>(&a)) return *flag == std::get<bool>(b);
    // Bitwise, so -0.0 replacing 0.0 (or one NaN another) still counts as a change.
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(b));
}

// A variable set to an empty string counts as unset.
const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}
}  // namespace

// path_ and lock_ are built from folder_, so folder_ must stay declared before them in the class.
// An empty folder becomes ".", the working directory.
KeyValueStore::KeyValueStore(std::string folder, std::shared_ptr<FileLayer> files)
    : folder_(folder.empty() ? "." : std::move(folder)),
      path_(folder_ + kFileName),
      files_(files ? std::move(files) : defaultFileLayer()),
      lock_(folder_) {
    load();
}

// Changes never handed to apply() or flush() are not written here.
KeyValueStore::~KeyValueStore() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so the writer cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();  // after it has saved what apply() asked for
}

bool KeyValueStore::savesToDisk() const {
    std::unique_lock<std::mutex> lock(mutex_);
    saveDone_.wait(lock, [this] { return !saving_; });  // a save may be trying the lock again
    return lock_.mayWrite();
}

// Takes the saving turn, waiting without limit when no deadline is given. False means the turn was
// not taken, so endSave() must not follow; after true it must, or every later save would wait.
bool KeyValueStore::beginSave(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto free = [this] { return !saving_; };
    if (!deadline)
        saveDone_.wait(lock, free);
    else if (!saveDone_.wait_until(lock, *deadline, free))
        return false;
    saving_ = true;
    return true;
}

void KeyValueStore::endSave() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        saving_ = false;
    }
    // The writer, flush() and savesToDisk() may all be waiting on this, so waking one is not
    // enough.
    saveDone_.notify_all();
}

void KeyValueStore::sayHeldByAnother() const {
    platformLog(LogPriority::Warn, "engine",
                "store: the lock on %s is held by %s; this one plays on without saving", folder_.c_str(),
                lock_.holder().c_str());
}

std::string KeyValueStore::chosenFolder() {
    const char* dir = nonEmptyEnv("TIDYNEST_DATA_DIR");
    return dir ? dir : "";
}

// The override folder is used as it stands, while the other two choices get subfolders added.
std::string KeyValueStore::defaultFolder() {
    if (std::string dir = chosenFolder(); !dir.empty()) return dir;
    // A relative XDG_DATA_HOME is invalid and is ignored.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/tidynest";
    const char* home = nonEmptyEnv("HOME");
    if (!home) {
        const passwd* user = ::getpwuid(::getuid());
        // With no home directory known, the path becomes relative to the working directory.
        home = user && user->pw_dir && *user->pw_dir ? user->pw_dir : ".";
    }
    return std::string(home) + "/.local/share/tidynest";
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A key holding a float gives the default here; nothing is converted between types.
    const bool* value = std::get_if<bool>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::getFloat(const std::string& key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

bool KeyValueStore::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }

void KeyValueStore::setFloat(const std::string& key, float value) { set(key, value); }

void KeyValueStore::set(const std::string& key, StoreValue value) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = values_.find(key);
    // Leaving changes_ alone means that setting an equal value causes no save.
    if (it != values_.end() && sameValue(it->second, value)) return;
    values_[key] = value;
    ++changes_;
}

// Call only when the lock allows writing, or another process's save in progress could be deleted.
// The prefix matches "store.txt.tmp-1" but neither "store.txt" nor "store.txt.corrupt-1".
void KeyValueStore::removeUnfinishedSaves() {
    std::vector<std::string> names;
    if (!files_->listFolder(folder_, names)) return;  // no folder yet: nothing left over
    int removed = 0;
    for (const std::string& name : names)
        if (name.rfind(kTempPrefix, 0) == 0 && files_->remove(folder_ + "/" + name)) ++removed;
    if (removed > 0)
        platformLog(LogPriority::Info, "engine", "store: removed %d unfinished save(s) (%s*) in %s", removed,
                    kTempPrefix, folder_.c_str());
}

// Fills values_ without mutex_, which works because it runs in the constructor, before the writer
// thread exists.
void KeyValueStore::load() {
    if (lock_.mayWrite())
        removeUnfinishedSaves();  // none of them is a live game's save in progress
    else
        sayHeldByAnother();
    std::string text;
    const FileResult read = files_->readFile(path_, text, kMaxFileBytes);
    if (!read) {
        if (read.code == ENOENT) return;  // fresh install
        // Moved away so that the next save does not replace a file that could not be read.
        const std::string aside = keepAside();
        logError("store: cannot read %s (%s); %s; starting empty", path_.c_str(), read.message.c_str(),
                 aside.c_str());
        return;
    }
    std::string reason;
    if (!decodeStore(text, values_, reason)) {
        const std::string aside = keepAside();
        logError("store: %s is corrupt (%s); %s; starting empty", path_.c_str(), reason.c_str(),
                 aside.c_str());
    }
}

// Returns a phrase for the log message. The first free number is taken, so with 1 and 2 present
// the file becomes ".corrupt-3"; a failed rename ends the search.
std::string KeyValueStore::keepAside() {
    if (!lock_.mayWrite()) return "left as it is for the game using the folder";
    for (int n = 1; n <= kMaxKeptAside; ++n) {
        const std::string aside = path_ + ".corrupt-" + std::to_string(n);
        if (files_->exists(aside)) continue;
        const FileResult moved = files_->rename(path_, aside);
        if (moved) return "kept aside as " + aside;
        return "could not keep it aside (" + moved.message + ")";
    }
    return "could not keep it aside (no free name)";
}

void KeyValueStore::apply() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A count already asked for is not queued twice, even if its save failed: the writer tries
        // again after a new change, while flush() can retry at once.
        if (held_ || changes_ == saved_ || changes_ == wanted_) return;
        wanted_ = changes_;
        // Started on first need and under the mutex, so two callers cannot start two writers.
        if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    }
    wake_.notify_one();
}

void KeyValueStore::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || wanted_ != attempted_; });
        // When stopping with a request still open, the loop saves first and returns on the next
        // pass.
        if (wanted_ == attempted_) return;  // stopping, with nothing asked left to save
        const std::uint64_t trying = wanted_;
        // beginSave(), save() and endSave() lock mutex_ themselves, so holding it here would
        // deadlock.
        lock.unlock();
        beginSave();
        save(true);
        endSave();
        lock.lock();
        // Advances even after a failure, so a bad disk causes neither an endless retry nor a
        // hanging destructor. If wanted_ went from 5 to 7 during the save, 5 is stored and the
        // loop runs again.
        attempted_ = trying;
        idle_.notify_all();
    }
}

bool KeyValueStore::waitForWriter(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait_for(lock, bound, [this] { return wanted_ == attempted_; });
    // Being idle is not success: with wanted_ and attempted_ at 5 but saved_ at 3, the last save
    // failed and this is false.
    return saved_ >= wanted_;
}

// Saves every change so far, including those apply() was never called for. The wait for the turn
// is bounded so that a stuck writer cannot block the caller forever.
bool KeyValueStore::flush() {
    if (!beginSave(std::chrono::steady_clock::now() + kWriterWait)) {
        logError(
            "store: the writer has been saving %s for more than %lld ms; not waiting longer (what changed "
            "stays for it to save)",
            path_.c_str(), static_cast<long long>(kWriterWait.count()));
        return false;
    }
    const bool saved = save(false);
    endSave();
    return saved;
}

// The caller must hold the saving turn, which also protects lock_ and writerFailing_ here. True
// also covers having nothing to save.
bool KeyValueStore::save(bool onWriter) {
    std::string text;
    std::uint64_t saving = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (changes_ == saved_ || held_) return true;
        // Count and text are taken under one lock so they match: if a set() raises changes_ from 5
        // to 6 during the write, saved_ becomes 5 and 6 is still due.
        saving = changes_;
        text = encodeStore(values_);
    }
    if (!lock_.mayWrite()) return false;  // told once, when it was found
    // The writer tells a failure once, until a save works again: it tries at every change, and a
    // full disk would otherwise fill the log.
    auto report = [&](auto&&... args) {
        if (!onWriter || !writerFailing_) logError(args...);
        if (onWriter) writerFailing_ = true;
    };
    if (text.size() > kMaxFileBytes) {
        report(
            "store: not saving %s: its %zu bytes are more than a store file may hold (%zu); settings kept "
            "in memory",
            path_.c_str(), text.size(), kMaxFileBytes);
        return false;
    }
    // Each step runs only while all before it succeeded; the first failure is the one reported.
    const char* failedStep = nullptr;
    FileResult failure;
    auto run = [&](const char* name, auto&& operation) {
        if (failedStep) return;
        FileResult result = operation();
        if (!result) {
            failedStep = name;
            failure = std::move(result);
        }
    };

    std::string tempPath;
    FileLayer::Handle handle = FileLayer::kNoHandle;
    run("create folder", [&] { return files_->createFolders(folder_); });
    // A folder missing at the start may have been made and taken by another game since.
    if (!failedStep && lock_.state() == FolderLock::State::NoFolder &&
        lock_.retry() == FolderLock::State::HeldByAnother) {
        sayHeldByAnother();
        return false;
    }
    run("open", [&] { return files_->openTemp(path_, tempPath, handle); });
    run("write", [&] { return files_->write(handle, text.data(), text.size()); });
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    run("sync", [&] { return files_->syncFile(handle); });
    if (handle != FileLayer::kNoHandle) {
        const FileResult closed = files_->close(handle);  // always, even after a failure
        // Going through run() lets a close error stop the rename without hiding an earlier
        // failure.
        run("close", [&] { return closed; });
    }
    // Until the rename the old file is untouched; after it the new one is whole.
    run("rename", [&] { return files_->rename(tempPath, path_); });
    // Taken before the folder sync, because from here on it tells whether the temporary file still
    // has its own name and needs removing.
    const bool replaced = !failedStep;
    run("folder sync", [&] { return files_->syncFolder(folder_); });
    if (!failedStep) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            saved_ = std::max(saved_, saving);
        }
        if (onWriter && std::exchange(writerFailing_, false))
            platformLog(LogPriority::Info, "engine", "store: saving %s works again", path_.c_str());
        return true;
    }

    // After a failed folder sync the new file is in place; the change stays unsaved so the next
    // save writes and syncs again.
    std::string leftover;
    if (!replaced && !tempPath.empty()) {
        const FileResult removed = files_->remove(tempPath);
        if (!removed && removed.code != ENOENT)
            leftover = "; could not remove " + tempPath + " (" + removed.message + ")";
    }
    report("store: saving %s failed at %s: %s%s; settings kept in memory", path_.c_str(), failedStep,
           failure.message.c_str(), leftover.c_str());
    return false;
}

}  // namespace engine
