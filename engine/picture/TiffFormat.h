#pragma once
// TIFF, the particle designer's format for embedded textures, through libtiff's client API over
// the bytes in memory. Its tags are read the way libtiff reads them, and only so: the size and
// the samples judged are what libtiff will decode by. Refused before any pixel is decoded:
//   - a directory whose tags repeat or are out of order (libtiff keeps the first of a repeated
//     tag and says the directory is not in ascending order; a reader that kept the last would
//     judge another size than the one decoded);
//   - a size past the limits (PictureLimits.h);
//   - more than four samples a pixel or more than eight bits a sample (libtiff's strip buffer is
//     rows x width x samples, whatever the texture holds);
// and every allocation libtiff makes is held to the decoded budget. The pixels go into a buffer
// of exactly the declared size. No shared state: it may run on any thread.
#include <cstddef>
#include <cstdint>

#include "engine/picture/DecodedImage.h"
#include "engine/picture/PictureLimits.h"

namespace engine::picture {

bool isTiff(const std::uint8_t* bytes, std::size_t size);

Decoded decodeTiff(const std::uint8_t* bytes, std::size_t size, const Limits& limits, PixelFormat format);

}  // namespace engine::picture
