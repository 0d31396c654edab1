#pragma once
// Textures of one SDL renderer, decoded with SDL_image on first use and kept by picture name. The
// bytes come from the current asset source (engine/core/AssetSource.h). A texture that no frame
// has drawn for a while is released, so the pictures of a screen that is gone do not stay in
// memory. Every picture, a file's or a particle file's embedded one, is decoded through
// decodePicture (PictureDecoder.h), which checks its header against the renderer's largest
// texture and the decoded-bytes budget first. A picture that is missing, refused or cannot be
// decoded is reported once and has no texture; the renderer draws its placeholder instead.
//
// Pictures can be decoded ahead, on a worker thread (DecodeAhead.h), when it is known that they
// will be drawn soon (a coming screen's); their textures are then made a few a frame, within a
// share of the frame's time. A picture drawn before its turn came is finished at once, so what
// is drawn never depends on the worker's speed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sdl/DecodeAhead.h"
#include "engine/render/sdl/PictureDecoder.h"
#include "engine/scene/PictureName.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class TextureCache {
public:
    // Ten seconds at 60 frames: long enough for a blinking sprite, short after a screen change.
    static constexpr int kDefaultIdleFrames = 600;
    // A picture file larger than this is refused unread: a PNG within the decoded budget, even
    // stored uncompressed, is smaller.
    static constexpr std::int64_t kMaxPictureBytes =
        static_cast<std::int64_t>(PictureLimits::kDefaultDecodedBytes) + 1024 * 1024;
    // The largest texture side assumed when the renderer tells none (SDL's software renderer):
    // the largest any tablet's GPU holds, and far beyond any picture of the game.
    static constexpr int kAssumedMaxTextureSide = 16384;

    // Textures made from pictures decoded ahead, in one frame: at most this many, and no more
    // once the next would take the frame past this much on them (of 16.7 ms; the rest is the
    // game's), told from what making earlier ones cost per byte.
    static constexpr int kDefaultUploadsPerFrame = 2;
    static constexpr double kDefaultUploadSeconds = 0.003;

    // Pictures whose decoding started before the renderer existed (the first screen's, while the
    // renderer is being made), for the cache to take over with adopt().
    struct EarlyPictures {
        std::unique_ptr<DecodeAhead> worker;
        std::vector<PictureName> names;
    };
    // Starts decoding `names` under the largest texture assumed; the renderer's own limits are
    // checked again when they become textures. A picture the lookup or its header refuses is left
    // to its first draw, which reports it.
    static EarlyPictures decodeEarly(const std::vector<PictureName>& names);

    explicit TextureCache(SDL_Renderer* renderer, int idleFramesBeforeRelease = kDefaultIdleFrames);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture found by name through the asset source; null when missing or refused.
    SDL_Texture* picture(PictureName name);
    SDL_Texture* picture(const std::string& name) { return picture(PictureName(name)); }
    // An image held in memory (a particle file's embedded texture), cached under `key`. Only PNG
    // and TIFF, the formats the particle designer writes, are taken.
    SDL_Texture* fromBytes(PictureName key, const std::vector<unsigned char>& bytes);
    SDL_Texture* fromBytes(const std::string& key, const std::vector<unsigned char>& bytes) {
        return fromBytes(PictureName(key), bytes);
    }

    // Built-in textures, never released: a magenta and black checker for missing pictures, and a
    // soft round dot for particles without a texture of their own.
    SDL_Texture* placeholder();
    SDL_Texture* softDot();
    SDL_Texture* placeholderIfMade() const { return placeholder_; }

    // Ends a frame: releases the textures that went unused for the idle limit.
    void endFrame();
    // Low memory: releases every texture the last frame did not draw.
    void releaseUnused();
    // The render device was lost (its textures with it): forgets every texture, built-ins too,
    // so the next frame makes the ones it draws again. Failed pictures are tried again.
    void releaseAll();

    // ---- decoding ahead ----
    // Starts decoding those of `names` that are not held, failed or on their way already. The
    // lookup and the header checks are made here, as picture() makes them: a missing or refused
    // picture is reported now and not decoded.
    void decodeAhead(const std::vector<PictureName>& names);
    void adopt(EarlyPictures early);
    // Makes textures of the pictures decoded so far, within the per-frame pace; once a frame.
    void uploadDecoded();
    void setUploadPace(int perFrame, double seconds) {
        uploadsPerFrame_ = perFrame;
        uploadSeconds_ = seconds;
    }
    // Releases the texture of `name` (or drops it decoded ahead); the next draw decodes it again.
    void release(PictureName name);
    // Releases every texture whose name is not in `keep`, and drops the pictures decoded ahead
    // that are not in it; the built-ins stay.
    void releaseAllBut(const std::vector<PictureName>& keep);
    // Waits until the worker has decoded what it was given (tests and measurements).
    void waitForDecodes() { ahead_->waitUntilIdle(); }

    struct Counts {
        std::uint64_t madeAhead = 0;     // textures of pictures decoded on the worker
        std::uint64_t decodedOnDraw = 0; // pictures decoded on the loop's thread when first drawn
        int uploadsLastFrame = 0;        // textures uploadDecoded() made in its last call
    };
    const Counts& counts() const { return counts_; }
    // Pictures on their way: queued, being decoded, or decoded and waiting for their texture.
    std::size_t onTheirWay() const;

    bool holds(const std::string& key) const;
    // The picture's texture is held and every one of its pixels is opaque.
    bool opaque(PictureName name) const {
        return name.id() < entries_.size() && entries_[name.id()].texture && entries_[name.id()].opaque;
    }
    // Counts a held texture as drawn this frame without drawing it (it lies under an opaque
    // picture), so it is kept as long as a drawn one; decodes nothing.
    void touch(PictureName name) {
        if (name.id() < entries_.size() && entries_[name.id()].texture) entries_[name.id()].lastUsedFrame = frame_;
    }
    std::size_t size() const { return live_.size(); }

    // The renderer's largest texture (kAssumedMaxTextureSide a side when it tells none). Tests set
    // a smaller one, as a tablet's GPU would report.
    int maxTextureWidth() const { return maxWidth_; }
    int maxTextureHeight() const { return maxHeight_; }
    void setMaxTextureSize(int width, int height) {
        maxWidth_ = width;
        maxHeight_ = height;
    }
    // Decoded bytes one picture may take (PictureLimits::kDefaultDecodedBytes unless set).
    std::uint64_t decodedBytesBudget() const { return budget_; }
    void setDecodedBytesBudget(std::uint64_t bytes) { budget_ = bytes; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsedFrame = 0;
        bool failed = false;  // reported once, not retried
        bool ahead = false;   // with the worker, or decoded and waiting for its texture
        bool opaque = false;  // no pixel lets what is under it through
    };
    Entry& entry(PictureName key);
    SDL_Texture* keep(PictureName key, SDL_Texture* texture, bool opaque);
    // Marks `key` failed; its line, printf style, is logged the first time in the process only.
    SDL_Texture* fail(PictureName key, const char* format, ...) __attribute__((format(printf, 3, 4)));
    PictureLimits limits(unsigned formats) const;
    // Decodes `bytes` and makes the texture kept under `key`; `what` names the picture in a
    // refusal's line, `fallback` says what is drawn instead.
    SDL_Texture* decodeAndKeep(PictureName key, const std::vector<unsigned char>& bytes, unsigned formats,
                               const std::string& what, const char* fallback);
    // The lookup and the checks made before a picture file is read: its location, or "" after
    // one line saying why when `report` (the picture is then failed).
    std::string locateChecked(PictureName name, bool report);
    // The texture of a picture the worker decoded (or the line saying why not), kept.
    SDL_Texture* finishAhead(DecodeAhead::Result& result);
    SDL_Texture* textureOf(PictureName key, DecodedPicture& decoded, const std::string& what, const char* fallback);
    // A picture decoded ahead whose texture is filled a band of rows at a time, over frames.
    struct Filling {
        DecodeAhead::Result result;
        SDL_Texture* texture = nullptr;
        int rows = 0;  // filled so far
    };
    // Starts filling `r`'s texture; false when it is to be made whole (a format the renderer
    // takes only converted, or a refusal to report).
    bool startFilling(DecodeAhead::Result& r);
    std::uint32_t formatWithoutAlpha() const;
    // Fills up to `bytes` more of it (all when negative), adding what it filled to `filled`;
    // true once it is whole and kept (or was made whole another way).
    bool fillMore(double bytes, double& filled);
    void dropFilling();
    // Destroys the live textures whose ids `goes` picks; tells how many went and whether one was
    // large enough to give back to the system at once (kBytesWorthGivingBack).
    struct Released {
        std::size_t count = 0;
        bool large = false;
    };
    template <class Goes>
    Released releaseLiveIf(Goes goes);

    SDL_Renderer* renderer_;
    int idleFrames_;
    int maxWidth_ = kAssumedMaxTextureSide, maxHeight_ = kAssumedMaxTextureSide;
    std::uint64_t budget_ = PictureLimits::kDefaultDecodedBytes;
    std::uint64_t frame_ = 0;
    std::vector<Entry> entries_;       // by picture name id
    std::vector<std::uint32_t> live_;  // ids that hold a texture
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* softDot_ = nullptr;
    std::unique_ptr<DecodeAhead> ahead_ = std::make_unique<DecodeAhead>();
    std::vector<DecodeAhead::Result> decoded_;  // taken from the worker, waiting for their turn
    std::vector<DecodeAhead::Result> taken_;    // reused for each take
    std::unique_ptr<Filling> filling_;          // at most one at a time
    std::vector<unsigned> formats_;             // the renderer's texture formats
    int uploadsPerFrame_ = kDefaultUploadsPerFrame;
    double uploadSeconds_ = kDefaultUploadSeconds;
    // What filling a texture costs per byte, learnt from the bands filled; at first 1 ms a MiB.
    static constexpr double kBytesToLearnFrom = 256.0 * 1024;
    double uploadSecondsPerByte_ = 1e-3 / (1024.0 * 1024.0);
    // A large picture's texture is filled in bands of about this many bytes, so no frame takes
    // a whole full-screen picture's copy.
    static constexpr double kBandBytes = 1024.0 * 1024;
    // Pictures decoded ahead and waiting for their textures: at most this many here and as many
    // with the worker, so a screen's decoded pictures do not all sit in memory beside its
    // textures.
    static constexpr std::size_t kDecodedWaiting = 2;
    Counts counts_;
};

}  // namespace engine::sdl
