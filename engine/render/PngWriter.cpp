/*
 * Builds the whole PNG in memory and only then opens the file, so bad input or failed compression
 * leaves an existing file untouched. Rows are first brought to RGBA order, each behind its filter
 * byte, then compressed as one stream and wrapped in checksummed chunks.
 */
#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Highest byte first, whatever the machine's own order: 258 becomes 0, 0, 1, 2.
void putBigEndian(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data. An empty chunk may
// pass null data, and its checksum then covers just the four type bytes.
void putChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, std::size_t n) {
    putBigEndian(out, static_cast<std::uint32_t>(n));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (n > 0) out.insert(out.end(), data, data + n);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + n));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool writePng(const std::string& path, const std::uint8_t* pixels, int width, int height, int pitch,
              PixelLayout layout, std::string& problem) {
    if (!pixels || width <= 0 || height <= 0) {
        problem = "no pixels";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // One extra byte per row holds the filter type: a 2 x 3 picture takes (8 + 1) * 3 = 27 bytes.
    std::vector<unsigned char> raw((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        unsigned char* row = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
        const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        row[0] = 0;  // filter: none
        if (layout == PixelLayout::Rgba8) {
            std::memcpy(row + 1, from, rowBytes);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::uint32_t v;
            // Copied as a whole word so that the shifts work in either byte order and `from` needs
            // no alignment: 0x00112233 gives 0x11, 0x22, 0x33, and alpha is set to 255.
            std::memcpy(&v, from + 4 * x, 4);
            unsigned char* to = row + 1 + 4 * x;
            to[0] = static_cast<unsigned char>(v >> 16);
            to[1] = static_cast<unsigned char>(v >> 8);
            to[2] = static_cast<unsigned char>(v);
            to[3] = 255;
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    // Sized for the worst case; compress2 then lowers packedSize to the bytes really used, so the
    // IDAT chunk takes packedSize and not packed.size().
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) !=
        Z_OK) {
        problem = "compression failed";
        return false;
    }

    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> png(kSignature, kSignature + 8);
    std::vector<unsigned char> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", packed.data(), packedSize);
    putChunk(png, "IEND", nullptr, 0);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        problem = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Saved before fclose can overwrite errno. The close is checked too, because buffered bytes
    // may reach the disk only then, and a full disk can show up there.
    const int writeError = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        problem = std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}

}  // namespace engine
