#pragma once
// PNG, through libpng's own progressive reader: the file is fed a piece at a time and each row
// is written, as libpng hands it over, into a buffer of exactly the size the header declares,
// four bytes a pixel in the byte order asked for (palettes, grey, 16-bit samples and interlacing
// are libpng's to expand). Limits hold as the data arrives:
//   - the declared size is judged (PictureLimits.h) from libpng's own reading of IHDR, before
//     the buffer exists;
//   - image data that inflates past the rows the header declares is refused at the first byte
//     past the last row (no slack: a valid stream ends there, its end code and checksum giving
//     no byte more). libpng inflates a row at a time and then looks no further, so at most one
//     row (8 bytes a pixel and its filter byte) is inflated past the declared size to find it,
//     however far the data would go on; bytes after the stream's end are never inflated;
//   - data that ends before the last row is refused, having cost only the rows it delivered;
//   - ancillary chunks that could grow (text, ICC profiles, suggested palettes) are skipped
//     unread, and libpng keeps at most a few others, of at most a MiB.
// No shared state: it may run on any thread.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/picture/ByteSource.h"
#include "engine/picture/DecodedImage.h"
#include "engine/picture/PictureLimits.h"

namespace engine::picture {

// The signature and the IHDR chunk: what the catalogue reads of a file.
inline constexpr std::size_t kPngHeaderBytes = 33;

bool isPng(const std::uint8_t* bytes, std::size_t size);

struct PngHeader {
    std::uint32_t width = 0, height = 0;
    std::string problem;  // set: the bytes are no PNG header that libpng reads
};

// The size the header at the start of `bytes` declares (its checksum checked), from at least
// kPngHeaderBytes bytes.
PngHeader readPngHeader(const std::uint8_t* bytes, std::size_t size);

Decoded decodePng(ByteSource& source, const Limits& limits, PixelFormat format);

}  // namespace engine::picture
