#include "engine/platform/SdlAssetSource.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <algorithm>

#include "engine/core/AssetPaths.h"

namespace engine::platform {
namespace {

struct Closer {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using File = std::unique_ptr<SDL_RWops, Closer>;

// Inside the APK (a relative name on Android) there are only regular files. On a file system,
// only a regular file is opened: opening a FIFO would block the game, a device never ends.
bool mayOpen(const std::string& location) {
#if defined(__ANDROID__)
    if (!location.empty() && location.front() != '/') return true;
#endif
    struct stat st {};
    return ::stat(location.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

File open(const std::string& location) {
    if (!mayOpen(location)) return nullptr;
    File f(SDL_RWFromFile(location.c_str(), "rb"));
    if (!f) SDL_ClearError();  // a folder without the name is no error
    return f;
}

// A folder holds a name when a regular file of that name is there, readable or not, as for the file
// system's source: an artwork file that cannot be opened is found and then reported when read,
// rather than the next folder's copy standing in for it without a word. Inside the APK a name
// is there when it opens.
bool holds(const std::string& location) {
#if defined(__ANDROID__)
    if (!location.empty() && location.front() != '/') return open(location) != nullptr;
#endif
    struct stat st {};
    return ::stat(location.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string SdlAssetSource::locate(const std::string& name) { return firstFolderHolding(name, holds); }

std::int64_t SdlAssetSource::sizeOf(const std::string& location) {
    File f = open(location);
    return f ? SDL_RWsize(f.get()) : -1;
}

bool SdlAssetSource::read(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
                          bool* truncated) {
    out.clear();
    if (truncated) *truncated = false;
    File f = open(location);
    if (!f) return false;
    const Sint64 size = SDL_RWsize(f.get());
    const std::size_t want =
        size >= 0 ? std::min(limit, static_cast<std::size_t>(size)) : std::min<std::size_t>(limit, 1u << 20);
    out.resize(want);
    std::size_t got = 0;
    while (got < want) {
        const std::size_t n = SDL_RWread(f.get(), out.data() + got, 1, want - got);
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    if (truncated) *truncated = size >= 0 && static_cast<std::size_t>(size) > got;
    return got == want;
}

std::int64_t SdlAssetSource::readAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                                    std::size_t n) {
    File f = open(location);
    if (!f || SDL_RWseek(f.get(), static_cast<Sint64>(offset), RW_SEEK_SET) < 0) return -1;
    std::size_t got = 0;
    while (got < n) {
        const std::size_t read = SDL_RWread(f.get(), out + got, 1, n - got);
        if (read == 0) break;
        got += read;
    }
    return static_cast<std::int64_t>(got);
}

void useSdlAssets() { assets::setSource(std::make_unique<SdlAssetSource>()); }

}  // namespace engine::platform
