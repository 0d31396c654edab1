/*
 * Three readers share one pull contract: read() puts the next piece in the caller's buffer and
 * returns its length, and 0 means the end or a failure, told apart by problem(). Once the file or
 * inflating reader has recorded a problem, it returns 0 until a successful rewind() clears it.
 */
#include "engine/picture/ByteSource.h"

#include <algorithm>
#include <cstring>

#include "engine/core/AssetSource.h"
#include "engine/picture/PictureLimits.h"

namespace engine::picture {

std::size_t MemoryBytes::read(std::uint8_t* out, std::size_t n) {
    const std::size_t got = std::min(n, size_ - at_);
    if (got > 0) std::memcpy(out, bytes_ + at_, got);
    at_ += got;
    return got;
}

std::size_t AssetBytes::read(std::uint8_t* out, std::size_t n) {
    if (!problem_.empty() || n == 0) return 0;
    const std::int64_t got = assets::readLocatedAt(location_, at_, out, n);
    if (got < 0) {
        problem_ = "it cannot be read";
        return 0;
    }
    at_ += static_cast<std::uint64_t>(got);
    // Exactly limit_ bytes still pass. The piece that crosses the limit counts as 0 bytes,
    // although `out` has already been written.
    if (at_ > limit_) {
        problem_ = "its file is larger than " + std::to_string(limit_ / kMiB) + " MiB";
        return 0;
    }
    return static_cast<std::size_t>(got);
}

// For example 0x78 0x9c passes as zlib: low nibble 8, high nibble 7, and 0x789c = 30876 = 31 *
// 996.
bool looksWrapped(const std::uint8_t* d, std::size_t n) {
    if (n < 2) return false;
    if (d[0] == 0x1f && d[1] == 0x8b) return true;  // gzip
    // zlib: deflate method, window at most 32 KiB, header checksum.
    return (d[0] & 0x0f) == 8 && (d[0] >> 4) <= 7 && ((d[0] << 8) | d[1]) % 31 == 0;
}

InflatedBytes::InflatedBytes(const std::uint8_t* bytes, std::size_t size, std::uint64_t limit)
    : bytes_(bytes), size_(size), limit_(limit) {
    zs_.next_in = const_cast<Bytef*>(bytes);
    zs_.avail_in = static_cast<uInt>(size);
    // +32: a gzip or a zlib header, told from the bytes.
    started_ = inflateInit2(&zs_, MAX_WBITS + 32) == Z_OK;
    if (!started_) problem_ = "the decompressor could not start";
}

bool InflatedBytes::rewind() {
    if (!started_ || inflateReset(&zs_) != Z_OK) return false;
    // inflateReset() leaves the input pointer and count where reading stopped, so both are set
    // back by hand.
    zs_.next_in = const_cast<Bytef*>(bytes_);
    zs_.avail_in = static_cast<uInt>(size_);
    ended_ = false;
    produced_ = 0;
    problem_.clear();
    return true;
}

InflatedBytes::~InflatedBytes() {
    if (started_) inflateEnd(&zs_);
}

std::size_t InflatedBytes::read(std::uint8_t* out, std::size_t n) {
    if (!started_ || ended_ || !problem_.empty() || n == 0) return 0;
    zs_.next_out = out;
    // avail_out is narrower than size_t on 64-bit machines; the cap keeps a huge `n` from being
    // truncated, at the price of a short read.
    zs_.avail_out = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
    while (zs_.avail_out > 0) {
        const int status = inflate(&zs_, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            ended_ = true;
            break;
        }
        // All input was handed over at the start, so running out of it means truncation. Bytes
        // inflated before that are still returned by this call; the next one returns 0.
        if (status == Z_BUF_ERROR && zs_.avail_in == 0) {
            problem_ = "its compressed data is cut short";
            break;
        }
        if (status != Z_OK) {
            problem_ =
                std::string("its compressed data is broken (") + (zs_.msg ? zs_.msg : "unknown error") + ")";
            break;
        }
    }
    const std::size_t got = static_cast<std::size_t>(zs_.next_out - out);
    produced_ += got;
    if (produced_ > limit_) {
        problem_ = "it inflates to more than " + std::to_string(limit_ / kMiB) + " MiB";
        return 0;
    }
    return got;
}

}  // namespace engine::picture
