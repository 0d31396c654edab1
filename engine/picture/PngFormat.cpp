#include "engine/picture/PngFormat.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstring>

namespace engine::picture {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kIhdrLength = 13;
constexpr std::uint32_t kLargestSide = 0x7fffffffu;  // the format's own limit
constexpr std::size_t kPiece = 64 * 1024;            // fed to libpng at a time

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Ancillary chunks whose contents libpng would keep or inflate, and which no picture needs here.
constexpr png_byte kSkipped[] = {'i', 'C', 'C', 'P', '\0', 's', 'P', 'L', 'T', '\0',
                                 't', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0',
                                 'i', 'T', 'X', 't', '\0', 'e', 'X', 'I', 'f', '\0'};

// One reading of the file by libpng: a check, or the decode. libpng reports errors by longjmp out
// of png_process_data: every callback below settles its C++ objects before it calls png_error,
// and the frames in between hold none.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool checking = false;  // rows are counted, not kept
    Limits limits;
    PixelFormat format = PixelFormat::Rgba8888;
    std::uint32_t width = 0, height = 0;
    DecodedImage image;
    bool started = false, interlaced = false, alpha = false, ended = false;
    std::string refusal;
};

void onError(png_structp png, png_const_charp message) {
    auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
    if (r->refusal.empty()) {
        r->refusal = "libpng: ";
        r->refusal += message;
    }
    png_longjmp(png, 1);
}

void noteExcess(PngRead& r) {
    r.refusal = "its image data inflates past the " + std::to_string(r.width) + " x " +
                std::to_string(r.height) + " its header declares";
}

void onWarning(png_structp png, png_const_charp message) {
    // libpng's word for a byte inflated past the last row; it stops inflating there itself.
    if (std::strncmp(message, "Extra compressed data", 21) != 0) return;
    noteExcess(*static_cast<PngRead*>(png_get_error_ptr(png)));
    png_error(png, "refused");
}

// The header as libpng read it, judged; for the decode, the transforms to four bytes a pixel and
// the buffer.
bool startImage(PngRead& r) {
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(r.png, r.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (r.started && (w != r.width || h != r.height)) {
        r.refusal = "it changed while it was read";
        return false;
    }
    r.width = w;
    r.height = h;
    r.started = true;
    r.interlaced = interlace != PNG_INTERLACE_NONE;
    r.refusal = sizeVerdict(w, h, r.limits);
    if (!r.refusal.empty()) return false;
    if (r.checking) {
        png_read_update_info(r.png, r.info);
        return true;
    }
    png_set_expand(r.png);  // palette to RGB, grey to 8 bits, tRNS to alpha
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    r.alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    if (!r.alpha) png_set_filler(r.png, 0xff, PNG_FILLER_AFTER);
    if (r.format == PixelFormat::Bgra8888) png_set_bgr(r.png);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<std::size_t>(w) * 4) {
        r.refusal = "libpng does not expand it to four bytes a pixel";
        return false;
    }
    if (!allocatePixels(r.image, static_cast<int>(w), static_cast<int>(h), r.format)) {
        r.refusal = "there is not enough memory for its pixels";
        return false;
    }
    return true;
}

void onInfo(png_structp png, png_infop) {
    if (!startImage(*static_cast<PngRead*>(png_get_progressive_ptr(png)))) png_error(png, "refused");
}

void onRow(png_structp png, png_bytep row, png_uint_32 number, int) {
    auto* r = static_cast<PngRead*>(png_get_progressive_ptr(png));
    // No row: this pass leaves it as it was.
    if (!row || number >= r->height) return;
    std::uint8_t* out = r->image.row(static_cast<int>(number));
    if (r->interlaced)
        png_progressive_combine_row(png, out, row);
    else
        std::memcpy(out, row, r->image.pitch());
}

void onEnd(png_structp png, png_infop) { static_cast<PngRead*>(png_get_progressive_ptr(png))->ended = true; }

bool setUp(PngRead& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_chunk_cache_max(r.png, 32);
    png_set_chunk_malloc_max(r.png, kMiB);
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kSkipped,
                                static_cast<int>(sizeof kSkipped / 5));
    png_set_progressive_read_fn(r.png, &r, onInfo, r.checking ? nullptr : onRow, onEnd);
    return true;
}

bool feed(PngRead& r, std::uint8_t* bytes, std::size_t n) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_process_data(r.png, r.info, bytes, n);
    return true;
}

// Whether libpng has been handed every row of every pass (once the reading has started, it is
// seven passes in both readings of an interlaced picture).
bool complete(const PngRead& r) {
    if (!r.started) return false;
    if (r.interlaced) return png_get_current_pass_number(r.png) >= 7;
    return png_get_current_row_number(r.png) >= r.height;
}

std::string endedEarly(const PngRead& r) {
    if (!r.started) return "its data ends early (before its image data)";
    if (r.interlaced) {
        return "its data ends early (in pass " + std::to_string(png_get_current_pass_number(r.png) + 1) +
               " of 7 of its interlacing)";
    }
    return "its data ends early (" + std::to_string(png_get_current_row_number(r.png)) + " of " +
           std::to_string(r.height) + " rows)";
}

// Reads what `source` yields through libpng, once; "" when the picture was all there.
std::string readThrough(PngRead& r, ByteSource& source) {
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    if (r.png) r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info || !setUp(r)) {
        png_destroy_read_struct(r.png ? &r.png : nullptr, r.info ? &r.info : nullptr, nullptr);
        return r.refusal.empty() ? "libpng cannot start" : r.refusal;
    }
    std::array<std::uint8_t, kPiece> piece;
    bool fed = true;
    while (fed && !r.ended) {
        const std::size_t n = source.read(piece.data(), piece.size());
        if (n == 0) break;
        fed = feed(r, piece.data(), n);
    }
    if (fed && !r.ended && !source.problem().empty() && !complete(r)) r.refusal = source.problem();
    if (r.refusal.empty() && !complete(r)) r.refusal = endedEarly(r);
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    return r.refusal;
}

}  // namespace

bool isPng(const std::uint8_t* b, std::size_t n) {
    return n >= kSignature.size() && std::memcmp(b, kSignature.data(), kSignature.size()) == 0;
}

PngHeader readPngHeader(const std::uint8_t* b, std::size_t n) {
    PngHeader h;
    if (!isPng(b, n)) return h.problem = "it is not a PNG file", h;
    constexpr std::size_t at = kSignature.size();
    if (n >= at + 8 && bigEndian(b + at) == 4 && std::memcmp(b + at + 4, "CgBI", 4) == 0)
        return h.problem = "it is an Apple-crushed PNG (CgBI), which libpng does not read", h;
    if (n < kPngHeaderBytes) return h.problem = "its header is cut short", h;
    if (bigEndian(b + at) != kIhdrLength || std::memcmp(b + at + 4, "IHDR", 4) != 0)
        return h.problem = "its header does not start with IHDR", h;
    const std::uint8_t* type = b + at + 4;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, 4 + kIhdrLength);
    if (crc != bigEndian(type + 4 + kIhdrLength))
        return h.problem = "its header's checksum does not match", h;
    h.width = bigEndian(type + 4);
    h.height = bigEndian(type + 8);
    if (h.width == 0 || h.height == 0 || h.width > kLargestSide || h.height > kLargestSide)
        h.problem = "its header has an impossible size";
    return h;
}

Decoded decodePng(ByteSource& source, const Limits& limits, PixelFormat format) {
    Decoded out;
    // First the check: every row there and no byte past the last, before any buffer of the
    // declared size exists, so that a file whose data ends early or goes on far past its rows
    // costs a row or two, not its picture. Then the same bytes again, into the buffer.
    PngRead check;
    check.checking = true;
    check.limits = limits;
    out.refusal = readThrough(check, source);
    if (!out.refusal.empty()) return out;
    if (!source.rewind()) {
        out.refusal = "it cannot be read again";
        return out;
    }
    PngRead r;
    r.limits = limits;
    r.format = format;
    r.width = check.width;
    r.height = check.height;
    r.started = true;  // the second reading must find the same header
    out.refusal = readThrough(r, source);
    if (!out.refusal.empty()) return out;
    out.image = std::move(r.image);
    out.image.opaque = !r.alpha || everyAlphaOpaque(out.image);
    return out;
}

}  // namespace engine::picture
