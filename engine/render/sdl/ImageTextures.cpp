/*
 * Turns decoded pictures into SDL textures, without conversion where the renderer lists their
 * format. decodeFormatFor() picks the byte order to decode into; makeTexture() then fills a
 * texture in one go, while emptyTextureFor() and fillRows() let a caller spread the copy. Other
 * formats go through a temporary surface that SDL converts from.
 */
#include "engine/render/sdl/ImageTextures.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine::sdl {
namespace {

using picture::DecodedImage;
using picture::PixelFormat;

// Four bytes in memory as SDL names the word they make on this machine.
std::uint32_t sdlFormat(PixelFormat format, bool opaque) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    // SDL names these formats by the word, not the bytes: B, G, R, A in memory reads as 0xAARRGGBB
    // on a little-endian machine, hence ARGB8888. The X forms ignore the fourth byte.
    if (format == PixelFormat::Bgra8888) return opaque ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_ARGB8888;
    return opaque ? SDL_PIXELFORMAT_XBGR8888 : SDL_PIXELFORMAT_ABGR8888;
#else
    if (format == PixelFormat::Bgra8888) return opaque ? SDL_PIXELFORMAT_BGRX8888 : SDL_PIXELFORMAT_BGRA8888;
    return opaque ? SDL_PIXELFORMAT_RGBX8888 : SDL_PIXELFORMAT_RGBA8888;
#endif
}

bool takes(const SDL_RendererInfo& info, std::uint32_t format) {
    return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) !=
           info.texture_formats + info.num_texture_formats;
}

bool takesAsItIs(SDL_Renderer* renderer, std::uint32_t format) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && takes(info, format);
}

}  // namespace

PixelFormat decodeFormatFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return PixelFormat::Bgra8888;
    // Both forms must be taken, as the choice is made without knowing whether a picture will be
    // opaque.
    for (PixelFormat f : {PixelFormat::Bgra8888, PixelFormat::Rgba8888})
        if (takes(info, sdlFormat(f, false)) && takes(info, sdlFormat(f, true))) return f;
    return PixelFormat::Bgra8888;
}

std::uint32_t textureFormatOf(const DecodedImage& image) { return sdlFormat(image.format, image.opaque); }

SDL_Texture* setUp(SDL_Texture* t, bool smooth) {
    if (t) {
        // Set for opaque formats too: SDL creates those textures with blending off, and alpha
        // modulation would then not fade them.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return t;
}

SDL_Texture* makeTexture(SDL_Renderer* renderer, const DecodedImage& image) {
    if (image.empty()) return nullptr;
    const std::uint32_t format = textureFormatOf(image);
    // Null can also mean that SDL failed to create the texture; the conversion below is tried then
    // too.
    if (SDL_Texture* t = emptyTextureFor(renderer, image)) {
        if (fillRows(t, image, 0, image.height)) return t;
        SDL_DestroyTexture(t);
        return nullptr;
    }
    // A renderer that takes other formats: SDL converts, through a surface over the pixels.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.get()), image.width,
                                           image.height, 32, static_cast<int>(image.pitch()), format);
    if (!view) return nullptr;
    SDL_Texture* t = setUp(SDL_CreateTextureFromSurface(renderer, view), true);
    // The surface only borrows the pixels, so freeing it leaves the image's own in place.
    SDL_FreeSurface(view);
    return t;
}

SDL_Texture* emptyTextureFor(SDL_Renderer* renderer, const DecodedImage& image) {
    const std::uint32_t format = textureFormatOf(image);
    if (image.empty() || !takesAsItIs(renderer, format)) return nullptr;
    return setUp(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height),
                 true);
}

bool fillRows(SDL_Texture* texture, const DecodedImage& image, int firstRow, int rows) {
    // The band must lie inside the texture; rows outside the band keep what they had.
    const SDL_Rect band{0, firstRow, image.width, rows};
    return SDL_UpdateTexture(texture, &band, image.row(firstRow), static_cast<int>(image.pitch())) == 0;
}

}  // namespace engine::sdl
