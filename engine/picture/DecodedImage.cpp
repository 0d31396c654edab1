#include "engine/picture/DecodedImage.h"

#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine::picture {

void PixelFree::operator()(std::uint8_t* pixels) const {
#if defined(__linux__)
    if (mappedBytes > 0) {
        ::munmap(pixels, mappedBytes);
        return;
    }
#endif
    delete[] pixels;
}

namespace {
PixelBuffer newPixels(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kMappedPixelBytes) {
        // Pages not yet written are not resident, as with the heap's.
        void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return PixelBuffer(nullptr, PixelFree{});
        return PixelBuffer(static_cast<std::uint8_t*>(mapped), PixelFree{bytes});
    }
#endif
    // Not value-initialised: a zeroed buffer would be resident in full before the first row.
    return PixelBuffer(new (std::nothrow) std::uint8_t[bytes], PixelFree{});
}
}  // namespace

bool allocatePixels(DecodedImage& image, int width, int height, PixelFormat format) {
    image = DecodedImage{};
    if (width <= 0 || height <= 0) return false;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.pixels = newPixels(bytes);
    if (!image.pixels) return false;
    image.width = width;
    image.height = height;
    image.format = format;
    return true;
}

bool everyAlphaOpaque(const DecodedImage& image) {
    if (image.empty()) return false;
    const std::uint8_t* p = image.pixels.get();
    const std::size_t n = image.bytes();
    // Anded over a row at a time, so the inner loop has no branch and vectorises.
    const std::size_t step = image.pitch();
    for (std::size_t at = 0; at < n; at += step) {
        std::uint8_t all = 0xff;
        for (std::size_t i = at + 3; i < at + step; i += 4) all &= p[i];
        if (all != 0xff) return false;
    }
    return true;
}

void swapRedAndBlue(DecodedImage& image) {
    std::uint8_t* p = image.pixels.get();
    const std::size_t n = image.bytes();
    for (std::size_t i = 0; i < n; i += 4) std::swap(p[i], p[i + 2]);
    image.format = image.format == PixelFormat::Rgba8888 ? PixelFormat::Bgra8888 : PixelFormat::Rgba8888;
}

}  // namespace engine::picture
