#pragma once
// A picture's bytes made into an SDL surface, with what that costs checked first. The header
// tells the format and the size; a picture in a format not allowed, larger than the renderer's
// largest texture, that would take more than its budget once decoded, or whose data ends before
// its pixels do, is refused with a reason before a single pixel is decoded, so a hostile file
// costs about its own bytes. No renderer call and no shared state: it may run on any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine::sdl {

enum PictureFormat : unsigned { kPng = 1u << 0, kTiff = 1u << 1 };

struct PictureLimits {
    // Decoded bytes a picture may take (4 a pixel, as its texture holds it). The artwork's largest
    // picture is 1280 x 768 (3.75 MiB); 16 MiB holds a whole 2560 x 1600 tablet screen, twice that
    // picture's size along each side, and keeps a hostile file to a few such pictures' worth.
    static constexpr std::uint64_t kDefaultDecodedBytes = 16ull * 1024 * 1024;

    int maxWidth = 16384, maxHeight = 16384;
    std::uint64_t maxDecodedBytes = kDefaultDecodedBytes;
    unsigned formats = kPng;  // PictureFormat bits
};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct DecodedPicture {
    enum class Refusal { None, TooLarge, Unreadable };
    SurfacePtr surface;  // null when refused
    Refusal refusal = Refusal::None;
    // Why, when refused, to follow the picture's name in a log line: "is 20000 x 20000, larger
    // than ..." (TooLarge), or "its data ends early ..." and the like (Unreadable).
    std::string reason;
    // Every pixel fully opaque: the renderer may then copy it without blending, and skip what
    // lies under it.
    bool opaque = false;
};

// True when no pixel of `surface` lets anything through: no alpha channel, colour key or
// translucent palette entry, or an alpha channel that is 255 everywhere.
bool everyPixelOpaque(const SDL_Surface* surface);

// Decodes `size` bytes at `bytes` within `limits`.
DecodedPicture decodePicture(const unsigned char* bytes, std::size_t size, const PictureLimits& limits);

// The TooLarge reason for a picture of `width` x `height` under `limits`, or "" when it fits. The
// same test decodePicture makes, for a caller that knows the size already (from a cached header).
std::string sizeRefusal(std::uint64_t width, std::uint64_t height, const PictureLimits& limits);

// Pictures are a few megabytes each and are freed on another thread than the one that decoded
// them: glibc keeps such freed pages in its heaps for reuse, so memory would stay at the highest
// any moment reached. Called once a large picture's pixels are freed, it gives them back.
void giveBackFreedMemory();

// At least this many bytes of pixels are worth giving back at once.
inline constexpr std::size_t kBytesWorthGivingBack = 1024 * 1024;

}  // namespace engine::sdl
