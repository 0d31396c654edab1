#pragma once
// Persistent bools and floats by key, in one small text file.
//
// Loading happens in the constructor. A missing file is a fresh install: the store starts empty,
// silently. A corrupt or unreadable file gets one error line, is renamed aside to
// "store.txt.corrupt-<n>" (the first n not yet taken, so earlier ones are never overwritten) and
// the store starts empty. So does anything at that path that is not a regular file of at most
// kMaxFileBytes (a folder, a named pipe, a device, a huge file): it is never read, and opening it
// never blocks. Temporary files that a save killed midway left behind ("store.txt.tmp-*") are
// removed first, with one line.
//
// flush() writes a temporary file beside "store.txt", syncs it, renames it over "store.txt" and
// syncs the folder (creating the folder first when it is missing), so a crash at any moment leaves
// either the old or the new file (at worst plus a stray "store.txt.tmp-XXXXXX", which is never
// read). On failure it logs one line naming the step and the reason,
// removes the temporary file, keeps everything in memory and returns false; a later flush tries
// again. flush() writes only when something changed since loading or the last successful flush;
// otherwise it returns true without touching the disk. A state that would make a file larger
// than kMaxFileBytes is not written (one line; it would not be read back).
//
// apply() is the game's save, as Android's preferences apply(): it records that the state as it is
// now is to be saved and returns at once; one writer thread of the store's own saves the latest
// state with the same steps as flush(), in order, so the caller never waits for the disk. A
// failed save there is logged once (until a save works again) and tried again at the next apply()
// that brings a change. flush() saves on the caller's thread and returns whether the state is on
// disk: it waits for a save the writer has under way, at most kWriterWait, so the state it writes
// comes after the writer's (going to the background, or ending, where the process may die right
// after). The destructor lets the writer finish what apply() asked for. Reads never wait for the
// disk: they see the latest value at once.
//
// One game per data folder: the store takes an advisory lock on its folder (FolderLock.h). A store
// of a second process on the same folder, while the first lives, reads the file but never writes
// or tidies the folder: it says so in one line, and flush() returns false, writing nothing. So it
// cannot put its older state over the first game's, nor remove the first game's save in
// progress; stray temporary files are removed only by the process holding the lock. Stores of
// one process share the lock.
//
// The store does not watch the file: if something else rewrites it after loading, the next
// writing flush replaces it with this store's own state. The last writer wins.
//
// Keys may be any bytes; the file escapes what its line format cannot hold. A key holds one kind
// of value at a time: reading it as the other kind gives the default.
//
// Every call may come from any thread: the platform flushes from the host's thread while the
// game reads and writes on its own. The values' lock is held for copying them, never across a
// file call, so a flush from another thread saves whatever the game had set before it and the
// game's reads and writes go on meanwhile.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/store/FileLayer.h"
#include "engine/store/FolderLock.h"
#include "engine/store/StoreFormat.h"

namespace engine {

class KeyValueStore {
public:
    // The store holds a handful of keys, a few hundred bytes; far more is not a store file.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // How long flush() waits for a save the writer has under way. A save takes milliseconds (its
    // two syncs up to tens on a busy flash); a second leaves room for a slow one and still hands
    // a host that is pausing or ending the app back its thread soon.
    static constexpr std::chrono::milliseconds kWriterWait{1000};

    explicit KeyValueStore(std::string folder, std::shared_ptr<FileLayer> files = defaultFileLayer());
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The folder TIDYNEST_DATA_DIR names, or "" when it is unset or empty: the one place that reads
    // it. The platform's data folder (engine/platform/DataFolder.h) and defaultFolder() both start here.
    static std::string chosenFolder();
    // chosenFolder() if any, else $XDG_DATA_HOME/tidynest, else $HOME/.local/share/tidynest.
    static std::string defaultFolder();

    bool getBool(const std::string& key, bool defaultValue = false) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    bool has(const std::string& key) const;
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);

    // Hands the current state to the writer; returns at once.
    void apply();
    // Waits, at most `bound`, until the writer has tried to save all apply() asked of it; whether
    // that is on disk. Tests and tools only: the game never waits for the writer but in flush().
    bool waitForWriter(std::chrono::milliseconds bound = kWriterWait);
    bool flush();
    // While held, flush() and apply() write nothing (flush() returns true): what changed stays to
    // be written by the first one after the hold (the launch's write waits until the first frame
    // is on screen).
    void holdFlushes(bool held) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
    }
    const std::string& filePath() const { return path_; }  // folder + "/store.txt"
    // False while another live process holds the data folder: nothing is written then.
    bool savesToDisk() const;

private:
    void load();
    void removeUnfinishedSaves();
    void set(const std::string& key, StoreValue value);
    std::string keepAside();  // renames the bad file aside; returns what happened, for the log line
    void sayHeldByAnother() const;
    // Between beginSave() and endSave(): saves the current state if it changed. The writer's failures are
    // told once until a save works again; flush()'s each time.
    bool save(bool onWriter);
    void writerLoop();
    // One save at a time, in order: the writer's and flush()'s. False when another is still under
    // way at `deadline`.
    bool beginSave(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
    void endSave();

    std::string folder_;
    std::string path_;
    std::shared_ptr<FileLayer> files_;
    FolderLock lock_;
    mutable std::mutex mutex_;  // over values_, the counts and the writer's state; never across a file call
    StoreEntries values_;
    std::uint64_t changes_ = 0;  // changes made since loading
    std::uint64_t saved_ = 0;    // how many of them are on disk
    bool held_ = false;
    // A save is under way (beginSave() to endSave()); it also covers lock_, which a save may try
    // again. A flag and a condition rather than a timed mutex, whose timed lock ThreadSanitizer
    // does not see.
    bool saving_ = false;
    mutable std::condition_variable saveDone_;
    std::thread writer_;  // started by the first apply() with something to save
    std::condition_variable wake_;
    std::condition_variable idle_;  // the writer has tried what was wanted
    std::uint64_t wanted_ = 0;      // the changes apply() last asked the writer to save
    std::uint64_t attempted_ = 0;   // the changes the writer last tried to save
    bool stopping_ = false;
    bool writerFailing_ = false;  // writer's thread only
};

}  // namespace engine
