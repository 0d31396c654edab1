#include "bench/sdl/PlainQuads.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ParticleSystem.h"

namespace bench {
namespace {
Uint8 toByte(float unit) { return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

SDL_Texture* textureOf(const engine::DrawItem& item, engine::sdl::TextureCache& textures) {
    switch (item.kind) {
        case engine::DrawItem::Kind::Fill:
            return nullptr;
        case engine::DrawItem::Kind::Picture: {
            SDL_Texture* t = item.placeholder ? nullptr : textures.picture(item.picture);
            return t ? t : textures.placeholder();
        }
        case engine::DrawItem::Kind::Particle: {
            SDL_Texture* t = nullptr;
            const auto* system = dynamic_cast<const engine::ParticleSystem*>(item.node);
            if (system && !system->config().textureBytes.empty())
                t = textures.fromBytes("embedded texture of " + system->file(),
                                       system->config().textureBytes);
            if (!t && !item.picture.empty()) t = textures.picture(item.picture);
            return t ? t : textures.softDot();
        }
    }
    return nullptr;
}
}  // namespace

PlainQuads::PlainQuads(const std::vector<engine::DrawItem>& items, engine::Size design,
                       SDL_Renderer* renderer, engine::sdl::TextureCache& textures)
    : renderer_(renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const float sx = static_cast<float>(w) / design.width, sy = static_cast<float>(h) / design.height;
    for (const engine::DrawItem& item : items) {
        Quad q;
        q.texture = textureOf(item, textures);
        if (item.kind != engine::DrawItem::Kind::Fill && !q.texture) continue;
        q.blend = item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const float iw = item.size.width, ih = item.size.height;
        const engine::Vec2 corners[4] = {{0, 0}, {iw, 0}, {iw, ih}, {0, ih}};
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {1, 1, 0, 0};
        const SDL_Color colour{item.color.r, item.color.g, item.color.b, toByte(item.alpha)};
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 d = item.transform.apply(corners[i]);
            q.v[i].position = SDL_FPoint{d.x * sx, static_cast<float>(h) - d.y * sy};
            q.v[i].color = colour;
            q.v[i].tex_coord = SDL_FPoint{item.flipX ? 1 - us[i] : us[i], vs[i]};
        }
        quads_.push_back(q);
    }
}

void PlainQuads::draw() const {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    static const int kTriangles[2][3] = {{0, 1, 3}, {1, 2, 3}};
    for (const Quad& q : quads_) {
        if (q.texture) SDL_SetTextureBlendMode(q.texture, q.blend);
        for (const auto& t : kTriangles) SDL_RenderGeometry(renderer_, q.texture, q.v, 4, t, 3);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace bench
