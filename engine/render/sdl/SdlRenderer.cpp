#include "engine/render/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/ParticleSystem.h"
#include "engine/screen/ScreenController.h"

namespace engine::sdl {
namespace {
Uint8 toByte(float unit) { return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int idleFramesBeforeRelease)
    : renderer_(renderer), textures_(renderer, idleFramesBeforeRelease) {}

void SdlRenderer::drawFrame(const ScreenController& controller) {
    changes_.beforeFrame(controller, textures_);
    buildDrawList(controller, items_);
    drawFrame(items_, controller.winSize());
}

void SdlRenderer::drawFrame(const std::vector<DrawItem>& items, Size design) {
    // The viewport, not the whole output: a letterboxed frame draws inside its box.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int w = viewport.w, h = viewport.h;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (design.width > 0 && design.height > 0 && w > 0 && h > 0) {
        const float sx = static_cast<float>(w) / design.width;
        const float sy = static_cast<float>(h) / design.height;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (const DrawItem& item : items) drawItem(item, sx, sy, static_cast<float>(h));
    }
    textures_.endFrame();
}

SDL_Texture* SdlRenderer::textureFor(const DrawItem& item) {
    switch (item.kind) {
        case DrawItem::Kind::Fill:
            return nullptr;
        case DrawItem::Kind::Picture: {
            SDL_Texture* t = item.placeholder ? nullptr : textures_.picture(item.picture);
            return t ? t : textures_.placeholder();
        }
        case DrawItem::Kind::Particle: {
            SDL_Texture* t = nullptr;
            // The bytes are needed only the first time; the node is alive while its frame is drawn.
            if (!item.embedded.empty())
                t = textures_.fromBytes(item.embedded,
                                        static_cast<const ParticleSystem*>(item.node)->config().textureBytes);
            if (!t && !item.picture.empty()) t = textures_.picture(item.picture);
            return t ? t : textures_.softDot();
        }
    }
    return nullptr;
}

void SdlRenderer::drawItem(const DrawItem& item, float sx, float sy, float outHeight) {
    SDL_Texture* texture = textureFor(item);
    if (item.kind != DrawItem::Kind::Fill && !texture) return;

    const float w = item.size.width, h = item.size.height;
    // Content corners (y up) and the texture corners they show (v down).
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {1, 1, 0, 0};
    const SDL_Color colour{item.color.r, item.color.g, item.color.b, toByte(item.alpha)};

    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = item.transform.apply(corners[i]);
        v[i].position = SDL_FPoint{d.x * sx, outHeight - d.y * sy};
        v[i].color = colour;
        v[i].tex_coord = SDL_FPoint{item.flipX ? 1 - us[i] : us[i], vs[i]};
    }
    if (texture) SDL_SetTextureBlendMode(texture, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    // One triangle per call: SDL 2.26's software renderer reads two triangles of one call as a
    // rectangle copy when it can, and gets some of those mirrored (or crashes) for quads whose
    // texture is turned or flipped. Single triangles always go through its rasteriser.
    static const int kTriangles[2][3] = {{0, 1, 3}, {1, 2, 3}};
    for (const auto& t : kTriangles) SDL_RenderGeometry(renderer_, texture, v, 4, t, 3);
}

}  // namespace engine::sdl
