#pragma once
// Every limit a picture is held to, in one place: what a picture may cost once decoded, how large
// its file may be, what its texture may measure, and what a refused picture's sprite measures.
// The verdict below is the one test of a picture's size; the catalogue gives it from the header
// before a file is read, and each format's handler gives it again from what its library reads,
// so a file that changed since, or an embedded image (whose header only the worker sees), is held
// to the same rule.
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"

namespace engine::picture {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

// What a texture holds a pixel in, whatever the file's depth: the decoded budget counts these.
inline constexpr std::uint64_t kBytesPerPixel = 4;

// Decoded bytes a picture may take. The artwork's largest picture is 1280 x 768 (3.75 MiB);
// 16 MiB holds a whole 2560 x 1600 tablet screen, twice that picture's size along each side, and
// keeps a hostile file to a few such pictures' worth.
inline constexpr std::uint64_t kDecodedBytes = 16 * kMiB;

// The largest texture side assumed when a renderer tells none (SDL's software renderer, or before
// the renderer exists): the largest any tablet's GPU holds, and far beyond any picture of the game.
inline constexpr int kAssumedTextureSide = 16384;

// A picture file, or an embedded image once its gzip or zlib wrapping is taken off, larger than
// this is refused unread: a PNG or TIFF within the decoded budget, even stored uncompressed, is
// smaller.
inline constexpr std::uint64_t kMaxFileBytes = kDecodedBytes + kMiB;

// An embedded image as the particle file stores it (base64 decoded, before inflating).
inline constexpr std::uint64_t kMaxEmbeddedBytes = kDecodedBytes;

// What a texture is made of: at most four samples a pixel, of at most eight bits each. A TIFF
// claiming more is refused from its tags, since libtiff's strip buffer grows with them. (PNG's
// 16-bit samples are taken down to eight as they are decoded, a row at a time.)
inline constexpr std::uint32_t kMaxSamplesPerPixel = 4;
inline constexpr std::uint32_t kMaxBitsPerSample = 8;

// A missing picture, or one refused, is drawn as a checker of this size: its sprite measures
// this, not what the file claims, so a refused picture costs what a placeholder costs and the
// screen around it stays as usable as with a missing one. A sprite made while the header was all
// that was known keeps the header's size if the data is later found broken while decoding: that
// size is within the budget, and the renderer clips whatever it draws to the window.
inline constexpr Size kPlaceholderSize{64, 64};

struct Limits {
    int maxWidth = kAssumedTextureSide, maxHeight = kAssumedTextureSide;
    std::uint64_t maxDecodedBytes = kDecodedBytes;
};

// Why a picture of `width` x `height` may not be decoded under `limits` ("it is 20000 x 20000,
// larger than the renderer's largest texture (16384 x 16384)"), or "" when it may.
std::string sizeVerdict(std::uint64_t width, std::uint64_t height, const Limits& limits = {});

}  // namespace engine::picture
