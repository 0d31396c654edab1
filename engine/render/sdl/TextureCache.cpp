#include "engine/render/sdl/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

constexpr int kCheckerCells = 4;  // per side: a 64 x 64 placeholder shows 16-unit squares
constexpr int kDotSize = 32;

SDL_Texture* textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, bool smooth) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return t;
}

// Fills a new RGBA surface pixel by pixel from `colourAt(x, y)`.
template <class F>
SDL_Surface* paintedSurface(int w, int h, F colourAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = colourAt(x, y);
            row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    }
    return s;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, int idleFramesBeforeRelease)
    : renderer_(renderer), idleFrames_(idleFramesBeforeRelease) {}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (softDot_) SDL_DestroyTexture(softDot_);
}

SDL_Texture* TextureCache::use(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUsedFrame = frame_;
    return it->second.texture;
}

SDL_Texture* TextureCache::keep(const std::string& key, SDL_Texture* texture) {
    entries_[key] = Entry{texture, frame_};
    return texture;
}

SDL_Texture* TextureCache::picture(const std::string& name) {
    if (SDL_Texture* t = use(name)) return t;
    if (name.empty() || failed_.count(name)) return nullptr;
    const std::string path = assets::resolve(name);
    if (path.empty()) {
        failed_.insert(name);
        logError("missing picture \"%s\": drawing a placeholder", name.c_str());
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        failed_.insert(name);
        logError("cannot decode picture \"%s\" (%s): %s; drawing a placeholder", name.c_str(), path.c_str(),
                 IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = textureFromSurface(renderer_, surface, true);
    SDL_FreeSurface(surface);
    if (!t) {
        failed_.insert(name);
        logError("cannot make a texture of picture \"%s\": %s; drawing a placeholder", name.c_str(),
                 SDL_GetError());
        return nullptr;
    }
    return keep(name, t);
}

SDL_Texture* TextureCache::fromBytes(const std::string& key, const std::vector<unsigned char>& bytes) {
    if (SDL_Texture* t = use(key)) return t;
    if (bytes.empty() || failed_.count(key)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        failed_.insert(key);
        logError("cannot decode the embedded image of \"%s\": %s", key.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = textureFromSurface(renderer_, surface, true);
    SDL_FreeSurface(surface);
    if (!t) {
        failed_.insert(key);
        logError("cannot make a texture of the embedded image of \"%s\": %s", key.c_str(), SDL_GetError());
        return nullptr;
    }
    return keep(key, t);
}

void TextureCache::releaseUnused() {
    // endFrame() has counted the frame already: the last frame's textures carry frame_ - 1.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsedFrame + 1 < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::releaseAll() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    failed_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (softDot_) SDL_DestroyTexture(softDot_);
    placeholder_ = softDot_ = nullptr;
}

SDL_Texture* TextureCache::placeholder() {
    if (!placeholder_) {
        SDL_Surface* s = paintedSurface(kCheckerCells, kCheckerCells, [](int x, int y) {
            return ((x + y) % 2 == 0) ? SDL_Color{255, 0, 255, 255} : SDL_Color{0, 0, 0, 255};
        });
        if (s) {
            placeholder_ = textureFromSurface(renderer_, s, false);
            SDL_FreeSurface(s);
        }
    }
    return placeholder_;
}

SDL_Texture* TextureCache::softDot() {
    if (!softDot_) {
        SDL_Surface* s = paintedSurface(kDotSize, kDotSize, [](int x, int y) {
            const float c = (kDotSize - 1) / 2.0f;
            const float d = std::hypot(x - c, y - c) / c;  // 0 centre, 1 edge
            const float a = d >= 1 ? 0 : (1 - d) * (1 - d);
            return SDL_Color{255, 255, 255, static_cast<Uint8>(std::lround(a * 255))};
        });
        if (s) {
            softDot_ = textureFromSurface(renderer_, s, true);
            SDL_FreeSurface(s);
        }
    }
    return softDot_;
}

void TextureCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsedFrame >= static_cast<std::uint64_t>(idleFrames_)) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace engine::sdl
