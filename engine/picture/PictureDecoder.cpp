/*
 * Tells a picture's format from its first bytes and passes it to the PNG or TIFF decoder, or
 * returns a refusal in words. Input from a ByteSource is peeked at and rewound first, so the
 * decoder still starts at byte 0. Embedded data is also tested for a wrapping, and when it has one
 * the format is judged from the inflated bytes. unwrapEmbedded() shares that inflating step but
 * checks no format and decodes nothing.
 */
#include "engine/picture/PictureDecoder.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/picture/ByteSource.h"
#include "engine/picture/PngFormat.h"
#include "engine/picture/TiffFormat.h"

namespace engine::picture {
namespace {

constexpr const char* kNotPngOrTiff = "it is not a PNG or TIFF picture";

// Reads what `source` yields, at most kMaxFileBytes.
bool readAll(ByteSource& source, std::vector<std::uint8_t>& out, std::string& problem) {
    out.clear();
    std::array<std::uint8_t, 64 * 1024> piece;
    for (;;) {
        const std::size_t n = source.read(piece.data(), piece.size());
        if (n == 0) break;
        // Tested before the append, so out never exceeds the limit: 272 full pieces of 64 KiB make
        // exactly 17 MiB and pass, and one byte more fails.
        if (out.size() + n > kMaxFileBytes) {
            problem = "it inflates to more than " + std::to_string(kMaxFileBytes / kMiB) + " MiB";
            return false;
        }
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // A read of 0 bytes ends the loop both at the end of the data and on a failure; only problem()
    // tells them apart.
    problem = source.problem();
    return problem.empty();
}

Decoded refused(std::string why) {
    Decoded d;
    d.refusal = std::move(why);
    return d;
}

// The first bytes of `source`, to tell its format by, and the source rewound; `problem` says
// why there were fewer, if the source could not give them.
std::size_t peek(ByteSource& source, std::uint8_t* first, std::size_t n, std::string& problem) {
    std::size_t got = 0;
    // A read may give fewer bytes than asked for, so it is repeated until n bytes are there or the
    // source yields none.
    while (got < n) {
        const std::size_t more = source.read(first + got, n - got);
        if (more == 0) break;
        got += more;
    }
    // Taken before the rewind so that a read failure is reported in preference to a failed rewind.
    problem = source.problem();
    if (!source.rewind() && problem.empty()) problem = "it cannot be read again";
    return got;
}

}  // namespace

Decoded decodeFile(ByteSource& source, const Limits& limits, PixelFormat format) {
    std::array<std::uint8_t, 8> first{};
    std::string problem;
    const std::size_t got = peek(source, first.data(), first.size(), problem);
    if (!problem.empty()) return refused(problem);
    // A source shorter than the 8-byte signature ends up here too, since isPng() needs all 8
    // bytes.
    if (!isPng(first.data(), got)) return refused("it is not a PNG file");
    return decodePng(source, limits, format);
}

Decoded decodeFile(const std::uint8_t* bytes, std::size_t size, const Limits& limits, PixelFormat format) {
    if (size > kMaxFileBytes)
        return refused("its file is larger than " + std::to_string(kMaxFileBytes / kMiB) + " MiB");
    MemoryBytes source(bytes, size);
    return decodeFile(source, limits, format);
}

Decoded decodeEmbedded(const std::uint8_t* bytes, std::size_t size, const Limits& limits,
                       PixelFormat format) {
    if (!looksWrapped(bytes, size)) {
        if (isPng(bytes, size)) return decodeFile(bytes, size, limits, format);
        if (isTiff(bytes, size)) {
            if (size > kMaxFileBytes)
                return refused("it is larger than " + std::to_string(kMaxFileBytes / kMiB) + " MiB");
            return decodeTiff(bytes, size, limits, format);
        }
        return refused(kNotPngOrTiff);
    }
    InflatedBytes inflated(bytes, size, kMaxFileBytes);
    std::array<std::uint8_t, 8> first{};
    std::string problem;
    // peek() has rewound the stream, so both branches below inflate it again from the start;
    // without that the decoders would miss the first 8 bytes.
    const std::size_t got = peek(inflated, first.data(), first.size(), problem);
    if (!problem.empty()) return refused(problem);
    if (isPng(first.data(), got)) return decodePng(inflated, limits, format);
    if (isTiff(first.data(), got)) {
        std::vector<std::uint8_t> whole;
        std::string problem;
        if (!readAll(inflated, whole, problem)) return refused(problem);
        return decodeTiff(whole.data(), whole.size(), limits, format);
    }
    return refused(kNotPngOrTiff);
}

Unwrapped unwrapEmbedded(const std::uint8_t* bytes, std::size_t size) {
    Unwrapped out;
    if (!looksWrapped(bytes, size)) {
        if (size > kMaxFileBytes) {
            out.problem = "it is larger than " + std::to_string(kMaxFileBytes / kMiB) + " MiB";
            return out;
        }
        out.bytes.assign(bytes, bytes + size);
        return out;
    }
    InflatedBytes inflated(bytes, size, kMaxFileBytes);
    // readAll() leaves the pieces read so far in place when it fails; they are cleared so that a
    // set problem comes with no bytes.
    if (!readAll(inflated, out.bytes, out.problem)) out.bytes.clear();
    return out;
}

}  // namespace engine::picture
