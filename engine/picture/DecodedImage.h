#pragma once
// A picture as decoded, apart from any texture: its size, the byte order of its pixels and the
// pixels themselves, four bytes each (whatever the file's depth), rows top first with no padding.
// The step from this to a texture is the renderer's (engine/render/sdl/ImageTextures.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::picture {

enum class PixelFormat : std::uint8_t {
    Rgba8888,  // bytes R, G, B, A
    Bgra8888,  // bytes B, G, R, A (SDL's ARGB8888 on a little-endian machine)
};

// Frees a picture's pixels. A large picture's pixels are a memory map of their own, so freeing
// them hands them back to the system at once, whichever thread frees them: a picture is decoded on
// the worker's thread and freed on the loop's, and glibc keeps a block freed at the top of a
// worker thread's heap, which its malloc_trim does not give back.
struct PixelFree {
    std::size_t mappedBytes = 0;  // 0: from the heap
    void operator()(std::uint8_t* pixels) const;
};
using PixelBuffer = std::unique_ptr<std::uint8_t[], PixelFree>;

// Pixels of at least this many bytes are mapped on their own (a 256 x 256 picture and up).
inline constexpr std::size_t kMappedPixelBytes = 256 * 1024;

struct DecodedImage {
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::Rgba8888;
    bool opaque = false;  // every alpha byte is 255: it may be copied instead of blended
    PixelBuffer pixels;

    std::size_t pitch() const { return static_cast<std::size_t>(width) * 4; }
    std::size_t bytes() const { return pitch() * static_cast<std::size_t>(height); }
    bool empty() const { return !pixels; }
    std::uint8_t* row(int y) { return pixels.get() + pitch() * static_cast<std::size_t>(y); }
    const std::uint8_t* row(int y) const { return pixels.get() + pitch() * static_cast<std::size_t>(y); }
};

// What a format's handler hands back: the image, or why there is none.
struct Decoded {
    DecodedImage image;
    std::string refusal;  // "" when the image is there
    bool ok() const { return refusal.empty(); }
};

// A buffer of `width` x `height` pixels of exactly that size, not yet written; false (and `image`
// left empty) when the memory cannot be had. Pages not yet written cost nothing resident, so a
// picture whose data ends early costs the rows it delivered.
bool allocatePixels(DecodedImage& image, int width, int height, PixelFormat format);

// True when every alpha byte of `image` is 255.
bool everyAlphaOpaque(const DecodedImage& image);

// Swaps the first and third byte of every pixel: R, G, B, A to B, G, R, A and back.
void swapRedAndBlue(DecodedImage& image);

}  // namespace engine::picture
