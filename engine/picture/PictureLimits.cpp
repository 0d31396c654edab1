/*
 * Judges a size in three steps, zero sides, then each side, then decoded bytes, and words the
 * first failure; the order matters because the side test bounds the later product.
 */
#include "engine/picture/PictureLimits.h"

namespace engine::picture {

std::string sizeVerdict(std::uint64_t width, std::uint64_t height, const Limits& limits) {
    const std::string size = "it is " + std::to_string(width) + " x " + std::to_string(height);
    if (width == 0 || height == 0) return size + ", which is no picture";
    if (width > static_cast<std::uint64_t>(limits.maxWidth) ||
        height > static_cast<std::uint64_t>(limits.maxHeight)) {
        return size + ", larger than the renderer's largest texture (" + std::to_string(limits.maxWidth) +
               " x " + std::to_string(limits.maxHeight) + ")";
    }
    // Both sides are at most a texture's here, so the product cannot overflow.
    const std::uint64_t decoded = width * height * kBytesPerPixel;
    if (decoded > limits.maxDecodedBytes) {
        // Rounded up so the message makes sense: 2049 x 2048 takes 8192 bytes over 16 MiB and
        // reads as 17, not 16.
        return size + ", " + std::to_string((decoded + kMiB - 1) / kMiB) + " MiB decoded, more than the " +
               std::to_string(limits.maxDecodedBytes / kMiB) + " MiB a picture may take";
    }
    return {};
}

}  // namespace engine::picture
