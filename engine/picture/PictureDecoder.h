#pragma once
// The one way a picture's bytes become a decoded image: each format by its own handler
// (PngFormat.h, TiffFormat.h), told from the bytes themselves, never guessed by a library.
// A picture file must be PNG. An embedded image (a particle file's textureImageData, base64
// decoded) may be PNG or TIFF, the formats the particle designer writes, and may be wrapped in
// gzip or zlib, which is taken off on the way: a PNG is inflated straight into libpng a piece at
// a time, a TIFF (which libtiff reads by seeking) into memory, at most kMaxFileBytes of it. A
// picture file is read a piece at a time too (ByteSource.h). No shared state: it may run on any
// thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture/DecodedImage.h"
#include "engine/picture/PictureLimits.h"

namespace engine::picture {

class ByteSource;

Decoded decodeFile(ByteSource& bytes, const Limits& limits, PixelFormat format);
Decoded decodeFile(const std::uint8_t* bytes, std::size_t size, const Limits& limits, PixelFormat format);
Decoded decodeEmbedded(const std::uint8_t* bytes, std::size_t size, const Limits& limits, PixelFormat format);

// An embedded image with its gzip or zlib wrapping taken off (as it is, when it has none), at most
// kMaxFileBytes of it: the image file the particle designer wrapped.
struct Unwrapped {
    std::vector<std::uint8_t> bytes;
    std::string problem;  // set: the wrapping is broken, or it inflates to too much
};
Unwrapped unwrapEmbedded(const std::uint8_t* bytes, std::size_t size);

}  // namespace engine::picture
