#include "engine/render/sdl/PictureDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::sdl {
namespace {

using Refusal = DecodedPicture::Refusal;

constexpr std::uint64_t kBytesPerPixel = 4;  // what the texture holds, whatever the file's depth
constexpr std::uint64_t kMiB = 1024 * 1024;

// What the header tells, or why the data cannot be a picture of an allowed format.
struct Header {
    PictureFormat format = kPng;
    std::uint64_t width = 0, height = 0;
    std::string unreadable;  // set: the data is refused for this reason
};

Header unreadable(std::string reason) {
    Header h;
    h.unreadable = std::move(reason);
    return h;
}

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// ---- PNG -------------------------------------------------------------------------------------

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(const unsigned char* b, std::size_t n) {
    return n >= kPngSignature.size() && std::memcmp(b, kPngSignature.data(), kPngSignature.size()) == 0;
}

// Bytes the zlib stream of a PNG inflates to: a filter byte and the packed pixels of each row,
// row by row, or pass by pass when interlaced (Adam7).
std::uint64_t pngRawBytes(std::uint64_t w, std::uint64_t h, unsigned bitsPerPixel, bool interlaced) {
    const auto rows = [bitsPerPixel](std::uint64_t pw, std::uint64_t ph) -> std::uint64_t {
        if (pw == 0 || ph == 0) return 0;
        return ph * (1 + (pw * bitsPerPixel + 7) / 8);
    };
    if (!interlaced) return rows(w, h);
    struct Pass {
        std::uint64_t x0, y0, dx, dy;
    };
    static constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const Pass& p : kAdam7) {
        const std::uint64_t pw = w > p.x0 ? (w - p.x0 + p.dx - 1) / p.dx : 0;
        const std::uint64_t ph = h > p.y0 ? (h - p.y0 + p.dy - 1) / p.dy : 0;
        total += rows(pw, ph);
    }
    return total;
}

// Counts what a zlib stream fed in pieces inflates to, into a small scratch buffer: the pixels
// are never held, so a stream that ends early is found at the cost of its own bytes.
class InflateCounter {
public:
    explicit InflateCounter(bool rawDeflate) {
        ok_ = inflateInit2(&zs_, rawDeflate ? -MAX_WBITS : MAX_WBITS) == Z_OK;
    }
    ~InflateCounter() {
        if (ok_) inflateEnd(&zs_);
    }
    InflateCounter(const InflateCounter&) = delete;
    InflateCounter& operator=(const InflateCounter&) = delete;

    // Feeds more input; stops counting once `enough` bytes have come out or the stream ends.
    void feed(const unsigned char* in, std::size_t n, std::uint64_t enough) {
        zs_.next_in = const_cast<Bytef*>(in);
        zs_.avail_in = static_cast<uInt>(n);
        while (ok_ && !ended_ && produced_ < enough && zs_.avail_in > 0) {
            zs_.next_out = scratch_.data();
            zs_.avail_out = static_cast<uInt>(scratch_.size());
            const int status = inflate(&zs_, Z_NO_FLUSH);
            produced_ += scratch_.size() - zs_.avail_out;
            if (status == Z_STREAM_END)
                ended_ = true;
            else if (status != Z_OK && status != Z_BUF_ERROR)
                ok_ = false;
        }
    }
    std::uint64_t produced() const { return produced_; }
    bool broken() const { return !ok_; }

private:
    z_stream zs_{};
    std::array<unsigned char, 16 * 1024> scratch_{};
    std::uint64_t produced_ = 0;
    bool ok_ = false, ended_ = false;
};

// Reads IHDR, then walks every chunk to IEND and counts what the image data inflates to, so a
// file cut short, or whose compressed pixels stop before the last row, is refused undecoded.
Header pngHeader(const unsigned char* b, std::size_t n, const PictureLimits& limits) {
    constexpr std::size_t kFrame = 12;  // length, type, CRC
    std::size_t at = kPngSignature.size();
    bool crushed = false;  // Apple's "CgBI" PNGs: raw deflate without zlib's wrapper
    if (n >= at + 8 && be32(b + at) == 4 && std::memcmp(b + at + 4, "CgBI", 4) == 0) {
        crushed = true;
        at += kFrame + 4;
    }
    if (n < at + kFrame + 13) return unreadable("its header is cut short");
    if (be32(b + at) != 13 || std::memcmp(b + at + 4, "IHDR", 4) != 0)
        return unreadable("its header does not start with IHDR");
    const unsigned char* ihdr = b + at + 8;
    Header h;
    h.format = kPng;
    h.width = be32(ihdr);
    h.height = be32(ihdr + 4);
    const unsigned depth = ihdr[8], colourType = ihdr[9];
    const bool interlaced = ihdr[12] == 1;
    unsigned channels = 0;
    switch (colourType) {
        case 0:
            channels = 1;
            break;  // grey
        case 2:
            channels = 3;
            break;  // RGB
        case 3:
            channels = 1;
            break;  // palette
        case 4:
            channels = 2;
            break;  // grey and alpha
        case 6:
            channels = 4;
            break;  // RGBA
        default:
            return unreadable("its header names an unknown colour type");
    }
    if (h.width == 0 || h.height == 0 || depth == 0 || depth > 16)
        return unreadable("its header has an impossible size or depth");
    // The cost is checked before the data is walked: an oversized picture is refused unread.
    if (!sizeRefusal(h.width, h.height, limits).empty()) return h;

    const std::uint64_t needed = pngRawBytes(h.width, h.height, depth * channels, interlaced);
    InflateCounter counter(crushed);
    at += kFrame + 13;
    for (;;) {
        if (n - at < kFrame) return unreadable("its data ends early (no IEND chunk)");
        const std::uint64_t length = be32(b + at);
        if (length > n - at - kFrame) return unreadable("its data ends early (a chunk is cut short)");
        const unsigned char* type = b + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            counter.feed(type + 4, static_cast<std::size_t>(length), needed);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += kFrame + static_cast<std::size_t>(length);
    }
    if (counter.broken()) return unreadable("its compressed pixels are broken");
    if (counter.produced() < needed) {
        return unreadable("its data ends early (" + std::to_string(counter.produced()) + " of " +
                          std::to_string(needed) + " bytes of pixels)");
    }
    return h;
}

// ---- TIFF (the particle designer embeds it) ---------------------------------------------------

class TiffReader {
public:
    TiffReader(const unsigned char* b, std::size_t n) : b_(b), n_(n), little_(b[0] == 'I') {}

    std::uint32_t u16(std::size_t at) const {
        return little_ ? (b_[at] | (b_[at + 1] << 8)) : ((b_[at] << 8) | b_[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const {
        return little_ ? (std::uint32_t{b_[at]} | (std::uint32_t{b_[at + 1]} << 8) |
                          (std::uint32_t{b_[at + 2]} << 16) | (std::uint32_t{b_[at + 3]} << 24))
                       : be32(b_ + at);
    }
    bool inside(std::uint64_t at, std::uint64_t length) const { return at <= n_ && length <= n_ - at; }

    // One directory entry: its values are SHORTs or LONGs, held in place when they fit in four
    // bytes, elsewhere in the file otherwise.
    struct Entry {
        std::uint32_t type = 0, count = 0;
        std::size_t values = 0;  // where the values are
        bool present = false;
    };
    Entry entry(std::size_t at) const {
        Entry e;
        e.type = u16(at + 2);
        e.count = u32(at + 4);
        const std::uint64_t width = e.type == 3 ? 2 : 4;
        e.values = width * e.count <= 4 ? at + 8 : u32(at + 8);
        e.present = true;
        return e;
    }
    bool valid(const Entry& e) const {
        return (e.type == 3 || e.type == 4) &&
               inside(e.values, std::uint64_t{e.count} * (e.type == 3 ? 2 : 4));
    }
    std::uint64_t value(const Entry& e, std::uint32_t i) const {
        return e.type == 3 ? u16(e.values + 2 * std::size_t{i}) : u32(e.values + 4 * std::size_t{i});
    }

private:
    const unsigned char* b_;
    std::size_t n_;
    bool little_;
};

bool isTiff(const unsigned char* b, std::size_t n) {
    return n >= 4 && ((b[0] == 'I' && b[1] == 'I') || (b[0] == 'M' && b[1] == 'M'));
}

// The first directory's size, and its strips or tiles, which must all lie inside the file; when
// they are stored uncompressed they must also hold every row.
Header tiffHeader(const unsigned char* b, std::size_t n, const PictureLimits& limits) {
    if (n < 8) return unreadable("its header is cut short");
    const TiffReader r(b, n);
    if (r.u16(2) != 42) return unreadable("it is not a classic TIFF file");
    const std::uint64_t ifd = r.u32(4);
    if (!r.inside(ifd, 2)) return unreadable("its data ends early (no image directory)");
    const std::uint32_t entries = r.u16(static_cast<std::size_t>(ifd));
    if (!r.inside(ifd + 2, std::uint64_t{entries} * 12)) return unreadable("its data ends early (directory)");

    TiffReader::Entry width, height, bits, offsets, counts;
    std::uint64_t compression = 1, samples = 1;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t at = static_cast<std::size_t>(ifd + 2 + 12 * std::uint64_t{i});
        const std::uint32_t tag = r.u16(at);
        const TiffReader::Entry e = r.entry(at);
        switch (tag) {
            case 256:
                width = e;
                break;
            case 257:
                height = e;
                break;
            case 258:
                bits = e;
                break;
            case 259:
                if (r.valid(e) && e.count > 0) compression = r.value(e, 0);
                break;
            case 277:
                if (r.valid(e) && e.count > 0) samples = r.value(e, 0);
                break;
            case 273:
            case 324:
                offsets = e;
                break;  // strips or tiles
            case 279:
            case 325:
                counts = e;
                break;
            default:
                break;
        }
    }
    if (!width.present || !height.present || !r.valid(width) || !r.valid(height) || width.count == 0 ||
        height.count == 0)
        return unreadable("its header tells no size");
    Header h;
    h.format = kTiff;
    h.width = r.value(width, 0);
    h.height = r.value(height, 0);
    if (h.width == 0 || h.height == 0) return unreadable("its header has an impossible size");
    if (!sizeRefusal(h.width, h.height, limits).empty()) return h;

    if (!offsets.present || !counts.present || !r.valid(offsets) || !r.valid(counts) ||
        offsets.count != counts.count || offsets.count == 0)
        return unreadable("its data ends early (no strips)");
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < offsets.count; ++i) {
        if (!r.inside(r.value(offsets, i), r.value(counts, i)))
            return unreadable("its data ends early (a strip lies past the end of the file)");
        stored += r.value(counts, i);
    }
    std::uint64_t bitsPerPixel = 0;
    for (std::uint32_t i = 0; i < samples; ++i)
        bitsPerPixel += bits.present && r.valid(bits) && i < bits.count ? r.value(bits, i) : 1;
    const std::uint64_t needed = h.height * ((h.width * bitsPerPixel + 7) / 8);
    if (compression == 1 && stored < needed) {
        return unreadable("its data ends early (" + std::to_string(stored) + " of " + std::to_string(needed) +
                          " bytes of pixels)");
    }
    return h;
}

const char* formatNames(unsigned formats) {
    switch (formats & (kPng | kTiff)) {
        case kPng:
            return "a PNG picture";
        case kTiff:
            return "a TIFF picture";
        case kPng | kTiff:
            return "a PNG or TIFF picture";
        default:
            return "a picture of an allowed format";
    }
}

}  // namespace

void SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

std::string sizeRefusal(std::uint64_t width, std::uint64_t height, const PictureLimits& limits) {
    const std::string size = "is " + std::to_string(width) + " x " + std::to_string(height);
    if (width > static_cast<std::uint64_t>(limits.maxWidth) ||
        height > static_cast<std::uint64_t>(limits.maxHeight)) {
        return size + ", larger than the renderer's largest texture (" + std::to_string(limits.maxWidth) +
               " x " + std::to_string(limits.maxHeight) + ")";
    }
    // Both sides are at most a texture's here, so the product cannot overflow.
    const std::uint64_t decoded = width * height * kBytesPerPixel;
    if (decoded > limits.maxDecodedBytes) {
        return size + ", " + std::to_string((decoded + kMiB - 1) / kMiB) + " MiB decoded, more than the " +
               std::to_string(limits.maxDecodedBytes / kMiB) + " MiB a picture may take";
    }
    return {};
}

DecodedPicture decodePicture(const unsigned char* bytes, std::size_t size, const PictureLimits& limits) {
    DecodedPicture out;
    const auto refuse = [&out](Refusal why, std::string reason) {
        out.refusal = why;
        out.reason = std::move(reason);
        return std::move(out);
    };
    Header h;
    if ((limits.formats & kPng) && isPng(bytes, size))
        h = pngHeader(bytes, size, limits);
    else if ((limits.formats & kTiff) && isTiff(bytes, size))
        h = tiffHeader(bytes, size, limits);
    else
        return refuse(Refusal::Unreadable, std::string("it is not ") + formatNames(limits.formats));
    if (!h.unreadable.empty()) return refuse(Refusal::Unreadable, h.unreadable);
    if (std::string tooLarge = sizeRefusal(h.width, h.height, limits); !tooLarge.empty())
        return refuse(Refusal::TooLarge, std::move(tooLarge));

    // The format is known: SDL_image is asked for that one loader, never to guess.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return refuse(Refusal::Unreadable, std::string("it cannot be read: ") + SDL_GetError());
    SDL_Surface* s = h.format == kPng ? IMG_LoadPNG_RW(rw) : IMG_LoadTIF_RW(rw);
    SDL_RWclose(rw);
    if (!s) return refuse(Refusal::Unreadable, std::string("it cannot be decoded: ") + IMG_GetError());
    out.surface.reset(s);
    if (static_cast<std::uint64_t>(s->w) != h.width || static_cast<std::uint64_t>(s->h) != h.height) {
        out.surface.reset();
        return refuse(Refusal::Unreadable, "it decoded to another size than its header tells");
    }
    out.opaque = everyPixelOpaque(s);
    return out;
}

bool everyPixelOpaque(const SDL_Surface* s) {
    if (!s || !s->format) return false;
    if (SDL_HasColorKey(const_cast<SDL_Surface*>(s))) return false;
    const SDL_PixelFormat* f = s->format;
    if (f->palette) {
        for (int i = 0; i < f->palette->ncolors; ++i)
            if (f->palette->colors[i].a != 255) return false;
        return true;
    }
    if (f->Amask == 0) return true;
    if (f->BytesPerPixel != 4) return false;  // no such format is decoded; counted as see-through
    const Uint32 mask = f->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        // Anded over the row, so the loop has no branch and vectorises.
        Uint32 all = mask;
        for (int x = 0; x < s->w; ++x) all &= row[x];
        if (all != mask) return false;
    }
    return true;
}

void giveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine::sdl
