#include "engine/scene/PictureInfo.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "engine/core/AssetPaths.h"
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

// Reads the fixed-size start of the file into `out`; -1 when the file cannot be opened.
long readPrefix(const std::string& path, unsigned char* out, std::size_t length) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(length));
    return static_cast<long>(in.gcount());
}

// The size from the header, or a short reason why the header is not a PNG's.
struct HeaderResult {
    std::optional<Size> size;
    const char* problem = nullptr;
};

HeaderResult parseHeader(const std::string& path) {
    // Signature, an optional CgBI chunk, then IHDR: length, type, 13 data bytes, CRC.
    constexpr std::size_t kChunkFrame = 12;
    constexpr std::size_t kMax =
        kSignature.size() + (kChunkFrame + kCgbiLength) + (kChunkFrame + kIhdrLength);
    std::array<unsigned char, kMax> buf{};
    const long read = readPrefix(path, buf.data(), buf.size());
    if (read < 0) return {std::nullopt, "cannot be opened"};
    const std::size_t got = static_cast<std::size_t>(read);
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

// Keyed by resolved path: the same name can resolve elsewhere once real artwork is dropped in.
// Failed reads are kept too, so a broken file is reported once and not read on every use.
std::unordered_map<std::string, std::optional<Size>>& cache() {
    static std::unordered_map<std::string, std::optional<Size>> sizes;
    return sizes;
}

}  // namespace

std::optional<Size> pictureSize(const std::string& name) {
    const std::string path = assets::resolve(name);
    if (path.empty()) return std::nullopt;
    if (auto it = cache().find(path); it != cache().end()) return it->second;

    const HeaderResult header = parseHeader(path);
    if (header.problem)
        logError("picture \"%s\" unreadable: %s (%s)", name.c_str(), header.problem, path.c_str());
    cache().emplace(path, header.size);
    return header.size;
}

void clearPictureSizeCache() { cache().clear(); }

}  // namespace engine
