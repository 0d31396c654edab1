#include "engine/render/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/render/QuadClip.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/screen/ScreenController.h"

namespace engine::sdl {
namespace {
Uint8 toByte(float unit) { return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode sdlBlend(SdlRenderer::Blend b) {
    switch (b) {
        case SdlRenderer::Blend::Add:
            return SDL_BLENDMODE_ADD;
        case SdlRenderer::Blend::Copy:
            return SDL_BLENDMODE_NONE;
        case SdlRenderer::Blend::Blend:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// True when [low, high] covers the output's [0, size], with a pixel to spare when an edge is
// fractional: a renderer may cut such an edge down to the whole pixel below it.
bool spans(float low, float high, int size) {
    const bool whole = low == std::floor(low) && high == std::floor(high);
    return low <= 0 && high >= static_cast<float>(size) + (whole ? 0.0f : 1.0f);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int idleFramesBeforeRelease)
    : renderer_(renderer), store_(renderer, idleFramesBeforeRelease), streamer_(renderer, store_, memory_) {}

void SdlRenderer::drawFrame(const ScreenController& controller) {
    // The frame's releases first, then the memory they and the last frame let go of is given back,
    // and only then is anything new made.
    streamer_.drawFor(controller.game());
    changes_.beforeFrame(controller, streamer_);
    memory_.betweenFrames();
    streamer_.upload();
    buildDrawList(controller, items_);
    drawItems(items_, controller.winSize());
}

void SdlRenderer::drawFrame(const std::vector<DrawItem>& items, Size design) {
    memory_.betweenFrames();
    drawItems(items, design);
}

void SdlRenderer::drawItems(const std::vector<DrawItem>& items, Size design) {
    // The viewport, not the whole output: a letterboxed frame draws inside its box.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int w = viewport.w, h = viewport.h;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawCalls_ = 0;
    if (design.width > 0 && design.height > 0 && w > 0 && h > 0) {
        const float sx = static_cast<float>(w) / design.width;
        const float sy = static_cast<float>(h) / design.height;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        vertices_.clear();
        indices_.clear();
        const std::size_t first = shortcuts_ ? firstVisible(items, sx, sy, w, h) : 0;
        hidden_ = static_cast<int>(first);
        // Kept as if drawn, so nothing hidden for a moment is released or decoded again.
        for (std::size_t i = 0; i < first; ++i) {
            store_.touch(items[i].picture);
            store_.touch(items[i].embedded);
        }
        for (std::size_t i = first; i < items.size(); ++i) {
            const DrawItem& item = items[i];
            // Shrunk to nothing (a card or curtain waiting at scale 0): it covers no pixel, so its
            // picture is not made a texture for it.
            if (coversNoPixel(item)) continue;
            SDL_Texture* texture = textureFor(item);
            if (item.kind != DrawItem::Kind::Fill && !texture) continue;
            const Blend blend = item.additive                                      ? Blend::Add
                                : shortcuts_ && texture && isOpaque(item, texture) ? Blend::Copy
                                                                                   : Blend::Blend;
            if (!indices_.empty() && (texture != runTexture_ || blend != runBlend_)) drawRun();
            runTexture_ = texture;
            runBlend_ = blend;
            addQuad(item, sx, sy, static_cast<float>(w), static_cast<float>(h));
        }
        drawRun();
    } else {
        hidden_ = 0;
    }
    streamer_.endFrame();
}

bool SdlRenderer::isOpaque(const DrawItem& item, SDL_Texture* texture) const {
    if (item.additive || toByte(item.alpha) != 255) return false;
    switch (item.kind) {
        case DrawItem::Kind::Fill:
            return true;
        case DrawItem::Kind::Picture:
            return texture && (texture == store_.placeholderIfMade() || store_.opaque(item.picture));
        case DrawItem::Kind::Particle:
            return false;
    }
    return false;
}

std::size_t SdlRenderer::firstVisible(const std::vector<DrawItem>& items, float sx, float sy, int w, int h) {
    for (std::size_t i = items.size(); i-- > 0;) {
        const DrawItem& item = items[i];
        if (item.kind == DrawItem::Kind::Particle || item.additive || toByte(item.alpha) != 255) continue;
        const Vec2 a = item.transform.apply({0, 0}),
                   b = item.transform.apply({item.size.width, item.size.height});
        const Vec2 c = item.transform.apply({item.size.width, 0}),
                   d = item.transform.apply({0, item.size.height});
        // An upright rectangle (possibly mirrored or turned by quarter turns), in output pixels.
        const bool upright = (a.y == c.y && d.y == b.y && a.x == d.x && c.x == b.x) ||
                             (a.x == c.x && d.x == b.x && a.y == d.y && c.y == b.y);
        if (!upright) continue;
        const float x0 = std::min(a.x, b.x) * sx, x1 = std::max(a.x, b.x) * sx;
        const float y0 = static_cast<float>(h) - std::max(a.y, b.y) * sy;
        const float y1 = static_cast<float>(h) - std::min(a.y, b.y) * sy;
        if (!spans(x0, x1, w) || !spans(y0, y1, h)) continue;
        SDL_Texture* texture = item.kind == DrawItem::Kind::Fill ? nullptr : textureFor(item);
        if (item.kind == DrawItem::Kind::Picture && !texture) continue;
        if (isOpaque(item, texture)) return i;
    }
    return 0;
}

void SdlRenderer::drawRun() {
    if (indices_.empty()) return;
    if (runTexture_) SDL_SetTextureBlendMode(runTexture_, sdlBlend(runBlend_));
    SDL_RenderGeometry(renderer_, runTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

SDL_Texture* SdlRenderer::textureFor(const DrawItem& item) {
    switch (item.kind) {
        case DrawItem::Kind::Fill:
            return nullptr;
        case DrawItem::Kind::Picture: {
            SDL_Texture* t = item.placeholder ? nullptr : streamer_.texture(item.picture);
            return t ? t : store_.placeholder();
        }
        case DrawItem::Kind::Particle: {
            if (!item.embedded.empty()) {
                // The node is alive while its frame is drawn; its bytes are needed once.
                const auto& bytes = static_cast<const ParticleSystem*>(item.node)->config().textureBytes;
                if (SDL_Texture* t = streamer_.embedded(item.embedded, bytes)) return t;
                // On its way from the worker: the plain dot meanwhile. Refused: the named picture.
                if (streamer_.stage(item.embedded) != PictureStreamer::Stage::Failed) return store_.softDot();
            }
            SDL_Texture* t = item.picture.empty() ? nullptr : streamer_.texture(item.picture);
            return t ? t : store_.softDot();
        }
    }
    return nullptr;
}

void SdlRenderer::addQuad(const DrawItem& item, float sx, float sy, float outWidth, float outHeight) {
    const float w = item.size.width, h = item.size.height;
    // Content corners (y up) and the texture corners they show (v down).
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {1, 1, 0, 0};
    const SDL_Color colour{item.color.r, item.color.g, item.color.b, toByte(item.alpha)};

    SDL_Vertex v[4];
    bool inside = true;
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = item.transform.apply(corners[i]);
        v[i].position = SDL_FPoint{d.x * sx, outHeight - d.y * sy};
        v[i].color = colour;
        v[i].tex_coord = SDL_FPoint{item.flipX ? 1 - us[i] : us[i], vs[i]};
        inside = inside && v[i].position.x >= 0 && v[i].position.x <= outWidth && v[i].position.y >= 0 &&
                 v[i].position.y <= outHeight;
    }
    // SDL 2.26's software renderer takes two consecutive triangles of one call that share two
    // vertex indices and cover an axis-aligned rectangle as one rectangle copy, whose source it
    // reads from the texture coordinates of the top-left and bottom-right corners alone. That is
    // right for an upright, unmirrored quad (and much cheaper than rasterising), but a quad
    // turned a quarter under a mirror comes out transposed the wrong way, and mirrored copies
    // take its slow flipping path. So only an upright, unmirrored quad shares its diagonal; any
    // other gets triangles of their own vertices, which every renderer rasterises as given.
    const bool upright = v[0].position.y == v[1].position.y && v[3].position.y == v[2].position.y &&
                         v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
                         v[0].position.x < v[1].position.x && v[3].position.y < v[0].position.y &&
                         !item.flipX;
    const auto vertexAt = [&colour](const ClipVertex& c) {
        return SDL_Vertex{SDL_FPoint{c.x, c.y}, colour, SDL_FPoint{c.u, c.v}};
    };
    const auto clipVertex = [](const SDL_Vertex& s) {
        return ClipVertex{s.position.x, s.position.y, s.tex_coord.x, s.tex_coord.y};
    };
    const int first = static_cast<int>(vertices_.size());
    if (upright) {
        if (!inside) {
            // Cut to the output: the corners top-left (3) and bottom-right (1) say it all.
            ClipVertex tl = clipVertex(v[3]), br = clipVertex(v[1]);
            if (!clipRectangle(tl, br, outWidth, outHeight)) return;
            v[3] = vertexAt(tl);
            v[1] = vertexAt(br);
            v[0] = vertexAt({tl.x, br.y, tl.u, br.v});
            v[2] = vertexAt({br.x, tl.y, br.u, tl.v});
        }
        vertices_.insert(vertices_.end(), v, v + 4);
        for (int k : {0, 1, 3, 1, 2, 3}) indices_.push_back(first + k);
    } else if (inside) {
        for (int k : {0, 1, 3, 1, 2, 3}) {
            indices_.push_back(static_cast<int>(vertices_.size()));
            vertices_.push_back(v[k]);
        }
    } else {
        const ClipVertex quad[4] = {clipVertex(v[0]), clipVertex(v[1]), clipVertex(v[2]), clipVertex(v[3])};
        ClipVertex cut[kMostClippedVertices];
        const int n = clipPolygon(quad, 4, outWidth, outHeight, cut);
        for (int i = 1; i + 1 < n; ++i) {
            for (int k : {0, i, i + 1}) {
                indices_.push_back(static_cast<int>(vertices_.size()));
                vertices_.push_back(vertexAt(cut[k]));
            }
        }
    }
}

}  // namespace engine::sdl
