// libFuzzer target: the store file loader. The fuzz bytes are the file on disk (held in memory
// by a file layer of our own). Whatever they are, the store must load without harm; a file it
// accepts must save and load back to the same values, and one it refuses must be kept aside
// with one log line and leave the store empty.
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFormat.h"

namespace {

// Aborting makes libFuzzer keep the current input as a crash, so a failed check can be replayed.
// Because it never returns, callers can use it as a plain statement and rely on the condition from
// there on.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "store invariant broken: %s\n", what);
    std::abort();
}

// Files in a map: every operation succeeds, a rename moves the bytes.
class MemoryFiles : public engine::FileLayer {
public:
    // Full path to contents. It is public so that the target can plant the store file beforehand
    // and look at what is left afterwards.
    std::map<std::string, std::string> files;

    // A file of exactly maxBytes is still read. On either failure `contents` is left as the caller
    // passed it.
    engine::FileResult readFile(const std::string& path, std::string& contents,
                                std::size_t maxBytes) override {
        const auto it = files.find(path);
        if (it == files.end()) return engine::FileResult::failure(ENOENT);
        if (it->second.size() > maxBytes) return engine::FileResult::failure(EFBIG, "too large");
        contents = it->second;
        return engine::FileResult::success();
    }
    // The counter gives both the handle and the name: the first open for /data/store.txt yields
    // handle 1 and /data/store.txt.tmp-1. It never goes back, so two temporaries of one object
    // cannot share a name.
    engine::FileResult openTemp(const std::string& target, std::string& tempPath, Handle& handle) override {
        tempPath = target + ".tmp-" + std::to_string(++opened_);
        files[tempPath].clear();
        open_[opened_] = tempPath;
        handle = opened_;
        return engine::FileResult::success();
    }
    // Successive writes to a handle add up in order. A handle that is not open makes at() throw
    // std::out_of_range.
    engine::FileResult write(Handle handle, const char* data, std::size_t size) override {
        files[open_.at(handle)].append(data, size);
        return engine::FileResult::success();
    }
    engine::FileResult syncFile(Handle) override { return engine::FileResult::success(); }
    // Only the handle is forgotten; the bytes stay under the temporary path until a rename or
    // remove.
    engine::FileResult close(Handle handle) override {
        open_.erase(handle);
        return engine::FileResult::success();
    }
    // The bytes are moved out before the erase destroys their entry, and stored only after it, so
    // an existing target is replaced and renaming a path to itself loses nothing.
    engine::FileResult rename(const std::string& from, const std::string& to) override {
        const auto it = files.find(from);
        if (it == files.end()) return engine::FileResult::failure(ENOENT);
        std::string bytes = std::move(it->second);
        files.erase(it);
        files[to] = std::move(bytes);
        return engine::FileResult::success();
    }
    engine::FileResult syncFolder(const std::string&) override { return engine::FileResult::success(); }
    engine::FileResult createFolders(const std::string&) override { return engine::FileResult::success(); }
    engine::FileResult remove(const std::string& path) override {
        return files.erase(path) ? engine::FileResult::success() : engine::FileResult::failure(ENOENT);
    }
    // The slash in the prefix keeps /database/x out of a listing of /data. A deeper path comes
    // back with its remaining slashes: /data/a/b gives a/b.
    engine::FileResult listFolder(const std::string& folder, std::vector<std::string>& names) override {
        names.clear();
        for (const auto& [path, bytes] : files)
            if (path.rfind(folder + "/", 0) == 0) names.push_back(path.substr(folder.size() + 1));
        return engine::FileResult::success();
    }
    bool exists(const std::string& path) override { return files.count(path) != 0; }

private:
    int opened_ = 0;
    std::map<int, std::string> open_;
};

// Floats are compared by their bits because a NaN is unequal to itself and 0.0 equals -0.0, so ==
// would report false losses and miss a changed sign.
bool sameBits(const engine::StoreValue& a, const engine::StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const bool* flag = std::get_if<bool>(&a)) return *flag == std::get<bool>(b);
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(b));
}

// Entries are paired by position, so both sides must iterate in the same order. The size check
// comes first because the loop tests only `i` against its end.
bool sameEntries(const engine::StoreEntries& a, const engine::StoreEntries& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !sameBits(i->second, j->second)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::logsink::setEcho(false);
    return 0;
}

// The direct decode serves as the reference: its verdict and entries decide what the store built
// over the same bytes has to do. The store is then changed, flushed and read again by a second
// one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = "/data";
    const std::string file = folder + "/store.txt";

    // The format on its own: what decodes encodes back to something that decodes the same.
    engine::StoreEntries decoded;
    std::string reason;
    const bool accepted = engine::decodeStore(bytes, decoded, reason);
    if (accepted) {
        // The second decode goes into a fresh container, so nothing from the first can hide a lost
        // entry. Entries are compared, not text, so the encoder may write a file differently from
        // how it was read.
        engine::StoreEntries again;
        if (!engine::decodeStore(engine::encodeStore(decoded), again, reason) || !sameEntries(decoded, again))
            broken("an accepted file does not survive encode and decode");
    } else if (!decoded.empty()) {
        broken("a refused file left entries behind");
    }

    // The store over that file; one larger than a store file may be is refused unread.
    const bool fits = bytes.size() <= engine::KeyValueStore::kMaxFileBytes;
    // Shared by both stores and this function, which is how the second store sees what the first
    // one saved.
    auto files = std::make_shared<MemoryFiles>();
    files->files[file] = bytes;
    // Cleared just before the store is constructed, so that the count taken right after covers
    // that load alone.
    engine::logsink::clear();
    engine::KeyValueStore store(folder, files);
    const std::size_t lines = engine::logsink::size();
    // Bytes that decode but exceed the size limit belong in the other branch, since the store must
    // refuse them too.
    if (accepted && fits) {
        if (lines != 0) broken("an accepted file was logged as bad");
        for (const auto& [key, value] : decoded) {
            // The fallback is the opposite of the expected flag: for a stored true it is false, so
            // a missing key cannot pass as a correct read.
            const bool same = std::holds_alternative<bool>(value)
                                  ? store.getBool(key, !std::get<bool>(value)) == std::get<bool>(value)
                                  : std::bit_cast<std::uint32_t>(store.getFloat(key)) ==
                                        std::bit_cast<std::uint32_t>(std::get<float>(value));
            if (!same) broken("the store reads back another value than the file holds");
        }
    } else {
        if (lines != 1) broken("a refused file did not get exactly one log line");
        // The number is 1 because the map held nothing but the store file when loading began.
        if (files->files.count(file) || !files->files.count(file + ".corrupt-1"))
            broken("a refused file was not kept aside");
        if (files->files.at(file + ".corrupt-1") != bytes)
            broken("the kept-aside file differs from the bad one");
    }

    // The game carries on: a change saves, and a fresh store reads everything back.
    store.setBool("fuzzMark", true);
    // The state the store should now hold: the decoded entries, or none after a refusal, plus the
    // mark, which replaces any fuzzMark the file already had.
    engine::StoreEntries marked = accepted && fits ? decoded : engine::StoreEntries{};
    marked["fuzzMark"] = true;
    // The added mark can push a file near the limit over it. The flush must then fail, and there
    // is nothing to reload.
    if (engine::encodeStore(marked).size() > engine::KeyValueStore::kMaxFileBytes) {
        if (store.flush()) broken("a state too large to read back was saved");
        return 0;
    }
    if (!store.flush()) broken("a flush over memory failed");
    engine::KeyValueStore reloaded(folder, files);
    if (!reloaded.getBool("fuzzMark")) broken("a saved value did not load back");
    // Only presence is checked here. fuzzMark is left out because its value was tested just above.
    if (accepted && fits)
        for (const auto& [key, value] : decoded)
            if (key != "fuzzMark" && !reloaded.has(key)) broken("a saved file lost an entry");
    return 0;
}
