/*
 * Turns picture files and embedded picture data into textures kept in a TextureStore, decoding
 * them ahead on a DecodeWorker where possible. Each name has an entry in stages_: telling moves it
 * to Told, takeDecoded to Decoded, and upload, which fills textures within a time budget per
 * frame, through Uploading to Live. A draw through texture() takes over a picture at whatever
 * stage it has reached, and decodes on the spot if nothing is ready. The stage is also the guard
 * against stale work: a worker's result is accepted only while its name is still Told. Bytes let
 * go along the way are reported to memory_.
 */
#include "engine/render/sdl/PictureStreamer.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/picture/PictureCatalogue.h"
#include "engine/render/sdl/ImageTextures.h"

namespace engine::sdl {
namespace {

using picture::DecodeWorker;

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Starts decoding before a renderer exists, so the default limits and the byte order for a null
// renderer are used. Empty names, duplicates and unusable files are skipped. The worker travels
// inside the returned value and has to reach adopt() for its pictures to become textures.
PictureStreamer::EarlyPictures PictureStreamer::decodeEarly(const std::vector<PictureName>& names,
                                                            picture::PictureCatalogue& pictures) {
    EarlyPictures early;
    early.worker = std::make_unique<DecodeWorker>();
    const picture::PixelFormat format = decodeFormatFor(nullptr);
    for (PictureName name : names) {
        if (name.empty() || std::find(early.names.begin(), early.names.end(), name) != early.names.end())
            continue;
        const picture::PictureFile& file = pictures.file(name);
        if (!file.usable()) continue;
        early.names.push_back(name);
        early.worker->submit({name,
                              file.location,
                              {},
                              picture::Limits{},
                              format,
                              std::uint64_t{file.width} * file.height * picture::kBytesPerPixel});
    }
    return early;
}

PictureStreamer::PictureStreamer(SDL_Renderer* renderer, TextureStore& store, MemoryReturn& memory)
    : renderer_(renderer), store_(store), memory_(memory), format_(decodeFormatFor(renderer)) {
    SDL_RendererInfo info{};
    // 0 means the renderer knows no limit; the assumed one stands then.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) limits_.maxWidth = info.max_texture_width;
        if (info.max_texture_height > 0) limits_.maxHeight = info.max_texture_height;
    }
}

// A picture still being filled has a texture the store has not been given, so it is dropped here.
PictureStreamer::~PictureStreamer() { filling_.drop(); }

void PictureStreamer::drawFor(GameContext& game) {
    if (!game_ || *game_ != &game) game_ = game.presence();
}

// game_ leads to a GameContext pointer that is read afresh on each call. When it is unset or null,
// the unbound_ catalogue stands in, so callers always get a reference they can use.
picture::PictureCatalogue& PictureStreamer::pictures() const {
    GameContext* game = game_ ? *game_ : nullptr;
    return game ? game->pictures() : unbound_;
}

// Grows the table to cover every name known so far, new entries starting as Released. The returned
// reference lasts only until a later call has to grow the table again.
PictureStreamer::Stage& PictureStreamer::stageOf(PictureName name) {
    if (name.id() >= stages_.size()) stages_.resize(PictureName::count(), Stage::Released);
    return stages_[name.id()];
}

// The stage as seen from outside, which can differ from the stored one. The store may let a
// texture go without stages_ being updated, so Live counts only while the store holds it; Decoding
// is worked out from the worker here and never written to stages_ by these methods.
PictureStreamer::Stage PictureStreamer::stage(PictureName name) const {
    const Stage s = name.id() < stages_.size() ? stages_[name.id()] : Stage::Released;
    if (s == Stage::Live && !store_.holds(name)) return Stage::Released;
    if (s == Stage::Told && worker_->decoding(name)) return Stage::Decoding;
    return s;
}

// The last field is the expected decoded size. The width is widened first so that the product is
// formed in 64 bits: 65536 x 65536 would wrap to 0 in 32.
DecodeWorker::Job PictureStreamer::jobFor(PictureName name, std::string location) const {
    const picture::PictureFile& file = pictures().file(name);
    return {name,    std::move(location),
            {},      limits_,
            format_, std::uint64_t{file.width} * file.height * picture::kBytesPerPixel};
}

// Gives the worker a fresh total, not a difference, of the decoded bytes that have left it but are
// not yet released: the picture being filled and both waiting lists.
void PictureStreamer::tellHeld() {
    std::uint64_t held = filling_.decodedBytes();
    for (const DecodeWorker::Result& r : decoded_) held += r.picture.image.bytes();
    for (const DecodeWorker::Result& r : comingFrames_) held += r.picture.image.bytes();
    worker_->setHeldElsewhere(held);
}

// Failed is lasting: texture(), embedded() and tellOne() all stop at it, so a bad picture is not
// tried again on every frame. deviceLost() resets it.
SDL_Texture* PictureStreamer::fail(PictureName name, const std::string& reason, bool embedded) {
    stageOf(name) = Stage::Failed;
    pictures().refuse(
        name, reason,
        embedded ? picture::PictureCatalogue::Kind::Embedded : picture::PictureCatalogue::Kind::File);
    return nullptr;
}

// The common end of every picture made whole: checks the refusal, then the size, then makes the
// texture and hands it to the store. The decoded image in `r` is emptied on the way, so a caller
// must not use it afterwards.
SDL_Texture* PictureStreamer::finish(DecodeWorker::Result& r) {
    if (!r.picture.ok()) return fail(r.key, r.picture.refusal, r.embedded);
    picture::DecodedImage& image = r.picture.image;
    // Decoded under the limits of when it was asked for (the assumed ones, before the renderer
    // existed): this renderer's are checked again.
    if (std::string tooLarge = picture::sizeVerdict(static_cast<std::uint64_t>(image.width),
                                                    static_cast<std::uint64_t>(image.height), limits_);
        !tooLarge.empty()) {
        memory_.freed(image.bytes());
        image = {};
        return fail(r.key, tooLarge, r.embedded);
    }
    SDL_Texture* t = makeTexture(renderer_, image);
    memory_.freed(image.bytes());
    // Size and opacity are read before the image is emptied below, because the store needs both.
    const std::size_t bytes = image.bytes();
    const bool opaque = image.opaque;
    image = {};  // the decoded copy goes now that the texture holds it
    if (!t)
        return fail(r.key, std::string("the renderer cannot make its texture: ") + SDL_GetError(),
                    r.embedded);
    store_.keep(r.key, t, opaque, bytes);
    stageOf(r.key) = Stage::Live;
    return t;
}

SDL_Texture* PictureStreamer::finishAhead(DecodeWorker::Result& r) {
    SDL_Texture* t = finish(r);
    if (t) ++counts_.madeAhead;
    return t;
}

// Call only once every row is filled. The key is read before the texture is taken out of filling_,
// and the store holds the texture from here on.
SDL_Texture* PictureStreamer::finishFilling() {
    const PictureName key = filling_.key();
    bool opaque = false;
    std::size_t bytes = 0, freed = 0;
    SDL_Texture* t = filling_.takeTexture(opaque, bytes, freed);
    memory_.freed(freed);
    store_.keep(key, t, opaque, bytes);
    stageOf(key) = Stage::Live;
    ++counts_.madeAhead;
    return t;
}

// Decodes on the calling thread, so the draw waits for it. An empty location means the catalogue
// does not admit the picture, and the name is marked Failed.
SDL_Texture* PictureStreamer::decodeHere(PictureName name) {
    std::string location = pictures().admit(name, limits_);
    if (location.empty()) {
        stageOf(name) = Stage::Failed;
        return nullptr;
    }
    DecodeWorker::Result r = DecodeWorker::decode(jobFor(name, std::move(location)));
    ++counts_.decodedOnDraw;
    return finish(r);
}

// Returns the texture in this same call, whatever work that takes, or null if the picture is empty
// or has failed. A Live name that gets past the store lookup has lost its texture, so it is
// decoded again like a Released one.
SDL_Texture* PictureStreamer::texture(PictureName name) {
    if (name.empty()) return nullptr;
    if (SDL_Texture* t = store_.use(name)) return t;
    switch (stageOf(name)) {
        case Stage::Failed:
            return nullptr;
        case Stage::Uploading: {
            // Drawn before it is whole: the rest is filled now.
            double filled = 0;
            SDL_Texture* t = nullptr;
            // The negative budget asks for all remaining rows. If filling fails, the decoded
            // picture is taken back and made into a texture in one go.
            if (filling_.fill(-1, filled)) {
                t = finishFilling();
            } else {
                DecodeWorker::Result r = filling_.giveBack();
                t = finishAhead(r);
            }
            tellHeld();
            return t;
        }
        case Stage::Decoded:
            // Decoded does not say which list holds the picture, so both are searched.
            for (std::vector<DecodeWorker::Result>* waiting : {&decoded_, &comingFrames_}) {
                const auto found = std::find_if(waiting->begin(), waiting->end(),
                                                [&](const DecodeWorker::Result& r) { return r.key == name; });
                if (found == waiting->end()) continue;
                DecodeWorker::Result r = std::move(*found);
                waiting->erase(found);
                tellHeld();
                return finishAhead(r);
            }
            break;
        case Stage::Told: {
            // Drawn before its turn: taken now, waiting for the worker if it holds it; one still
            // queued is decoded here instead.
            DecodeWorker::Result r;
            // Whether claimed or decoded here, the name leaves Told, so takeDecoded discards any
            // result the worker still delivers for it.
            if (worker_->claim(name, r)) return finishAhead(r);
            break;
        }
        default:
            break;
    }
    return decodeHere(name);
}

// Unlike texture(), this does not decode on the calling thread: it queues the data ahead of other
// jobs and returns null until the picture is ready, so the caller has to ask again on later
// frames.
SDL_Texture* PictureStreamer::embedded(PictureName key,
                                       const std::shared_ptr<const std::vector<unsigned char>>& bytes) {
    if (key.empty() || !bytes) return nullptr;
    if (SDL_Texture* t = store_.use(key)) return t;
    Stage& s = stageOf(key);
    if (s == Stage::Decoded) {
        const auto waiting = std::find_if(decoded_.begin(), decoded_.end(),
                                          [&](const DecodeWorker::Result& r) { return r.key == key; });
        if (waiting != decoded_.end()) {
            DecodeWorker::Result r = std::move(*waiting);
            decoded_.erase(waiting);
            tellHeld();
            return finishAhead(r);
        }
    }
    // Live here means the store has let the texture go, since the lookup above found none. Told
    // falls through to null: the job is already with the worker.
    if (s == Stage::Released || s == Stage::Live || s == Stage::Decoded) {
        if (pictures().refused(key)) {
            s = Stage::Failed;
            return nullptr;
        }
        s = Stage::Told;
        worker_->setMostWaiting(kDecodedWaiting, kDecodedBytesWaiting);
        worker_->submitFirst({key, {}, bytes, limits_, format_});
    }
    return nullptr;
}

void PictureStreamer::tell(const std::vector<PictureName>& names) {
    for (PictureName name : names) tellOne(name, false);
}

void PictureStreamer::tellComingFrames(const std::vector<PictureName>& names) {
    for (PictureName name : names) tellOne(name, true);
}

// Names already on their way or failed are left alone, so the first telling also decides the
// `shownFirst` flag. Flagged pictures go to comingFrames_ once decoded, which upload() does not
// turn into textures: theirs are made when they are drawn.
void PictureStreamer::tellOne(PictureName name, bool shownFirst) {
    if (name.empty() || store_.holds(name)) return;
    Stage& s = stageOf(name);
    if (s == Stage::Told || s == Stage::Decoded || s == Stage::Uploading || s == Stage::Failed) return;
    std::string location = pictures().admit(name, limits_);
    if (location.empty()) {
        stageOf(name) = Stage::Failed;
        return;
    }
    if (name.id() >= shownFirst_.size()) shownFirst_.resize(PictureName::count(), false);
    shownFirst_[name.id()] = shownFirst;
    stageOf(name) = Stage::Told;
    // Only now: the first screen's pictures, decoded before the renderer existed, are all drawn
    // by its first frame, so none of them waits.
    worker_->setMostWaiting(kDecodedWaiting, kDecodedBytesWaiting);
    worker_->submit(jobFor(name, std::move(location)));
}

// The old worker's jobs have to be cancelled before it is replaced. The early names are then
// marked Told, without which takeDecoded would throw their results away; names already held or
// failed are left unmarked so that theirs are.
void PictureStreamer::adopt(EarlyPictures early) {
    if (!early.worker) return;
    // What this streamer sent its own worker stays there; its pictures are decoded on draw instead.
    dropEverythingOnItsWay();
    worker_ = std::move(early.worker);
    for (PictureName name : early.names) {
        Stage& s = stageOf(name);
        if (!store_.holds(name) && s != Stage::Failed) s = Stage::Told;
    }
}

void PictureStreamer::takeDecoded() {
    if (decoded_.size() >= kDecodedWaiting) return;
    // Takes only as many as there are free places in decoded_; the rest stay with the worker.
    worker_->takeFinished(taken_, kDecodedWaiting - decoded_.size());
    for (DecodeWorker::Result& r : taken_) {
        Stage& s = stageOf(r.key);
        if (s != Stage::Told) {
            // Drawn already, or released meanwhile.
            memory_.freed(r.picture.image.bytes());
            continue;
        }
        s = Stage::Decoded;
        const bool shownFirst = r.key.id() < shownFirst_.size() && shownFirst_[r.key.id()];
        (shownFirst ? comingFrames_ : decoded_).push_back(std::move(r));
    }
    taken_.clear();
}

// Works in rounds: each picks up the next decoded picture if none is being filled, then fills some
// of its rows. A large picture may span several frames, staying in filling_ between calls. The
// count covers pictures finished or failed, not bands, and ends the loop at pace_.perFrame.
void PictureStreamer::upload() {
    counts_.uploadsLastFrame = 0;
    takeDecoded();
    if (decoded_.empty() && !filling_.active()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto spent = [start] { return secondsSince(start); };
    std::size_t used = 0;
    bool any = false;
    while (counts_.uploadsLastFrame < pace_.perFrame) {
        if (!filling_.active()) {
            if (used >= decoded_.size()) break;
            DecodeWorker::Result& r = decoded_[used];
            const double bytes = static_cast<double>(r.picture.image.bytes());
            // The next is taken only when its first band fits, at the cost per byte of those
            // filled before: a small picture's time says nothing of a full-screen one's.
            if (any && spent() + pace_.secondsFor(std::min(bytes, UploadPace::kBandBytes)) > pace_.seconds)
                break;
            ++used;
            any = true;
            const bool fits =
                r.picture.ok() &&
                picture::sizeVerdict(static_cast<std::uint64_t>(r.picture.image.width),
                                     static_cast<std::uint64_t>(r.picture.image.height), limits_)
                    .empty();
            // Refusals, small pictures and formats the renderer takes only converted are made whole.
            if (r.embedded || !fits || !filling_.start(renderer_, r)) {
                finishAhead(r);
                ++counts_.uploadsLastFrame;
                continue;
            }
            stageOf(filling_.key()) = Stage::Uploading;
        }
        const double left = pace_.seconds - spent();
        // A picture started in this round has no rows yet and passed the time check above, so only
        // one already begun can stop here. The first band of a frame is filled regardless.
        if (any && filling_.rowsFilled() > 0 && left < pace_.secondsFor(UploadPace::kBandBytes)) break;
        any = true;
        const Uint64 before = SDL_GetPerformanceCounter();
        double filled = 0;
        // The remaining time is turned into bytes: 0.002 s at 1e-9 s a byte allows 2,000,000. One
        // band is the least, which also covers a remainder that is zero or negative.
        if (!filling_.fill(std::max(UploadPace::kBandBytes, left / pace_.secondsPerByte), filled)) {
            // Made whole the ordinary way instead, which reports what fails.
            DecodeWorker::Result r = filling_.giveBack();
            finishAhead(r);
            ++counts_.uploadsLastFrame;
            continue;
        }
        pace_.learn(filled, secondsSince(before));
        if (filling_.whole()) {
            finishFilling();
            ++counts_.uploadsLastFrame;
        }
    }
    // Used entries are erased together after the loop, so indexes and references into decoded_
    // stay valid while it runs.
    decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(used));
    tellHeld();
}

// Drops the decoded pictures whose name `goes` accepts, from the one being filled and both waiting
// lists. Jobs still with the worker are not touched and stay Told.
template <class Goes>
void PictureStreamer::dropOnTheirWay(Goes goes) {
    if (filling_.active() && goes(filling_.key())) {
        // The stage is set before the drop because the key is read from filling_.
        stageOf(filling_.key()) = Stage::Released;
        memory_.freed(filling_.drop());
    }
    for (std::vector<DecodeWorker::Result>* waiting : {&decoded_, &comingFrames_}) {
        std::erase_if(*waiting, [&](DecodeWorker::Result& r) {
            if (!goes(r.key)) return false;
            stageOf(r.key) = Stage::Released;
            memory_.freed(r.picture.image.bytes());
            return true;
        });
    }
    tellHeld();
}

// Also clears what the worker holds. Told names return to Released, so a result that still arrives
// after the cancel is discarded by takeDecoded, and the picture can be told again.
void PictureStreamer::dropEverythingOnItsWay() {
    dropOnTheirWay([](PictureName) { return true; });
    worker_->cancelAll();
    for (Stage& s : stages_)
        if (s == Stage::Told) s = Stage::Released;
}

void PictureStreamer::releaseLeftBehind(PictureName name) {
    if (name.empty()) return;
    memory_.freed(store_.releaseLeftBehind(name));
    dropOnTheirWay([name](PictureName n) { return n == name; });
}

void PictureStreamer::releaseAllBut(const std::vector<PictureName>& keep) {
    memory_.freed(store_.releaseAllBut(keep));
    dropOnTheirWay([&keep](PictureName n) { return std::find(keep.begin(), keep.end(), n) == keep.end(); });
}

void PictureStreamer::lowMemory() {
    // Pictures decoded ahead are not in use either: they are decoded again when drawn.
    dropEverythingOnItsWay();
    memory_.freed(store_.releaseNotDrawnLastFrame());
    memory_.now();  // the system wants it back, not the heap
}

// Every texture is given up, and every stage goes back to Released, Failed included, so each
// picture may be tried again.
void PictureStreamer::deviceLost() {
    dropEverythingOnItsWay();
    memory_.freed(store_.releaseEverything());
    std::fill(stages_.begin(), stages_.end(), Stage::Released);
    memory_.now();
}

// The store may release textures here while their stages still say Live; stage(), tellOne() and
// the draw paths ask the store for that reason.
void PictureStreamer::endFrame() { memory_.freed(store_.endFrame()); }

std::size_t PictureStreamer::onTheirWay() const {
    return decoded_.size() + comingFrames_.size() + worker_->outstanding() + (filling_.active() ? 1 : 0);
}

}  // namespace engine::sdl
