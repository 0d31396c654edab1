#pragma once
// Draws a frame's draw list through an SDL renderer: each item is a quad of two triangles
// (SDL_RenderGeometry), placed by its world transform and then stretched from the design area
// over the renderer's output (exact fit, y flipped), with its colour and opacity as vertex
// colour, mirrored when flipped, and added onto what is below for additive particles.
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/ScreenChanges.h"
#include "engine/render/sdl/TextureCache.h"

struct SDL_Renderer;

namespace engine {
class ScreenController;
}

namespace engine::sdl {

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer,
                         int idleFramesBeforeRelease = TextureCache::kDefaultIdleFrames);

    // Clears to black and draws the running scene of `controller`; the caller presents. Around a
    // screen change its textures are decoded ahead and released (ScreenChanges.h).
    void drawFrame(const ScreenController& controller);
    // Clears to black and draws `items`, the design area `design` filling the whole output.
    void drawFrame(const std::vector<DrawItem>& items, Size design);

    SDL_Renderer* renderer() const { return renderer_; }
    TextureCache& textures() { return textures_; }

private:
    void drawItem(const DrawItem& item, float sx, float sy, float outHeight);
    SDL_Texture* textureFor(const DrawItem& item);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    ScreenChanges changes_;
    std::vector<DrawItem> items_;  // reused frame after frame
};

}  // namespace engine::sdl
