#pragma once
// How each picture of one SDL renderer goes from its name to a live texture and back: one state
// machine per picture, owned here and nowhere else.
//
//   released --tell--> told --the worker takes it--> decoding --done, taken back--> decoded
//   decoded --a small one, or its turn--> live              (made whole in one step)
//   decoded --a large one's turn--> uploading --its last band--> live
//   live --a release rule (TextureStore.h)--> released
//   any --refused or broken (PictureCatalogue.h keeps why)--> failed
//
// Pictures are told ahead when it is known they will be drawn soon (a coming screen's): the worker
// (engine/picture/DecodeWorker.h) decodes them, and their textures are made a few a frame, within
// a share of the frame's time (UploadPace), a large one filled a band of rows a frame (BandFill).
// A frame animation's next frames are decoded ahead too, but each is made a texture only when it
// is first shown, in that frame, as the frame it follows goes: the frame shown is then never held
// beside the next one's texture and that texture's decoded copy (three full-screen pictures for
// the level selection's curtain). A picture drawn before its turn is finished in that frame: taken
// from the worker (waiting for it if it holds it), or decoded on the spot when it was still queued
// or never told, so what is drawn never waits on the worker's pace.
//
// A particle file's embedded image is decoded on the worker only, never on the loop's thread:
// asked for when first drawn, it is put before everything queued, and until its texture is live
// the particles draw without it (the renderer's soft dot), a frame or two on a device.
//
// Memory freed on the way (textures released, decoded copies once uploaded or dropped) is counted
// by the one memory policy (engine/render/MemoryReturn.h), which gives it back between frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/picture/DecodeWorker.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/picture/PictureLimits.h"
#include "engine/render/MemoryReturn.h"
#include "engine/render/sdl/BandFill.h"
#include "engine/render/sdl/TextureStore.h"
#include "engine/scene/PictureName.h"
#include "engine/screen/GameContext.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class PictureStreamer {
public:
    enum class Stage : std::uint8_t { Released, Told, Decoding, Decoded, Uploading, Live, Failed };

    // Pictures decoded ahead and waiting for their textures: at most this many here and as many
    // with the worker, so a screen's decoded pictures do not all sit in memory beside its
    // textures.
    static constexpr std::size_t kDecodedWaiting = 2;
    // And at most this many bytes decoded and not yet textures, unless one picture alone is more:
    // a full-screen picture is 3 to 4 MiB, so one of those at a time waits beside the textures.
    // The worker decodes the largest first, so the last on its way, with every other a texture
    // already, is a small one.
    static constexpr std::uint64_t kDecodedBytesWaiting = 4 * picture::kMiB;

    // Pictures whose decoding started before the renderer existed (the first screen's, while the
    // renderer is being made), for the streamer to take over with adopt(). Decoded under the
    // assumed limits; the renderer's own are checked again when they become textures. A picture
    // that is missing or refused is left to its first draw.
    struct EarlyPictures {
        std::unique_ptr<picture::DecodeWorker> worker;
        std::vector<PictureName> names;
    };
    static EarlyPictures decodeEarly(const std::vector<PictureName>& names,
                                     picture::PictureCatalogue& pictures);

    PictureStreamer(SDL_Renderer* renderer, TextureStore& store, MemoryReturn& memory);
    ~PictureStreamer();
    PictureStreamer(const PictureStreamer&) = delete;
    PictureStreamer& operator=(const PictureStreamer&) = delete;

    // The game whose pictures this draws: their files and verdicts are its catalogue's. The
    // renderer tells it before each frame; until then (and once that game has ended) the streamer
    // judges with a catalogue of its own.
    void drawFor(GameContext& game);

    // ---- drawing ----
    // The texture of the picture `name`, drawn now: live, or finished in this call; null when it
    // is missing or refused (its line told) and the placeholder is to be drawn.
    SDL_Texture* texture(PictureName name);
    SDL_Texture* texture(const std::string& name) { return texture(PictureName(name)); }
    // The texture of an embedded image, kept under `key`: live, or null while it is on its way
    // (asked for from the worker on the first call) or refused.
    SDL_Texture* embedded(PictureName key, const std::shared_ptr<const std::vector<unsigned char>>& bytes);

    // ---- ahead ----
    // Tells pictures that will be drawn soon; those not live or on their way already go to the
    // worker. A missing or refused picture is told in its line now, and not decoded.
    void tell(const std::vector<PictureName>& names);
    // Tells a frame animation's coming frames: decoded ahead, made textures when first shown.
    void tellComingFrames(const std::vector<PictureName>& names);
    void adopt(EarlyPictures early);
    // Makes textures of what the worker has decoded, within the per-frame pace; once a frame.
    void upload();
    void setUploadPace(int perFrame, double seconds) {
        pace_.perFrame = perFrame;
        pace_.seconds = seconds;
    }
    // Waits until the worker has decoded what it was given (tests and measurements).
    void waitForDecodes() { worker_->waitUntilIdle(); }

    // ---- the release rules (TextureStore.h), each also forgetting what was on its way ----
    void releaseLeftBehind(PictureName name);
    void releaseAllBut(const std::vector<PictureName>& keep);
    void lowMemory();
    // The render device was lost, and its textures with it: the next frame makes those it draws
    // again (a refused picture stays refused: the catalogue keeps why).
    void deviceLost();
    // The end of a frame: the idle rule.
    void endFrame();

    // ---- state ----
    Stage stage(PictureName name) const;
    struct Counts {
        std::uint64_t madeAhead = 0;      // textures of pictures decoded on the worker
        std::uint64_t decodedOnDraw = 0;  // pictures decoded on the loop's thread when first drawn
        int uploadsLastFrame = 0;         // textures upload() made in its last call
    };
    const Counts& counts() const { return counts_; }
    // Pictures on their way: queued, being decoded, or decoded and waiting for their texture.
    std::size_t onTheirWay() const;

    // The limits a picture is decoded under here: the renderer's largest texture (the assumed
    // one when it tells none; tests set a smaller one, as a tablet's GPU reports) and the budget.
    const picture::Limits& limits() const { return limits_; }
    void setMaxTextureSize(int width, int height) {
        limits_.maxWidth = width;
        limits_.maxHeight = height;
    }
    void setDecodedBytesBudget(std::uint64_t bytes) { limits_.maxDecodedBytes = bytes; }

private:
    picture::PictureCatalogue& pictures() const;
    Stage& stageOf(PictureName name);
    picture::DecodeWorker::Job jobFor(PictureName name, std::string location) const;
    // A decoded picture made a texture and kept now, or its refusal recorded.
    SDL_Texture* finish(picture::DecodeWorker::Result& result);
    SDL_Texture* finishAhead(picture::DecodeWorker::Result& result);
    SDL_Texture* finishFilling();
    SDL_Texture* fail(PictureName name, const std::string& reason, bool embedded);
    SDL_Texture* decodeHere(PictureName name);
    // Takes what the worker finished, as room allows.
    void takeDecoded();
    void tellOne(PictureName name, bool shownFirst);
    // Tells the worker how much decoded is here on its way to textures (it counts in transit).
    void tellHeld();
    // Forgets what is on its way for the pictures `goes` picks (decoded, being filled).
    template <class Goes>
    void dropOnTheirWay(Goes goes);
    void dropEverythingOnItsWay();

    GameContext::Presence game_;
    mutable picture::PictureCatalogue unbound_;
    SDL_Renderer* renderer_;
    TextureStore& store_;
    MemoryReturn& memory_;
    picture::Limits limits_;
    picture::PixelFormat format_;
    std::unique_ptr<picture::DecodeWorker> worker_ = std::make_unique<picture::DecodeWorker>();
    std::vector<Stage> stages_;                                // by picture name id
    std::vector<picture::DecodeWorker::Result> decoded_;       // taken from the worker, waiting their turn
    std::vector<picture::DecodeWorker::Result> comingFrames_;  // decoded, waiting to be shown
    std::vector<bool> shownFirst_;                             // by id: made a texture when first shown
    std::vector<picture::DecodeWorker::Result> taken_;         // reused for each take
    BandFill filling_;                                         // at most one at a time
    UploadPace pace_;
    Counts counts_;
};

}  // namespace engine::sdl
