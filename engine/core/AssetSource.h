#pragma once
// The one way packaged assets (pictures and their sizes, particle files, sounds, music) are
// read. A source finds a name in its own way and hands back the bytes; the engine holds one
// current source, by default the plain file system over the search folders of AssetPaths.h
// (the real artwork folder first, then the generated placeholders, then assets/). The desktop
// and Android loop installs an SDL_RWops source (engine/platform/SdlAssetSource.h), which on
// Android reads the APK's assets folder; tests install an in-memory one.
//
// Main thread only, like the scene graph that asks for assets, except assets::readLocated() and
// readLocatedAt(): the bytes at a location already found may be read on any thread (pictures
// decoded ahead).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetSource {
public:
    virtual ~AssetSource() = default;

    // Where `name` is found: a key naming one file (a full path, or the source's own key), the
    // same for every name that reaches that file; "" when no folder holds it.
    virtual std::string locate(const std::string& name) = 0;

    // Size in bytes of the asset at `location`, or -1 when it cannot be told.
    virtual std::int64_t sizeOf(const std::string& location) = 0;

    // Reads at most `limit` bytes of the asset at `location` (a result of locate) into `out`.
    // False when it cannot be read (then `out` is empty); `truncated` tells whether more bytes
    // were there than `limit`.
    virtual bool read(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
                      bool* truncated = nullptr) = 0;

    // Reads up to `n` bytes of the asset at `location` from byte `offset` on into `out`: how many
    // (0 at the end), or -1 when it cannot be read. A large asset (a picture) is read so a piece
    // at a time, never held whole. Sources that can seek say so; this one reads from the start.
    virtual std::int64_t readAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                                std::size_t n);
};

// The lookup order that sources over folders share: `name` in each search folder of AssetPaths.h
// in turn, then `name` itself when it is an absolute path; the first where `found` holds, or "".
std::string firstFolderHolding(const std::string& name, const std::function<bool(const std::string&)>& found);

// The search folders of AssetPaths.h on the local file system. A name that is an absolute path
// of an existing file is used as it is.
class FileAssetSource : public AssetSource {
public:
    std::string locate(const std::string& name) override;
    std::int64_t sizeOf(const std::string& location) override;
    bool read(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
              bool* truncated = nullptr) override;
    std::int64_t readAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                        std::size_t n) override;
};

// Assets held in memory by name, for tests (and anything that packs its assets into the program).
class MemoryAssetSource : public AssetSource {
public:
    void add(const std::string& name, std::vector<unsigned char> bytes);
    void add(const std::string& name, const std::string& text);
    std::size_t size() const { return files_.size(); }

    std::string locate(const std::string& name) override;
    std::int64_t sizeOf(const std::string& location) override;
    bool read(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
              bool* truncated = nullptr) override;
    std::int64_t readAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                        std::size_t n) override;

private:
    std::map<std::string, std::vector<unsigned char>> files_;
};

namespace assets {

inline constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// The current source (a FileAssetSource until another is set).
AssetSource& source();
// Makes `next` the current source (null: back to the file system). Caches of what was read are
// dropped, as the same name may now mean other bytes.
void setSource(std::unique_ptr<AssetSource> next);

// Bumped whenever a lookup may give another answer (another source, other search folders), so
// the caches keyed by name know to start again.
std::uint64_t generation();
void bumpGeneration();

// Reads the asset at `location` (a result of locate) through the current source; safe on any
// thread: setSource() waits for a read under way. A source's read() touches nothing that its
// locate() or the search folders change, so only replacing the source needs the lock.
bool readLocated(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
                 bool* truncated = nullptr);
// The same for a piece of it (AssetSource::readAt).
std::int64_t readLocatedAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                           std::size_t n);

// Looks `name` up and reads it through the current source. "" / false when missing or unreadable.
bool readAsset(const std::string& name, std::vector<unsigned char>& out, std::size_t limit = kNoLimit,
               std::string* location = nullptr, bool* truncated = nullptr);

}  // namespace assets
}  // namespace engine
