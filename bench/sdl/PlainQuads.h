#pragma once
// The quads of one frozen frame, drawn by a plain SDL program with no scene graph: each quad is
// one SDL_RenderCopyEx (its rectangle, turn and flip worked out once beforehand from its
// transform), with its colour and opacity as the texture's colour and alpha mod and its blend
// mode; a filled rectangle is one SDL_RenderFillRect. It is what a hand-written SDL game would
// do for the same picture, so the time of the scene graph's frame over this one is what the
// scene graph, its draw list and its way of drawing cost.
#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace bench {

class PlainQuads {
public:
    // Textures come from `graph`, the scene graph's renderer, so both draw the same.
    PlainQuads(const std::vector<engine::DrawItem>& items, engine::Size design, SDL_Renderer* renderer,
               engine::sdl::SdlRenderer& graph);

    void draw() const;  // clears, draws every quad, presents
    std::size_t size() const { return quads_.size(); }

private:
    struct Quad {
        SDL_Texture* texture = nullptr;  // null: a filled rectangle
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color colour{255, 255, 255, 255};
        SDL_FRect dst{};
        double angle = 0;  // degrees, clockwise on screen
        SDL_RendererFlip flip = SDL_FLIP_NONE;
    };
    SDL_Renderer* renderer_;
    std::vector<Quad> quads_;
};

}  // namespace bench
