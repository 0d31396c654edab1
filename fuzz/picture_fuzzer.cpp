// libFuzzer target: the picture module on any bytes, as a picture file (PNG), as an embedded
// image (PNG or TIFF, plain, gzip or zlib) and as a particle file whose embedded texture is then
// decoded, and the catalogue's header reader on the same bytes. Whatever is decoded is exactly
// the size it claims and within the limits; whatever is not says why; the budget holds while
// decoding, which the run's memory limits (-malloc_limit_mb, -rss_limit_mb) and per-input time
// limit check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/picture/PictureDecoder.h"
#include "engine/picture/PngFormat.h"
#include "engine/scene/ParticleConfig.h"

namespace {

using engine::picture::Decoded;
using engine::picture::PixelFormat;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "picture invariant broken: %s\n", what);
    std::abort();
}

// Limits small enough that the budget's edge is reached by small inputs, as the default's is by
// large ones.
engine::picture::Limits smallLimits() {
    engine::picture::Limits l;
    l.maxWidth = l.maxHeight = 512;
    l.maxDecodedBytes = 256 * 1024;
    return l;
}

void check(const Decoded& d, const engine::picture::Limits& limits) {
    if (d.ok() == d.image.empty()) broken("an image without a verdict, or a refusal with an image");
    if (!d.ok()) {
        if (d.refusal.empty()) broken("a refusal without a reason");
        return;
    }
    const engine::picture::DecodedImage& i = d.image;
    if (i.width <= 0 || i.height <= 0 || i.width > limits.maxWidth || i.height > limits.maxHeight)
        broken("an image outside the largest texture");
    if (i.bytes() > limits.maxDecodedBytes) broken("an image over the budget");
    if (i.opaque != engine::picture::everyAlphaOpaque(i)) broken("an image whose opacity is misread");
    // Every byte is there to be read (the sanitizers see a read past the buffer).
    unsigned sum = 0;
    for (int y = 0; y < i.height; ++y) sum += i.row(y)[i.pitch() - 1];
    if (sum == 0xffffffffu) std::abort();
}

void decodeEverywhere(const std::uint8_t* data, std::size_t size) {
    for (const engine::picture::Limits& limits : {engine::picture::Limits{}, smallLimits()}) {
        check(engine::picture::decodeFile(data, size, limits, PixelFormat::Bgra8888), limits);
        check(engine::picture::decodeEmbedded(data, size, limits, PixelFormat::Rgba8888), limits);
    }
}

// The parse interns a texture file's name for good, as it should: a game's names are a fixed
// set. Every input here would add one, and the table's growth, not the decoder, would reach the
// memory limit; so the key is hidden from the parse (the file's name is never decoded here).
std::string withoutTextureFileName(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    static constexpr std::string_view kKey = "textureFileName";
    for (std::size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + kKey.size()))
        text[at + kKey.size() - 1] = '_';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::logsink::clear();
    const engine::picture::PngHeader header = engine::picture::readPngHeader(data, size);
    if (header.problem.empty() && (header.width == 0 || header.height == 0))
        broken("a header read without a size");
    decodeEverywhere(data, size);
    // A particle file: its embedded texture, as a renderer would have it decoded.
    if (size > 0 && data[0] == '<') {
        const engine::ParticleConfig config =
            engine::parseParticleConfig(withoutTextureFileName(data, size), "fuzz.plist");
        if (config.textureBytes) decodeEverywhere(config.textureBytes->data(), config.textureBytes->size());
    }
    return 0;
}
