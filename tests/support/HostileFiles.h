#pragma once
// Files made on the spot for the tests of what a decode may cost: PNGs whose header claims a
// huge size with little or no data behind it, or whose data inflates far past it; a valid PNG of
// any size built straight as its compressed bytes (a 16384 x 16384 one is about a MiB and takes
// no time to make); TIFF files of any tags, repeated or absurd; gzip and base64 as a particle
// file embeds a texture; and WAV files of any sample rate.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace hostile {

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

// Bits written least significant first, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    void put(std::uint32_t value, int width) {
        bits_ |= std::uint64_t{value} << count_;
        count_ += width;
        while (count_ >= 8) {
            out_.push_back(static_cast<unsigned char>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // A Huffman code: most significant bit first.
    void code(std::uint32_t c, int width) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < width; ++i) reversed |= ((c >> i) & 1u) << (width - 1 - i);
        put(reversed, width);
    }
    // `n` zero bits, quickly.
    void zeros(std::uint64_t n) {
        while (count_ != 0 && n > 0) put(0, 1), --n;
        out_.insert(out_.end(), static_cast<std::size_t>(n / 8), 0);
        for (n %= 8; n > 0; --n) put(0, 1);
    }
    void flush() {
        if (count_ > 0) put(0, 8 - count_);
    }

private:
    Bytes& out_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
};

// A zlib stream of `n` zero bytes, written by hand as densely as deflate allows: one dynamic
// Huffman block whose only codes are a literal zero (2 bits), the end (2 bits) and a copy of 258
// bytes from one back (1 bit, and 1 for its distance), so each 258 bytes cost two bits: a GiB of
// zeros is about a MiB of stream, made in no time.
inline Bytes zlibZeros(std::uint64_t n) {
    Bytes out = {0x78, 0x01};
    BitWriter w(out);
    w.put(1, 1);   // the last block
    w.put(2, 2);   // dynamic Huffman
    w.put(29, 5);  // 286 literal and length codes
    w.put(0, 5);   // 1 distance code
    w.put(14, 4);  // 18 code length codes, in deflate's order: 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    for (int length : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2})
        w.put(static_cast<std::uint32_t>(length), 3);
    // Code length codes: 18 is "0", 1 is "10", 2 is "11".
    const auto zerosRun = [&w](int run) {  // 11 to 138 zeros
        w.code(0, 1);
        w.put(static_cast<std::uint32_t>(run - 11), 7);
    };
    w.code(3, 2);  // literal 0: length 2
    zerosRun(138);
    zerosRun(117);  // literals 1 to 255: none
    w.code(3, 2);   // 256, the end: length 2
    zerosRun(28);   // 257 to 284: none
    w.code(2, 2);   // 285, a copy of 258: length 1
    w.code(2, 2);   // distance 1: length 1
    // The codes: 285 is "0", literal 0 "10", the end "11"; distance 1 is "0".
    std::uint64_t left = n;
    if (left > 0) {
        w.code(2, 2);
        --left;
    }
    w.zeros(2 * (left / 258));
    for (left %= 258; left > 0; --left) w.code(2, 2);
    w.code(3, 2);
    w.flush();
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

// A w x h PNG whose image data inflates to `inflated` bytes of zeros, far past the rows its header
// declares when `inflated` is large: the file is about inflated / 1000 bytes.
inline Bytes inflatingPng(std::uint32_t w, std::uint32_t h, std::uint64_t inflated) {
    Bytes png = pngHead(w, h);
    putChunk(png, "IDAT", zlibZeros(inflated));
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

// A classic little-endian TIFF of the directory entries given, in the order given (so tags may
// repeat or be out of order), followed by `pixels`. An entry of tag 273 (StripOffsets) points
// at the pixels whatever value it is given.
struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;  // 3 SHORT, 4 LONG
    std::vector<std::uint32_t> values;
};

inline Bytes tiffFile(const std::vector<TiffEntry>& entries, const Bytes& pixels) {
    Bytes t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&t](std::uint32_t v) {
        t.insert(t.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
    };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
    const std::size_t directoryEnd = 8 + 2 + 12 * entries.size() + 4;
    std::size_t extra = directoryEnd;  // where values that do not fit in four bytes go
    for (const TiffEntry& e : entries) {
        const std::size_t size = (e.type == 3 ? 2 : 4) * e.values.size();
        if (size > 4) extra += size;
    }
    const std::uint32_t pixelsAt = static_cast<std::uint32_t>(extra);
    Bytes outOfLine;
    u16(static_cast<std::uint32_t>(entries.size()));
    for (const TiffEntry& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(static_cast<std::uint32_t>(e.values.size()));
        std::vector<std::uint32_t> values = e.values;
        if (e.tag == 273) values.assign(values.size(), pixelsAt);
        const std::size_t width = e.type == 3 ? 2 : 4;
        Bytes packed;
        for (std::uint32_t v : values)
            for (std::size_t i = 0; i < width; ++i)
                packed.push_back(static_cast<unsigned char>(v >> (8 * i)));
        if (packed.size() <= 4) {
            packed.resize(4, 0);
            t.insert(t.end(), packed.begin(), packed.end());
        } else {
            u32(static_cast<std::uint32_t>(directoryEnd + outOfLine.size()));
            outOfLine.insert(outOfLine.end(), packed.begin(), packed.end());
        }
    }
    u32(0);  // no next directory
    t.insert(t.end(), outOfLine.begin(), outOfLine.end());
    t.insert(t.end(), pixels.begin(), pixels.end());
    return t;
}

// The directory of an uncompressed, single-strip w x h TIFF of `samples` 8-bit samples a pixel
// (grey, grey and alpha, RGB, RGB and alpha), its size tags first.
inline std::vector<TiffEntry> tiffDirectory(std::uint32_t w, std::uint32_t h, std::uint32_t samples) {
    std::vector<TiffEntry> e = {
        {256, 4, {w}},
        {257, 4, {h}},
        {258, 3, std::vector<std::uint32_t>(samples, 8)},
        {259, 3, {1}},                       // no compression
        {262, 3, {samples >= 3 ? 2u : 1u}},  // RGB, or grey with black at 0
        {273, 4, {0}},
        {277, 3, {samples}},
        {278, 4, {h}},
        {279, 4, {w * h * samples}},
        {284, 3, {1}},  // samples interleaved
    };
    if (samples == 2 || samples == 4) e.push_back({338, 3, {1}});  // associated alpha
    return e;
}

// A w x h TIFF of one colour (samples 1 to 4: grey, grey and alpha, RGB, RGBA).
inline Bytes solidTiff(std::uint32_t w, std::uint32_t h, std::uint32_t samples,
                       std::vector<unsigned char> sample) {
    Bytes pixels;
    for (std::uint32_t i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), sample.begin(), sample.begin() + samples);
    return tiffFile(tiffDirectory(w, h, samples), pixels);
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

}  // namespace hostile
