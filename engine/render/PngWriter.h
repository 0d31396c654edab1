#pragma once
// Writes pixels as a PNG file compressed for speed (zlib's fastest level, no row filter): a
// screenshot is written once and looked at, so a few more bytes are worth a much shorter wait.
#include <cstdint>
#include <string>

namespace engine {

enum class PixelLayout {
    Rgba8,   // bytes R, G, B, A
    Xrgb32,  // 32-bit words 0xXXRRGGBB in the machine's byte order, opaque (Cairo's RGB24)
};

// `pitch` is the distance in bytes between the starts of two rows. False, with `problem` saying
// why, when the file cannot be written.
bool writePng(const std::string& path, const std::uint8_t* pixels, int width, int height, int pitch,
              PixelLayout layout, std::string& problem);

}  // namespace engine
