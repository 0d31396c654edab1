#pragma once
// Files made on the spot for the tests of what a decode may cost: PNGs whose header claims a
// huge size with little or no data behind it, a valid PNG of any size built straight as its
// compressed bytes (a 16384 x 16384 one is 6.8 MB and takes no time to make), gzip and base64 as
// a particle file embeds a texture, and WAV files of any sample rate.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace desktop_test {

using Bytes = std::vector<unsigned char>;

inline void putBe32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
}

// A PNG chunk: length, type, data, CRC.
inline void putChunk(Bytes& png, const char* type, const Bytes& data) {
    putBe32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBe32(png, static_cast<std::uint32_t>(
                     crc32(crc32(0L, Z_NULL, 0), &png[typeAt], static_cast<uInt>(png.size() - typeAt))));
}

// The signature and an RGBA IHDR of w x h.
inline Bytes pngHead(std::uint32_t w, std::uint32_t h) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    putBe32(ihdr, w);
    putBe32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, not interlaced
    putChunk(png, "IHDR", ihdr);
    return png;
}

// A zlib stream of `n` zero bytes, written by hand: one fixed-Huffman block of a literal zero and
// then copies of 258 bytes from one back, 13 bits each.
inline Bytes zlibZeros(std::uint64_t n) {
    Bytes out = {0x78, 0x01};
    std::uint64_t bits = 0;
    int count = 0;
    auto put = [&](std::uint32_t value, int width) {  // LSB first
        bits |= std::uint64_t{value} << count;
        count += width;
        while (count >= 8) {
            out.push_back(static_cast<unsigned char>(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    // Huffman codes go most significant bit first.
    auto code = [&](std::uint32_t c, int width) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < width; ++i) reversed |= ((c >> i) & 1u) << (width - 1 - i);
        put(reversed, width);
    };
    put(1, 1);  // the last block
    put(1, 2);  // fixed Huffman
    std::uint64_t left = n;
    if (left > 0) {
        code(0x30, 8);  // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        code(0xc5, 8);  // length 258 (code 285)
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left) code(0x30, 8);
    code(0, 7);  // end of block
    if (count > 0) put(0, 8 - count);
    // Adler-32 of zeros: the sum stays 1, the sum of sums grows by one a byte.
    putBe32(out, static_cast<std::uint32_t>((n % 65521) << 16 | 1));
    return out;
}

// A valid w x h PNG, every pixel transparent black.
inline Bytes zeroPng(std::uint32_t w, std::uint32_t h) {
    Bytes png = pngHead(w, h);
    putChunk(png, "IDAT", zlibZeros(std::uint64_t{h} * (1 + 4 * std::uint64_t{w})));
    putChunk(png, "IEND", {});
    return png;
}

// Only the header of a w x h PNG: its data ends right after IHDR.
inline Bytes headerOnlyPng(std::uint32_t w, std::uint32_t h) { return pngHead(w, h); }

// The header, a few bytes of compressed pixels and IEND: complete as a file, but its pixels stop
// after the first rows.
inline Bytes shortDataPng(std::uint32_t w, std::uint32_t h) {
    Bytes png = pngHead(w, h);
    putChunk(png, "IDAT", zlibZeros(4 * std::uint64_t{w} + 1));
    putChunk(png, "IEND", {});
    return png;
}

inline Bytes svg(int w, int h) {
    const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                             "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
                             "\" height=\"" + std::to_string(h) + "\" fill=\"red\"/></svg>\n";
    return Bytes(text.begin(), text.end());
}

inline Bytes gzip(const Bytes& in) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<unsigned char*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

inline std::string base64(const Bytes& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        const unsigned v =
            in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        out += k[v >> 18 & 63];
        out += k[v >> 12 & 63];
        out += i + 1 < in.size() ? k[v >> 6 & 63] : '=';
        out += i + 2 < in.size() ? k[v & 63] : '=';
    }
    return out;
}

// A 16-bit mono WAV of `samples` samples of silence at `rate` Hz.
inline Bytes wav(std::uint32_t rate, std::uint32_t samples) {
    Bytes b;
    auto u32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&b](std::uint32_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    const std::uint32_t data = samples * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(rate);      // frames a second
    u32(rate * 2);  // bytes a second
    u16(2);         // bytes a frame
    u16(16);        // bits a sample
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    b.resize(b.size() + data, 0);
    return b;
}

inline void writeBytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

}  // namespace desktop_test
