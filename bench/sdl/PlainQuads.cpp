#include "bench/sdl/PlainQuads.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {
// Clamping first keeps an opacity outside 0 to 1 from wrapping round in the byte; 0.5 gives 127.5,
// which rounds to 128.
Uint8 toByte(float unit) { return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
}  // namespace

PlainQuads::PlainQuads(const std::vector<engine::DrawItem>& items, engine::Size design,
                       SDL_Renderer* renderer, engine::sdl::SdlRenderer& graph)
    : renderer_(renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const float sx = static_cast<float>(w) / design.width, sy = static_cast<float>(h) / design.height;
    auto toScreen = [&](engine::Vec2 p) { return engine::Vec2{p.x * sx, static_cast<float>(h) - p.y * sy}; };
    for (const engine::DrawItem& item : items) {
        Quad q;
        q.texture = graph.textureFor(item);
        if (item.kind != engine::DrawItem::Kind::Fill && !q.texture) continue;
        q.blend = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        q.colour = {item.color.r, item.color.g, item.color.b, toByte(item.alpha)};
        const float iw = item.size.width, ih = item.size.height;
        const engine::Vec2 p0 = toScreen(item.transform.apply({0, 0}));
        const engine::Vec2 p1 = toScreen(item.transform.apply({iw, 0}));
        const engine::Vec2 p3 = toScreen(item.transform.apply({0, ih}));
        // Where the texture's u axis (right) and v axis (down: content y falls) lie on screen.
        engine::Vec2 u{p1.x - p0.x, p1.y - p0.y};
        if (item.flipX) u = {-u.x, -u.y};
        const engine::Vec2 v{p0.x - p3.x, p0.y - p3.y};
        // A mirror (u and v not turning as x and y do) is a horizontal flip before the turn.
        if (u.x * v.y - u.y * v.x < 0) {
            q.flip = SDL_FLIP_HORIZONTAL;
            u = {-u.x, -u.y};
        }
        // The turn nearest to u and v (a turned quad inside the wide layout's squeezed layer is
        // sheared, which no SDL_RenderCopyEx draws), and the quad's extent along and across it.
        const double turn = std::atan2(static_cast<double>(u.y - v.x), static_cast<double>(u.x + v.y));
        q.angle = turn * kDegreesPerRadian;
        const auto c = static_cast<float>(std::cos(turn)), s = static_cast<float>(std::sin(turn));
        const float width = u.x * c + u.y * s, height = v.y * c - v.x * s;
        const float cx = (p1.x + p3.x) / 2, cy = (p1.y + p3.y) / 2;  // the quad's centre
        q.dst = {cx - width / 2, cy - height / 2, width, height};
        quads_.push_back(q);
    }
}

void PlainQuads::draw() const {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const Quad& q : quads_) {
        if (!q.texture) {
            SDL_SetRenderDrawColor(renderer_, q.colour.r, q.colour.g, q.colour.b, q.colour.a);
            SDL_RenderFillRectF(renderer_, &q.dst);
            continue;
        }
        // Blend mode and mods stay on the texture, and several quads may share one, so all three
        // are set before every copy.
        SDL_SetTextureBlendMode(q.texture, q.blend);
        SDL_SetTextureColorMod(q.texture, q.colour.r, q.colour.g, q.colour.b);
        SDL_SetTextureAlphaMod(q.texture, q.colour.a);
        SDL_RenderCopyExF(renderer_, q.texture, nullptr, &q.dst, q.angle, nullptr, q.flip);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace bench
