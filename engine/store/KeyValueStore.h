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
// game reads and writes on its own. Each call holds the store's lock for its own work only (a
// flush for the length of its write), so a flush from another thread saves whatever the game
// had set before it.
#include <memory>
#include <mutex>
#include <string>

#include "engine/store/FileLayer.h"
#include "engine/store/FolderLock.h"
#include "engine/store/StoreFormat.h"

namespace engine {

class KeyValueStore {
public:
    // The store holds a handful of keys, a few hundred bytes; far more is not a store file.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    explicit KeyValueStore(std::string folder, std::shared_ptr<FileLayer> files = defaultFileLayer());

    // TIDYNEST_DATA_DIR if set, else $XDG_DATA_HOME/tidynest, else $HOME/.local/share/tidynest.
    static std::string defaultFolder();

    bool getBool(const std::string& key, bool defaultValue = false) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    bool has(const std::string& key) const;
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);

    bool flush();
    // While held, flush() writes nothing and returns true: what changed stays to be written by the
    // first flush after the hold (the launch's write waits until the first frame is on screen).
    void holdFlushes(bool held) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = held;
    }
    const std::string& filePath() const { return path_; }  // folder + "/store.txt"
    // False while another live process holds the data folder: nothing is written then.
    bool savesToDisk() const { return lock_.mayWrite(); }

private:
    void load();
    void removeUnfinishedSaves();
    void set(const std::string& key, StoreValue value);
    std::string keepAside();  // renames the bad file aside; returns what happened, for the log line
    void sayHeldByAnother() const;

    std::string folder_;
    std::string path_;
    std::shared_ptr<FileLayer> files_;
    FolderLock lock_;
    mutable std::mutex mutex_;  // over values_ and dirty_, and over a flush's write
    StoreEntries values_;
    bool dirty_ = false;
    bool held_ = false;
};

}  // namespace engine
