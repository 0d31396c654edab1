#pragma once
// Shapes over the game in the host's frame pixels, stretched to the renderer's output: what the
// stand-in host's overlays are drawn with.
#include <SDL2/SDL.h>

#include <cmath>

#include "desktop/StandInHost.h"

namespace desktop {

struct Painter {
    SDL_Renderer* r;
    float kx, ky;  // frame pixels to output pixels

    SDL_FRect box(const FrameBox& b) const { return {b.x * kx, b.y * ky, b.w * kx, b.h * ky}; }
    void fill(const SDL_FRect& f, SDL_Color c) const {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &f);
    }
    void triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color col) const {
        const SDL_Vertex v[3] = {{a, col, {0, 0}}, {b, col, {0, 0}}, {c, col, {0, 0}}};
        SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
    }
    // A thick line as a quad.
    void line(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color col) const {
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) return;
        const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
        triangle({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, col);
        triangle({a.x + nx, a.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}, col);
    }
};

}  // namespace desktop
