#pragma once
// Frames drawn without a window: SDL's software renderer into a surface in memory, read back by
// pixel or written as PNG. Needs no display and no video driver.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/sdl/SdlRenderer.h"

struct SDL_Surface;

namespace engine {
class ScreenController;
}

namespace engine::sdl {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

class OffscreenRenderer {
public:
    // A width x height surface; check ok() (it fails only when memory or SDL fail).
    OffscreenRenderer(int width, int height, int idleFramesBeforeRelease = TextureStore::kDefaultIdleFrames);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the running scene of `controller` over the whole surface.
    void render(const ScreenController& controller);
    // The pixel at (x, y), origin top-left; transparent black outside the surface.
    Rgba pixel(int x, int y) const;
    // Writes the surface as PNG, compressed for speed; false (with one log line) when it cannot.
    bool savePng(const std::string& path) const;
    // The surface's pixels, bytes R, G, B, A, rows `pitch` bytes apart; null when not ok().
    const std::uint8_t* rgba() const;
    int pitch() const;

    SDL_Renderer* sdlRenderer() const;  // to draw more on top (overlays)
    SdlRenderer& renderer() { return *renderer_; }
    int drawCalls() const { return renderer_ ? renderer_->drawCalls() : 0; }  // of the last frame
    SDL_Surface* surface() const { return surface_; }
    TextureStore& store() { return renderer_->store(); }
    PictureStreamer& streamer() { return renderer_->streamer(); }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// One frame of the running scene as a w x h PNG file. False, with one log line, on failure.
bool snapshot(const ScreenController& controller, const std::string& pngPath, int w, int h);

}  // namespace engine::sdl
