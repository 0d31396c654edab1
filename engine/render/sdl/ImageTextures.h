#pragma once
// The step from a decoded picture (engine/picture/DecodedImage.h) to an SDL texture, and back to
// what the renderer's textures take: the byte order pictures are decoded in for a renderer, so
// that its textures are filled without converting, and the texture format each picture gets (an
// opaque one a format without alpha, which SDL's software renderer copies fastest).
#include <SDL2/SDL_render.h>

#include <cstdint>

#include "engine/picture/DecodedImage.h"

namespace engine::sdl {

// The byte order `renderer`'s textures take as they are (B, G, R, A for SDL's software, OpenGL
// and OpenGL ES 2 renderers; also what is assumed before the renderer exists, with null).
picture::PixelFormat decodeFormatFor(SDL_Renderer* renderer);

// The SDL pixel format a texture of `image` is made in.
std::uint32_t textureFormatOf(const picture::DecodedImage& image);

// Every texture of ours blends by its alpha; pictures are smoothed when scaled, the placeholder's
// checker is not.
SDL_Texture* setUp(SDL_Texture* texture, bool smooth);

// A texture of the whole of `image`, or null (SDL_GetError() says why).
SDL_Texture* makeTexture(SDL_Renderer* renderer, const picture::DecodedImage& image);
// A texture of `image`'s size and format, to be filled a band of rows at a time with fillRows;
// null when the renderer does not take that format as it is.
SDL_Texture* emptyTextureFor(SDL_Renderer* renderer, const picture::DecodedImage& image);
bool fillRows(SDL_Texture* texture, const picture::DecodedImage& image, int firstRow, int rows);

// The bytes a texture of `image` holds.
inline std::size_t textureBytesOf(const picture::DecodedImage& image) { return image.bytes(); }

}  // namespace engine::sdl
