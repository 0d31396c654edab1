/*
 * Decodes a TIFF held in memory by giving libtiff a set of callbacks that act as a read-only file
 * over the caller's bytes. decodeTiff() opens it, checks the directory, size and sample layout,
 * and only then allocates the pixels and has libtiff fill them. The error and warning callbacks
 * write into one TiffRead, which decodeTiff() consults for the reason when a libtiff call fails.
 * The result is brought to the requested byte order at the end.
 */
#include "engine/picture/TiffFormat.h"

#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace engine::picture {
namespace {

// A borrowed view with a file position. The caller's bytes must stay alive until the TIFF is
// closed, and at may lie beyond size.
struct Memory {
    const std::uint8_t* bytes;
    std::uint64_t size, at = 0;
};

tmsize_t readBytes(thandle_t handle, void* out, tmsize_t n) {
    auto* m = static_cast<Memory*>(handle);
    if (n <= 0 || m->at >= m->size) return 0;
    // Cut to what remains: with size 100 and at 90, a request for 20 bytes yields 10.
    const std::uint64_t got = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), m->size - m->at);
    std::memcpy(out, m->bytes + m->at, got);
    m->at += got;
    return static_cast<tmsize_t>(got);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(handle);
    // Offsets are unsigned, so a backward seek arrives as a wrapped value and the addition wraps
    // back: SEEK_END with -8 lands on size - 8.
    const std::uint64_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
    m->at = base + offset;  // past the end is allowed; reading there gives nothing
    return m->at;
}

int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return static_cast<Memory*>(handle)->size; }

// The bytes are in memory already: libtiff reads them in place.
int mapInPlace(thandle_t handle, void** base, toff_t* size) {
    auto* m = static_cast<Memory*>(handle);
    *base = const_cast<std::uint8_t*>(m->bytes);
    *size = m->size;
    return 1;
}
void unmapNothing(thandle_t, void*, toff_t) {}

struct TiffRead {
    std::string refusal;
    bool unsortedDirectory = false;
};

int onError(TIFF*, void* user, const char*, const char* format, va_list args) {
    auto* r = static_cast<TiffRead*>(user);
    // Only the first error is kept, so later ones cannot replace it. Text beyond 511 characters is
    // cut off.
    if (r->refusal.empty()) {
        char message[512];
        std::vsnprintf(message, sizeof message, format, args);
        r->refusal = std::string("libtiff: ") + message;
    }
    return 1;  // told here; nothing on stderr
}

// Warnings other than the directory order one are dropped. The match is on the exact module name
// libtiff passes; under another name the flag would stay false.
int onWarning(TIFF*, void* user, const char* module, const char*, va_list) {
    // Every repeated tag makes libtiff's check of the directory's order warn.
    if (module && std::strcmp(module, "TIFFReadDirectoryCheckOrder") == 0)
        static_cast<TiffRead*>(user)->unsortedDirectory = true;
    return 1;
}

Decoded refused(std::string why) {
    Decoded d;
    d.refusal = std::move(why);
    return d;
}

// Closes the TIFF on every return path of decodeTiff(), including the early refusals.
struct TiffFile {
    TIFF* tif = nullptr;
    ~TiffFile() {
        if (tif) TIFFClose(tif);
    }
};

}  // namespace

bool isTiff(const std::uint8_t* b, std::size_t n) {
    // The number 42 is read in the byte order the first two letters announce. BigTIFF, which
    // carries 43 there, does not match.
    return n >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                      (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42));
}

Decoded decodeTiff(const std::uint8_t* bytes, std::size_t size, const Limits& limits, PixelFormat format) {
    Decoded out;
    TiffRead r;
    Memory memory{bytes, size};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return refused("libtiff cannot start");
    // Caps each single allocation inside libtiff, not their sum.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(limits.maxDecodedBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &r);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, &r);
    // Declared after r and memory so that it is destroyed before them: closing may still call the
    // callbacks, which point to both.
    TiffFile file;
    file.tif = TIFFClientOpenExt("embedded image", "r", &memory, readBytes, writeNothing, seekTo,
                                 closeNothing, sizeOf, mapInPlace, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    if (!file.tif) return refused(r.refusal.empty() ? "libtiff cannot read its header" : r.refusal);
    // Opening for reading already loads the first directory, so the flag is settled by now. A
    // directory listing tag 257 before 256 is refused here.
    if (r.unsortedDirectory) return refused("its directory repeats a tag or lists its tags out of order");

    std::uint32_t width = 0, height = 0;
    // TIFFGetField is variadic and the compiler cannot check these pointers: the size tags need
    // 32-bit variables, the two sample tags 16-bit ones. A file without the sample tags gets
    // libtiff's default of 1 for each.
    std::uint16_t samples = 1, bits = 1;
    if (!TIFFGetField(file.tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(file.tif, TIFFTAG_IMAGELENGTH, &height))
        return refused("its directory tells no size");
    TIFFGetFieldDefaulted(file.tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(file.tif, TIFFTAG_BITSPERSAMPLE, &bits);
    // Must precede the allocation: it bounds both sides by the int limits, so the casts to int
    // below cannot overflow.
    if (std::string tooLarge = sizeVerdict(width, height, limits); !tooLarge.empty())
        return refused(tooLarge);
    if (samples == 0 || samples > kMaxSamplesPerPixel || bits == 0 || bits > kMaxBitsPerSample) {
        return refused("it has " + std::to_string(samples) + " samples of " + std::to_string(bits) +
                       " bits a pixel, more than a texture holds (" + std::to_string(kMaxSamplesPerPixel) +
                       " of " + std::to_string(kMaxBitsPerSample) + ")");
    }
    // libtiff expects a buffer of 1024 characters for this message.
    char why[1024] = {};
    if (!TIFFRGBAImageOK(file.tif, why))
        return refused(std::string("libtiff cannot read it as a picture: ") + why);
    DecodedImage image;
    if (!allocatePixels(image, static_cast<int>(width), static_cast<int>(height), PixelFormat::Rgba8888))
        return refused("there is not enough memory for its pixels");
    // The top-left orientation puts the top row first, where libtiff's plain call would start at
    // the bottom. The final 1 makes it stop at the first error instead of carrying on with a
    // damaged picture.
    if (!TIFFReadRGBAImageOriented(file.tif, width, height,
                                   reinterpret_cast<std::uint32_t*>(image.pixels.get()), ORIENTATION_TOPLEFT,
                                   1)) {
        return refused(r.refusal.empty() ? "libtiff cannot read its pixels" : r.refusal);
    }
    // libtiff's pixels are words with red in the low byte: R, G, B, A in memory on a little-endian
    // machine, A, B, G, R on a big-endian one.
    if constexpr (std::endian::native == std::endian::big) {
        std::uint8_t* p = image.pixels.get();
        for (std::size_t i = 0, n = image.bytes(); i < n; i += 4) {
            std::swap(p[i], p[i + 3]);
            std::swap(p[i + 1], p[i + 2]);
        }
    }
    // The pixels were read as RGBA whatever was asked for, so a BGRA request is met here by
    // swapping in place.
    if (format == PixelFormat::Bgra8888) swapRedAndBlue(image);
    image.opaque = everyAlphaOpaque(image);
    out.image = std::move(image);
    return out;
}

}  // namespace engine::picture
