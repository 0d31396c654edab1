/*
 * Holds textures in a table indexed by picture name id, beside a list of the ids that have one, so
 * a release walks only held textures. keep() fills both, and the release rules are predicates
 * handed to releaseIf(), which empties both together. use() stamps an entry with the current frame
 * number and endFrame() advances that number, so the age rules work by comparing the two.
 */
#include "engine/render/sdl/TextureStore.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/sdl/ImageTextures.h"

namespace engine::sdl {
namespace {

constexpr int kCheckerCells = 4;  // per side: a 64 x 64 placeholder shows 16-unit squares
constexpr int kDotSize = 32;

// A texture painted pixel by pixel from `colourAt(x, y)`.
template <class F>
SDL_Texture* painted(SDL_Renderer* renderer, int w, int h, bool smooth, F colourAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface's rows may be padded beyond w
        // pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = colourAt(x, y);
            row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    }
    SDL_Texture* t = setUp(SDL_CreateTextureFromSurface(renderer, s), smooth);
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

TextureStore::TextureStore(SDL_Renderer* renderer, int idleFramesBeforeRelease)
    : renderer_(renderer), idleFrames_(idleFramesBeforeRelease) {}

// The store must go before its renderer, since destroying an SDL renderer frees its textures too.
TextureStore::~TextureStore() { releaseEverything(); }

SDL_Texture* TextureStore::use(PictureName name) {
    if (name.id() >= entries_.size() || !entries_[name.id()].texture) return nullptr;
    Entry& e = entries_[name.id()];
    e.lastUsedFrame = frame_;
    return e.texture;
}

void TextureStore::touch(PictureName name) { use(name); }

void TextureStore::keep(PictureName name, SDL_Texture* texture, bool opaque, std::size_t bytes) {
    if (name.id() >= entries_.size()) entries_.resize(PictureName::count());
    Entry& e = entries_[name.id()];
    // A replaced picture's id is already in live_; adding it again would make size() count it
    // twice.
    if (e.texture) {
        SDL_DestroyTexture(e.texture);
    } else {
        live_.push_back(name.id());
    }
    // Stamped with the current frame, so a texture not yet drawn still gets the full idle limit.
    e = {texture, frame_, bytes, opaque};
}

bool TextureStore::holds(PictureName name) const {
    return name.id() < entries_.size() && entries_[name.id()].texture != nullptr;
}

bool TextureStore::opaque(PictureName name) const { return holds(name) && entries_[name.id()].opaque; }

template <class Goes>
std::size_t TextureStore::releaseIf(Goes goes) {
    std::size_t bytes = 0;
    std::erase_if(live_, [&](std::uint32_t id) {
        if (!goes(id)) return false;
        Entry& e = entries_[id];
        bytes += e.bytes;
        SDL_DestroyTexture(e.texture);
        // The null texture makes holds() false and lets a later keep() list the id again.
        e = Entry{};
        return true;
    });
    return bytes;
}

std::size_t TextureStore::releaseLeftBehind(PictureName name) {
    if (!holds(name)) return 0;
    return releaseIf([&name](std::uint32_t id) { return id == name.id(); });
}

std::size_t TextureStore::releaseAllBut(const std::vector<PictureName>& keep) {
    return releaseIf([&keep](std::uint32_t id) {
        return std::none_of(keep.begin(), keep.end(), [id](PictureName n) { return n.id() == id; });
    });
}

// Drawn in frame 7 with frame_ now 8, a texture stays (7 + 1 < 8 is false); one from frame 6 goes.
std::size_t TextureStore::releaseNotDrawnLastFrame() {
    // endFrame() has counted the frame already: the last frame's textures carry frame_ - 1.
    return releaseIf([this](std::uint32_t id) { return entries_[id].lastUsedFrame + 1 < frame_; });
}

// The built-ins are not in the returned bytes; nulled, they are painted anew when next asked for.
std::size_t TextureStore::releaseEverything() {
    const std::size_t bytes = releaseIf([](std::uint32_t) { return true; });
    for (SDL_Texture** t : {&placeholder_, &softDot_}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = nullptr;
    }
    return bytes;
}

std::size_t TextureStore::endFrame() {
    const std::size_t bytes = releaseIf([this](std::uint32_t id) {
        // With a limit of 600, a texture last used in frame 100 goes at the end of frame 700.
        // Stamps never exceed frame_, so the unsigned difference cannot wrap.
        return frame_ - entries_[id].lastUsedFrame >= static_cast<std::uint64_t>(idleFrames_);
    });
    ++frame_;
    return bytes;
}

SDL_Texture* TextureStore::placeholder() {
    if (!placeholder_) {
        placeholder_ = painted(renderer_, kCheckerCells, kCheckerCells, false, [](int x, int y) {
            return ((x + y) % 2 == 0) ? SDL_Color{255, 0, 255, 255} : SDL_Color{0, 0, 0, 255};
        });
    }
    return placeholder_;
}

SDL_Texture* TextureStore::softDot() {
    if (!softDot_) {
        softDot_ = painted(renderer_, kDotSize, kDotSize, true, [](int x, int y) {
            const float c = (kDotSize - 1) / 2.0f;
            const float d = std::hypot(x - c, y - c) / c;  // 0 centre, 1 edge
            // Without the cut at 1 the square would rise again in the corners: d is about 1.41
            // there, giving alpha 44. Halfway out, 0.25 gives 64.
            const float a = d >= 1 ? 0 : (1 - d) * (1 - d);
            return SDL_Color{255, 255, 255, static_cast<Uint8>(std::lround(a * 255))};
        });
    }
    return softDot_;
}

}  // namespace engine::sdl
