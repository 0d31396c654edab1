#include "engine/scene/PictureInfo.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/AssetSource.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kIhdrLength = 13;
constexpr std::uint32_t kMaxDimension = 0x7fffffffu;  // the format's own limit
// Pictures crushed by Apple's tools carry a 4-byte "CgBI" chunk before IHDR; the header is intact.
constexpr std::uint32_t kCgbiLength = 4;

std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The size from the header, or a short reason why the header is not a PNG's.
struct HeaderResult {
    std::optional<Size> size;
    const char* problem = nullptr;
};

HeaderResult parseHeader(const std::string& location) {
    // Signature, an optional CgBI chunk, then IHDR: length, type, 13 data bytes, CRC.
    constexpr std::size_t kChunkFrame = 12;
    constexpr std::size_t kMax =
        kSignature.size() + (kChunkFrame + kCgbiLength) + (kChunkFrame + kIhdrLength);
    std::vector<unsigned char> buf;
    if (!assets::source().read(location, buf, kMax)) return {std::nullopt, "cannot be opened"};
    const std::size_t got = buf.size();
    if (got < kSignature.size() || std::memcmp(buf.data(), kSignature.data(), kSignature.size()) != 0)
        return {std::nullopt, "not a PNG file"};

    std::size_t at = kSignature.size();
    if (got >= at + 8 && bigEndian(&buf[at]) == kCgbiLength && std::memcmp(&buf[at + 4], "CgBI", 4) == 0)
        at += kChunkFrame + kCgbiLength;
    if (got < at + kChunkFrame + kIhdrLength) return {std::nullopt, "truncated PNG header"};
    if (bigEndian(&buf[at]) != kIhdrLength || std::memcmp(&buf[at + 4], "IHDR", 4) != 0)
        return {std::nullopt, "PNG header does not start with IHDR"};

    const unsigned char* type = &buf[at + 4];
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, 4 + kIhdrLength);
    if (crc != bigEndian(type + 4 + kIhdrLength)) return {std::nullopt, "PNG header checksum mismatch"};

    const std::uint32_t width = bigEndian(type + 4);
    const std::uint32_t height = bigEndian(type + 8);
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension)
        return {std::nullopt, "PNG header has an impossible size"};
    return {Size(static_cast<float>(width), static_cast<float>(height)), nullptr};
}

// Indexed by picture name id. An entry read under an older generation of the asset source is
// stale: the same name may now reach another file. Broken files are kept too, so one is
// reported once and not read on every use; a missing name is not, so a picture that turns up
// later is found.
struct Entry {
    std::uint64_t generation = 0;  // 0: never looked up
    PictureLookup lookup;
};

std::vector<Entry>& cache() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

PictureLookup lookUpPicture(PictureName name) {
    if (name.empty()) return {std::nullopt, true};
    auto& entries = cache();
    if (name.id() >= entries.size()) entries.resize(PictureName::count());
    Entry& entry = entries[name.id()];
    const std::uint64_t now = assets::generation();
    if (entry.generation == now) return entry.lookup;

    PictureLookup found;
    const std::string location = assets::source().locate(name.str());
    if (location.empty()) {
        found.missing = true;
    } else {
        const HeaderResult header = parseHeader(location);
        if (header.problem)
            logError("picture \"%s\" unreadable: %s (%s)", name.c_str(), header.problem, location.c_str());
        found.size = header.size;
    }
    if (found.missing) return found;
    // The lookup may have interned names and grown the table: index again.
    Entry& kept = cache()[name.id()];
    kept.generation = now;
    kept.lookup = found;
    return found;
}

std::optional<Size> pictureSize(PictureName name) { return lookUpPicture(name).size; }
std::optional<Size> pictureSize(const std::string& name) { return lookUpPicture(PictureName(name)).size; }

void clearPictureSizeCache() { cache().clear(); }

}  // namespace engine
