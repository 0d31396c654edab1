#include "engine/render/sdl/TextureCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "engine/core/AssetSource.h"
#include "engine/core/Log.h"
#include "engine/scene/PictureInfo.h"

namespace engine::sdl {
namespace {

constexpr int kCheckerCells = 4;  // per side: a 64 x 64 placeholder shows 16-unit squares
constexpr int kDotSize = 32;

// The bytes of pixels `t` holds, as its renderer keeps them (four a pixel at most).
std::size_t bytesOf(SDL_Texture* t) {
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

// Every texture of ours blends by its alpha; pictures are smoothed when scaled, the placeholder's
// checker is not.
SDL_Texture* setUp(SDL_Texture* t, bool smooth) {
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return t;
}

SDL_Texture* textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, bool smooth) {
    return setUp(SDL_CreateTextureFromSurface(renderer, surface), smooth);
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
    : renderer_(renderer), idleFrames_(idleFramesBeforeRelease) {
    SDL_RendererInfo info{};
    // 0 means the renderer knows no limit; the assumed one stands then.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) maxWidth_ = info.max_texture_width;
        if (info.max_texture_height > 0) maxHeight_ = info.max_texture_height;
        formats_.assign(info.texture_formats, info.texture_formats + info.num_texture_formats);
    }
}

TextureCache::~TextureCache() {
    dropFilling();
    for (std::uint32_t id : live_) SDL_DestroyTexture(entries_[id].texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (softDot_) SDL_DestroyTexture(softDot_);
}

TextureCache::Entry& TextureCache::entry(PictureName key) {
    if (key.id() >= entries_.size()) entries_.resize(PictureName::count());
    return entries_[key.id()];
}

SDL_Texture* TextureCache::keep(PictureName key, SDL_Texture* texture, bool opaque) {
    Entry& e = entry(key);
    e.texture = texture;
    e.opaque = opaque;
    e.lastUsedFrame = frame_;
    live_.push_back(key.id());
    return texture;
}

SDL_Texture* TextureCache::fail(PictureName key, const char* format, ...) {
    entry(key).failed = true;
    // Once a process for as long as names reach the same files: the window's cache and an
    // offscreen one, or the cache after a device reset, meet the same bad picture, one fault.
    static std::vector<bool> reported;
    static std::uint64_t generation = 0;
    if (generation != assets::generation()) {
        reported.clear();
        generation = assets::generation();
    }
    if (key.id() >= reported.size()) reported.resize(PictureName::count());
    if (!reported[key.id()]) {
        reported[key.id()] = true;
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        logError("%s", line);
    }
    return nullptr;
}

PictureLimits TextureCache::limits(unsigned formats) const {
    PictureLimits l;
    l.maxWidth = maxWidth_;
    l.maxHeight = maxHeight_;
    l.maxDecodedBytes = budget_;
    l.formats = formats;
    return l;
}

bool TextureCache::holds(const std::string& key) const {
    const PictureName name(key);
    return name.id() < entries_.size() && entries_[name.id()].texture != nullptr;
}

SDL_Texture* TextureCache::textureOf(PictureName key, DecodedPicture& decoded, const std::string& what,
                                     const char* fallback) {
    if (decoded.refusal == DecodedPicture::Refusal::TooLarge) {
        return fail(key, "%s %s; %s", what.c_str(), decoded.reason.c_str(), fallback);
    }
    if (!decoded.surface) {
        return fail(key, "cannot decode %s: %s; %s", what.c_str(), decoded.reason.c_str(), fallback);
    }
    SDL_Texture* t = textureFromSurface(renderer_, decoded.surface.get(), true);
    if (!t) {
        return fail(key, "cannot make a texture of %s: %s; %s", what.c_str(), SDL_GetError(), fallback);
    }
    return keep(key, t, decoded.opaque);
}

SDL_Texture* TextureCache::decodeAndKeep(PictureName key, const std::vector<unsigned char>& bytes,
                                         unsigned formats, const std::string& what, const char* fallback) {
    DecodedPicture decoded = decodePicture(bytes.data(), bytes.size(), limits(formats));
    return textureOf(key, decoded, what, fallback);
}

SDL_Texture* TextureCache::finishAhead(DecodeAhead::Result& r) {
    const PictureName name = r.key;
    Entry& e = entry(name);
    e.ahead = false;
    if (e.texture) return e.texture;
    const std::string what = "picture \"" + name.str() + "\" (" + r.location + ")";
    if (r.unread) return fail(name, "cannot read %s: drawing a placeholder", what.c_str());
    // Decoded under the limits known when it was asked for (the largest texture assumed, before
    // the renderer existed): this renderer's are checked again.
    if (r.picture.surface) {
        const std::string tooLarge = sizeRefusal(static_cast<std::uint64_t>(r.picture.surface->w),
                                                 static_cast<std::uint64_t>(r.picture.surface->h), limits(kPng));
        if (!tooLarge.empty()) {
            r.picture.surface.reset();
            r.picture.refusal = DecodedPicture::Refusal::TooLarge;
            r.picture.reason = tooLarge;
        }
    }
    SDL_Texture* t = textureOf(name, r.picture, what, "drawing a placeholder");
    if (t) ++counts_.madeAhead;
    return t;
}

void TextureCache::decodeAhead(const std::vector<PictureName>& names) {
    for (PictureName name : names) {
        if (name.empty()) continue;
        Entry& e = entry(name);
        if (e.texture || e.failed || e.ahead) continue;
        std::string location = locateChecked(name, true);
        if (location.empty()) continue;
        entry(name).ahead = true;
        // Only now: the first screen's pictures, decoded before the renderer existed, are all
        // drawn by its first frame, so none of them waits.
        ahead_->setMostWaiting(kDecodedWaiting);
        ahead_->submit({name, std::move(location), limits(kPng), static_cast<std::uint64_t>(kMaxPictureBytes),
                        formatWithoutAlpha()});
    }
}

TextureCache::EarlyPictures TextureCache::decodeEarly(const std::vector<PictureName>& names) {
    EarlyPictures early;
    early.worker = std::make_unique<DecodeAhead>();
    TextureCache probe(nullptr);  // the default limits, and the same lookup and checks
    for (PictureName name : names) {
        if (name.empty() || std::find(early.names.begin(), early.names.end(), name) != early.names.end()) continue;
        std::string location = probe.locateChecked(name, false);
        if (location.empty()) continue;
        early.names.push_back(name);
        early.worker->submit({name, std::move(location), probe.limits(kPng),
                              static_cast<std::uint64_t>(kMaxPictureBytes), probe.formatWithoutAlpha()});
    }
    return early;
}

void TextureCache::adopt(EarlyPictures early) {
    if (!early.worker) return;
    // What this cache sent its own worker stays there; its pictures are decoded on draw instead.
    dropFilling();
    ahead_->cancelAll();
    for (Entry& e : entries_) e.ahead = false;
    decoded_.clear();
    ahead_ = std::move(early.worker);
    for (PictureName name : early.names) {
        Entry& e = entry(name);
        if (!e.texture && !e.failed) e.ahead = true;
    }
}

void TextureCache::uploadDecoded() {
    counts_.uploadsLastFrame = 0;
    ahead_->takeFinished(taken_, decoded_.size() < kDecodedWaiting ? kDecodedWaiting - decoded_.size() : 0);
    for (DecodeAhead::Result& r : taken_) decoded_.push_back(std::move(r));
    taken_.clear();
    if (decoded_.empty() && !filling_) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto spent = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency; };
    std::size_t used = 0;
    bool large = false, any = false;
    while (counts_.uploadsLastFrame < uploadsPerFrame_) {
        if (!filling_) {
            if (used >= decoded_.size()) break;
            DecodeAhead::Result& r = decoded_[used];
            const SDL_Surface* s = r.picture.surface.get();
            const double bytes = s ? static_cast<double>(s->h) * s->pitch : 0;
            // The next is taken only when its first band fits, at the cost per byte of those
            // filled before: a small picture's time says nothing of a full-screen one's.
            if (any && spent() + std::min(bytes, kBandBytes) * uploadSecondsPerByte_ > uploadSeconds_) break;
            ++used;
            if (!entry(r.key).ahead) continue;  // drawn already, or released
            any = true;
            if (!startFilling(r)) {
                large = large || bytes >= kBytesToLearnFrom;
                finishAhead(r);
                ++counts_.uploadsLastFrame;
                continue;
            }
        }
        const double left = uploadSeconds_ - spent();
        if (any && filling_->rows > 0 && left < kBandBytes * uploadSecondsPerByte_) break;
        any = true;
        const Uint64 before = SDL_GetPerformanceCounter();
        const double band = std::max(kBandBytes, left / uploadSecondsPerByte_);
        double filled = 0;
        const bool whole = fillMore(band, filled);
        if (filled >= kBytesToLearnFrom) {
            const double took = static_cast<double>(SDL_GetPerformanceCounter() - before) / frequency;
            uploadSecondsPerByte_ = 0.75 * uploadSecondsPerByte_ + 0.25 * (took / filled);
        }
        if (whole) {
            ++counts_.uploadsLastFrame;
            large = true;  // its decoded copy is gone
        }
    }
    decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(used));
    // The decoded copies of large pictures are gone now that their textures hold them.
    if (large) giveBackFreedMemory();
}

std::uint32_t TextureCache::formatWithoutAlpha() const {
    // The one SDL_CreateTextureFromSurface picks for a picture without alpha; before the renderer
    // is known, the one SDL's software, OpenGL and OpenGL ES 2 renderers all pick.
    for (unsigned f : formats_)
        if (!SDL_ISPIXELFORMAT_FOURCC(f) && !SDL_ISPIXELFORMAT_ALPHA(f)) return f;
    return formats_.empty() ? SDL_PIXELFORMAT_RGB888 : 0;
}

bool TextureCache::startFilling(DecodeAhead::Result& r) {
    const SDL_Surface* s = r.picture.surface.get();
    if (!s || r.unread || !renderer_) return false;
    // Kept whole for the rest: refusals are reported there, other formats converted by SDL.
    if (!sizeRefusal(static_cast<std::uint64_t>(s->w), static_cast<std::uint64_t>(s->h), limits(kPng)).empty())
        return false;
    if (static_cast<double>(s->h) * s->pitch < 2 * kBandBytes) return false;
    if (std::find(formats_.begin(), formats_.end(), s->format->format) == formats_.end()) return false;
    SDL_Texture* t = setUp(SDL_CreateTexture(renderer_, s->format->format, SDL_TEXTUREACCESS_STATIC, s->w, s->h), true);
    if (!t) return false;
    filling_ = std::make_unique<Filling>();
    filling_->result = std::move(r);
    filling_->texture = t;
    return true;
}

bool TextureCache::fillMore(double bytes, double& filled) {
    Filling& f = *filling_;
    SDL_Surface* s = f.result.picture.surface.get();
    const int rows = bytes < 0 ? s->h - f.rows
                               : std::clamp(static_cast<int>(bytes / s->pitch), 1, s->h - f.rows);
    const SDL_Rect band{0, f.rows, s->w, rows};
    if (SDL_UpdateTexture(f.texture, &band, static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(f.rows) * s->pitch,
                          s->pitch) != 0) {
        // Made whole the ordinary way instead, which reports what fails.
        SDL_DestroyTexture(f.texture);
        DecodeAhead::Result r = std::move(f.result);
        filling_.reset();
        finishAhead(r);
        return true;
    }
    f.rows += rows;
    filled = static_cast<double>(rows) * s->pitch;
    if (f.rows < s->h) return false;
    const PictureName key = f.result.key;
    entry(key).ahead = false;
    keep(key, f.texture, f.result.picture.opaque);
    ++counts_.madeAhead;
    filling_.reset();
    return true;
}

void TextureCache::dropFilling() {
    if (!filling_) return;
    SDL_DestroyTexture(filling_->texture);
    entry(filling_->result.key).ahead = false;
    filling_.reset();
}

std::size_t TextureCache::onTheirWay() const {
    return decoded_.size() + ahead_->outstanding() + (filling_ ? 1 : 0);
}

template <class Goes>
TextureCache::Released TextureCache::releaseLiveIf(Goes goes) {
    Released released;
    std::erase_if(live_, [&](std::uint32_t id) {
        if (!goes(id)) return false;
        Entry& e = entries_[id];
        released.large = released.large || bytesOf(e.texture) >= kBytesWorthGivingBack;
        ++released.count;
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
        return true;
    });
    return released;
}

void TextureCache::release(PictureName name) {
    if (name.empty() || name.id() >= entries_.size()) return;
    Entry& e = entries_[name.id()];
    // One large picture going (a frame animation's frame it moved on from) is worth giving back
    // at once, or the next one's texture and decoded copy come on top of it.
    if (e.texture && releaseLiveIf([&name](std::uint32_t id) { return id == name.id(); }).large)
        giveBackFreedMemory();
    if (filling_ && filling_->result.key == name) dropFilling();
    if (e.ahead) {
        e.ahead = false;
        std::erase_if(decoded_, [&](const DecodeAhead::Result& r) { return r.key == name; });
    }
}

void TextureCache::releaseAllBut(const std::vector<PictureName>& keep) {
    const auto kept = [&keep](std::uint32_t id) {
        return std::any_of(keep.begin(), keep.end(), [id](PictureName n) { return n.id() == id; });
    };
    if (releaseLiveIf([&](std::uint32_t id) { return !kept(id); }).count > 0) giveBackFreedMemory();
    if (filling_ && !kept(filling_->result.key.id())) dropFilling();
    std::erase_if(decoded_, [&](const DecodeAhead::Result& r) {
        if (kept(r.key.id())) return false;
        entries_[r.key.id()].ahead = false;
        return true;
    });
}

std::string TextureCache::locateChecked(PictureName name, bool report) {
    const auto refuse = [&](auto... args) {
        if (report) fail(name, args...);
        return std::string();
    };
    // The cached header first: a picture over the limits is refused before its file is read.
    if (const auto size = pictureSize(name)) {
        const std::string tooLarge =
            sizeRefusal(static_cast<std::uint64_t>(std::min(size->width, 1e10f)),
                        static_cast<std::uint64_t>(std::min(size->height, 1e10f)), limits(kPng));
        if (!tooLarge.empty())
            return refuse("picture \"%s\" %s; drawing a placeholder", name.c_str(), tooLarge.c_str());
    }
    std::string location = assets::source().locate(name.str());
    if (location.empty()) return refuse("missing picture \"%s\": drawing a placeholder", name.c_str());
    if (assets::source().sizeOf(location) > kMaxPictureBytes) {
        return refuse("picture \"%s\" (%s) is larger than %lld MiB: drawing a placeholder", name.c_str(),
                      location.c_str(), static_cast<long long>(kMaxPictureBytes / (1024 * 1024)));
    }
    return location;
}

SDL_Texture* TextureCache::picture(PictureName name) {
    if (name.empty()) return nullptr;
    Entry& e = entry(name);
    if (e.texture) {
        e.lastUsedFrame = frame_;
        return e.texture;
    }
    if (e.failed) return nullptr;
    if (e.ahead) {
        // Drawn before its turn: taken now, waiting for the worker if it holds it; one still
        // queued is decoded here instead.
        if (filling_ && filling_->result.key == name) {
            double filled = 0;
            fillMore(-1, filled);
            return entry(name).texture;
        }
        e.ahead = false;
        const auto waiting = std::find_if(decoded_.begin(), decoded_.end(),
                                          [&](const DecodeAhead::Result& r) { return r.key == name; });
        if (waiting != decoded_.end()) {
            DecodeAhead::Result r = std::move(*waiting);
            decoded_.erase(waiting);
            return finishAhead(r);
        }
        DecodeAhead::Result r;
        if (ahead_->claim(name, r)) return finishAhead(r);
    }

    const std::string location = locateChecked(name, true);
    if (location.empty()) return nullptr;
    std::vector<unsigned char> bytes;
    if (!assets::source().read(location, bytes, static_cast<std::size_t>(kMaxPictureBytes))) {
        return fail(name, "cannot read picture \"%s\" (%s): drawing a placeholder", name.c_str(),
                    location.c_str());
    }
    ++counts_.decodedOnDraw;
    // The game's pictures are PNG files; nothing else is decoded under their names.
    return decodeAndKeep(name, bytes, kPng, "picture \"" + name.str() + "\" (" + location + ")",
                         "drawing a placeholder");
}

SDL_Texture* TextureCache::fromBytes(PictureName key, const std::vector<unsigned char>& bytes) {
    if (key.empty()) return nullptr;
    Entry& e = entry(key);
    if (e.texture) {
        e.lastUsedFrame = frame_;
        return e.texture;
    }
    if (e.failed || bytes.empty()) return nullptr;
    return decodeAndKeep(key, bytes, kPng | kTiff, "the embedded image of \"" + key.str() + "\"",
                         "the particles draw without it");
}

void TextureCache::releaseUnused() {
    // Pictures decoded ahead are not in use either: they are decoded again when drawn.
    dropFilling();
    ahead_->cancelAll();
    for (const DecodeAhead::Result& r : decoded_) entries_[r.key.id()].ahead = false;
    decoded_.clear();
    for (Entry& e : entries_) e.ahead = false;
    // endFrame() has counted the frame already: the last frame's textures carry frame_ - 1.
    releaseLiveIf([this](std::uint32_t id) { return entries_[id].lastUsedFrame + 1 < frame_; });
    giveBackFreedMemory();  // low memory: the system wants it back, not the heap
}

void TextureCache::releaseAll() {
    dropFilling();
    for (std::uint32_t id : live_) SDL_DestroyTexture(entries_[id].texture);
    live_.clear();
    for (Entry& e : entries_) e = Entry{};  // failed pictures too: the new device may take them
    ahead_->cancelAll();
    decoded_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (softDot_) SDL_DestroyTexture(softDot_);
    placeholder_ = softDot_ = nullptr;
    giveBackFreedMemory();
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
    const auto idle = [this](std::uint32_t id) {
        return frame_ - entries_[id].lastUsedFrame >= static_cast<std::uint64_t>(idleFrames_);
    };
    if (releaseLiveIf(idle).large) giveBackFreedMemory();
    ++frame_;
}

}  // namespace engine::sdl
