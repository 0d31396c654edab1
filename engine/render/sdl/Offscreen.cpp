/*
 * Draws a scene into a surface in memory through SDL's software renderer, then reads the pixels
 * back from that same surface. The constructor builds surface, SDL renderer and scene renderer in
 * that order, each needing the one before, and a failure at any step leaves ok() false. render()
 * must run before pixel() or savePng() have a frame to show.
 */
#include "engine/render/sdl/Offscreen.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height, int idleFramesBeforeRelease)
    : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        logError("offscreen frame of %d x %d pixels: nothing to draw into", width, height);
        return;
    }
    // RGBA32 names the byte order R, G, B, A on either endianness, which is what lets savePng()
    // hand the memory over as Rgba8 unconverted.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) {
        logError("cannot make an offscreen renderer of %d x %d: %s", width, height, SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, idleFramesBeforeRelease);
}

OffscreenRenderer::~OffscreenRenderer() {
    renderer_.reset();  // its textures belong to the SDL renderer, so they go first
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Renderer* OffscreenRenderer::sdlRenderer() const { return sdlRenderer_; }

void OffscreenRenderer::render(const ScreenController& controller) {
    if (!ok()) return;
    renderer_->drawFrame(controller);
    // SDL may queue draw calls; presenting flushes them into the surface, so reads afterwards see
    // the whole frame.
    SDL_RenderPresent(sdlRenderer_);
}

Rgba OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Pitch counts bytes and may exceed width * 4, so the row is found in bytes before x steps in
    // whole pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Rgba out;
    SDL_GetRGBA(value, surface_->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (!surface_) return false;
    std::string problem;
    if (!writePng(path, rgba(), width_, height_, pitch(), PixelLayout::Rgba8, problem)) {
        logError("cannot write the picture \"%s\": %s", path.c_str(), problem.c_str());
        return false;
    }
    return true;
}

const std::uint8_t* OffscreenRenderer::rgba() const {
    return surface_ ? static_cast<const std::uint8_t*>(surface_->pixels) : nullptr;
}

int OffscreenRenderer::pitch() const { return surface_ ? surface_->pitch : 0; }

bool snapshot(const ScreenController& controller, const std::string& pngPath, int w, int h) {
    OffscreenRenderer offscreen(w, h);
    // savePng() tests only for a surface, so without this check a failed renderer would yield a
    // blank picture.
    if (!offscreen.ok()) return false;
    offscreen.render(controller);
    return offscreen.savePng(pngPath);
}

}  // namespace engine::sdl
