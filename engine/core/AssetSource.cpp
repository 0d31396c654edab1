/*
 * Turns asset names into bytes in two steps: locate() maps a name to a location, and read() or
 * readAt() fetches the bytes there. One replaceable source, a file source until another is set,
 * serves these calls. readLocated() and readLocatedAt() hold a lock shared while they read, and
 * setSource() takes it alone to swap the source; readAsset() goes without it and so belongs on the
 * thread that swaps. A generation counter moves on with each swap, so that results cached by name
 * can be told stale.
 */
#include "engine/core/AssetSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "engine/core/AssetPaths.h"

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Built on first use, so a caller running during static initialisation already finds a source.
std::unique_ptr<AssetSource>& current() {
    static std::unique_ptr<AssetSource> s = std::make_unique<FileAssetSource>();
    return s;
}

std::uint64_t g_generation = 1;
// Held shared by reads on other threads, alone while the source is replaced.
std::shared_mutex g_sourceLock;

}  // namespace

std::string firstFolderHolding(const std::string& name,
                               const std::function<bool(const std::string&)>& found) {
    if (name.empty()) return {};
    for (const auto& folder : assets::searchPaths()) {
        std::string path = folder;
        // An empty folder gets no slash, which would make the path absolute: "" with "a.png" gives
        // "a.png", "art" gives "art/a.png".
        if (!path.empty() && path.back() != '/') path += '/';
        path += name;
        if (found(path)) return path;
    }
    if (name.front() == '/' && found(name)) return name;
    return {};
}

std::string FileAssetSource::locate(const std::string& name) {
    return firstFolderHolding(name, isRegularFile);
}

std::int64_t FileAssetSource::sizeOf(const std::string& location) {
    struct stat st {};
    if (::stat(location.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool FileAssetSource::read(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
                           bool* truncated) {
    // Both results are reset before anything can fail, so a failed read leaves no bytes and a
    // false flag.
    out.clear();
    if (truncated) *truncated = false;
    // Only a regular file: a FIFO or a device named like an asset must not block or run forever.
    if (!isRegularFile(location)) return false;
    std::FILE* f = std::fopen(location.c_str(), "rb");
    if (!f) return false;
    constexpr std::size_t kChunk = 64 * 1024;
    // Room for the whole file and the read that finds its end: grown a chunk at a time, a large
    // file would be held twice while its buffer moves. Still read in chunks, as the file may have
    // changed since.
    if (const std::int64_t size = sizeOf(location); size > 0)
        out.reserve(std::min(limit, static_cast<std::size_t>(size) + kChunk));
    bool ok = true;
    while (out.size() < limit) {
        // The last read asks only for what the limit leaves: a limit of 100000 gives reads of
        // 65536 and 34464 bytes.
        const std::size_t want = std::min(kChunk, limit - out.size());
        const std::size_t at = out.size();
        out.resize(at + want);
        const std::size_t got = std::fread(out.data() + at, 1, want, f);
        out.resize(at + got);
        if (got < want) {
            // A short read means either end of file or an error, and only ferror() tells them
            // apart.
            ok = !std::ferror(f);
            break;
        }
    }
    // A full buffer does not show whether more follows, so one further byte is tried: a file of
    // exactly `limit` bytes gives EOF here.
    if (ok && truncated && out.size() >= limit) *truncated = std::fgetc(f) != EOF;
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

// Reads from the start through the end of the piece, then copies its tail out. With 100 bytes
// held, offset 90 and n 20 ask for 110, get 100 and copy 10.
std::int64_t AssetSource::readAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                                 std::size_t n) {
    std::vector<unsigned char> bytes;
    // The unsigned sum wraps on overflow and then falls below offset, so such a range is refused.
    if (offset + n < offset || !read(location, bytes, static_cast<std::size_t>(offset + n))) return -1;
    if (offset >= bytes.size()) return 0;
    const std::size_t got = std::min<std::size_t>(n, bytes.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), got, out);
    return static_cast<std::int64_t>(got);
}

std::int64_t FileAssetSource::readAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                                     std::size_t n) {
    if (!isRegularFile(location)) return -1;
    std::FILE* f = std::fopen(location.c_str(), "rb");
    if (!f) return -1;
    std::int64_t got = -1;
    if (::fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0) {
        const std::size_t n0 = std::fread(out, 1, n, f);
        // Meeting the end early still counts as success, with fewer bytes or 0; a failed seek or
        // read leaves -1.
        if (n0 == n || !std::ferror(f)) got = static_cast<std::int64_t>(n0);
    }
    std::fclose(f);
    return got;
}

void MemoryAssetSource::add(const std::string& name, std::vector<unsigned char> bytes) {
    files_[name] = std::move(bytes);
}

void MemoryAssetSource::add(const std::string& name, const std::string& text) {
    files_[name] = std::vector<unsigned char>(text.begin(), text.end());
}

std::string MemoryAssetSource::locate(const std::string& name) {
    return files_.count(name) ? name : std::string();
}

std::int64_t MemoryAssetSource::sizeOf(const std::string& location) {
    const auto it = files_.find(location);
    return it == files_.end() ? -1 : static_cast<std::int64_t>(it->second.size());
}

bool MemoryAssetSource::read(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
                             bool* truncated) {
    out.clear();
    const auto it = files_.find(location);
    if (it == files_.end()) return false;
    const std::size_t n = std::min(limit, it->second.size());
    out.assign(it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(n));
    if (truncated) *truncated = n < it->second.size();
    return true;
}

std::int64_t MemoryAssetSource::readAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                                       std::size_t n) {
    const auto it = files_.find(location);
    if (it == files_.end()) return -1;
    // Tested before the subtraction below, which would wrap for an offset past the end.
    if (offset >= it->second.size()) return 0;
    const std::size_t got = std::min<std::size_t>(n, it->second.size() - static_cast<std::size_t>(offset));
    std::copy_n(it->second.begin() + static_cast<std::ptrdiff_t>(offset), got, out);
    return static_cast<std::int64_t>(got);
}

namespace assets {

AssetSource& source() { return *current(); }

void setSource(std::unique_ptr<AssetSource> next) {
    // Outlives the lock's scope, so the replaced source is destroyed after the lock is released
    // and readers do not wait for its destructor.
    std::unique_ptr<AssetSource> old;
    {
        std::unique_lock<std::shared_mutex> lock(g_sourceLock);
        old = std::exchange(current(), next ? std::move(next) : std::make_unique<FileAssetSource>());
    }
    bumpGeneration();
}

std::uint64_t generation() { return g_generation; }
void bumpGeneration() { ++g_generation; }

bool readLocated(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
                 bool* truncated) {
    std::shared_lock<std::shared_mutex> lock(g_sourceLock);
    // The source is fetched under the lock, so it cannot be destroyed before the read returns.
    return current()->read(location, out, limit, truncated);
}

std::int64_t readLocatedAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                           std::size_t n) {
    std::shared_lock<std::shared_mutex> lock(g_sourceLock);
    return current()->readAt(location, offset, out, n);
}

bool readAsset(const std::string& name, std::vector<unsigned char>& out, std::size_t limit,
               std::string* location, bool* truncated) {
    out.clear();
    const std::string where = source().locate(name);
    // Filled in before the read, so a caller can tell a missing asset (empty) from an unreadable
    // one.
    if (location) *location = where;
    if (where.empty()) return false;
    return source().read(where, out, limit, truncated);
}

}  // namespace assets
}  // namespace engine
