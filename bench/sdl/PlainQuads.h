#pragma once
// The quads of one frozen frame, drawn by a plain SDL loop with no scene graph: vertices in
// output pixels, textures and blend modes worked out once beforehand. Each frame is the SDL
// calls alone, the same ones the scene graph's renderer makes for the same items (a clear, then
// per quad its blend mode and two single-triangle SDL_RenderGeometry calls), so the time between
// the two is what the scene graph and its draw list cost.
#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/TextureCache.h"

namespace bench {

class PlainQuads {
public:
    // Textures come from `textures`, the scene graph renderer's own cache, so both draw the same.
    PlainQuads(const std::vector<engine::DrawItem>& items, engine::Size design, SDL_Renderer* renderer,
               engine::sdl::TextureCache& textures);

    void draw() const;  // clears, draws every quad, presents
    std::size_t size() const { return quads_.size(); }

private:
    struct Quad {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Vertex v[4];
    };
    SDL_Renderer* renderer_;
    std::vector<Quad> quads_;
};

}  // namespace bench
