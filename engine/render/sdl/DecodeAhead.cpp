#include "engine/render/sdl/DecodeAhead.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <iterator>

#include "engine/core/AssetSource.h"

namespace engine::sdl {
namespace {
void convertForItsTexture(DecodedPicture& picture, std::uint32_t format) {
    SDL_Surface* s = picture.surface.get();
    if (!s || format == 0 || s->format->BytesPerPixel != 3 || s->format->Amask || s->format->palette ||
        SDL_HasColorKey(s))
        return;
    // Left as it is when this fails: the texture is then made from it the ordinary way.
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0)) {
        const std::size_t freed = static_cast<std::size_t>(s->h) * static_cast<std::size_t>(s->pitch);
        picture.surface.reset(converted);
        // The picture as decoded, gone; kept in this thread's heap it would sit beside the
        // converted copy, and the texture made from that, until the next screen change.
        if (freed >= kBytesWorthGivingBack) giveBackFreedMemory();
    }
}

// SDL keeps one description of each pixel format, shared by every surface of that format and
// made by the first of them, under a lock of its own that the thread checker cannot see into.
// Made on the caller's thread before the worker has a job that needs them, and kept for the
// process, the formats of the worker's surfaces are never first made there and then read on
// the loop's thread (the picture's own format, and the texture's it is converted to).
void makeSharedFormats(std::uint32_t converted) {
    static std::mutex made;
    static std::vector<std::uint32_t> formats;
    std::lock_guard<std::mutex> lock(made);
    for (std::uint32_t f : {std::uint32_t{SDL_PIXELFORMAT_RGB24}, std::uint32_t{SDL_PIXELFORMAT_RGBA32}, converted}) {
        if (f == 0 || std::find(formats.begin(), formats.end(), f) != formats.end()) continue;
        if (SDL_AllocFormat(f)) formats.push_back(f);
    }
}
}  // namespace

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queued_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void DecodeAhead::submit(Job job) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable()) {
        // SDL_image sets its loaders up once; done here, on the caller's thread, so the worker's
        // first decode does not race another thread's.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_TIF);
        worker_ = std::thread([this] { run(); });
    }
    makeSharedFormats(job.formatWithoutAlpha);
    queued_.push_back(std::move(job));
    wake_.notify_one();
}

void DecodeAhead::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!queued_.empty() && finished_.size() < mostWaiting_); });
        if (stopping_) return;
        Job job = std::move(queued_.front());
        queued_.pop_front();
        busy_ = true;
        busyKey_ = job.key;
        busyCancelled_ = false;
        lock.unlock();

        Result r;
        r.key = job.key;
        r.location = std::move(job.location);
        std::vector<unsigned char> bytes;
        bool truncated = false;
        if (!assets::readLocated(r.location, bytes, static_cast<std::size_t>(job.maxFileBytes), &truncated) ||
            truncated)
            r.unread = true;
        else
            r.picture = decodePicture(bytes.data(), bytes.size(), job.limits);
        convertForItsTexture(r.picture, job.formatWithoutAlpha);

        lock.lock();
        busy_ = false;
        if (!busyCancelled_) finished_.push_back(std::move(r));
        done_.notify_all();
    }
}

void DecodeAhead::takeFinished(std::vector<Result>& out, std::size_t most) {
    out.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t n = std::min(most, finished_.size());
        if (n == 0) return;
        std::move(finished_.begin(), finished_.begin() + static_cast<std::ptrdiff_t>(n), std::back_inserter(out));
        finished_.erase(finished_.begin(), finished_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    wake_.notify_one();
}

void DecodeAhead::setMostWaiting(std::size_t most) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        mostWaiting_ = most;
    }
    wake_.notify_one();
}

bool DecodeAhead::claim(PictureName key, Result& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto queued = std::find_if(queued_.begin(), queued_.end(), [key](const Job& j) { return j.key == key; });
    if (queued != queued_.end()) {
        queued_.erase(queued);
        return false;
    }
    done_.wait(lock, [this, key] { return !busy_ || busyKey_ != key || busyCancelled_; });
    const auto found = std::find_if(finished_.begin(), finished_.end(), [key](const Result& r) { return r.key == key; });
    if (found == finished_.end()) return false;
    out = std::move(*found);
    finished_.erase(found);
    lock.unlock();
    wake_.notify_one();
    return true;
}

void DecodeAhead::cancelAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.clear();
    finished_.clear();
    if (busy_) busyCancelled_ = true;
    done_.notify_all();
}

std::size_t DecodeAhead::outstanding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size() + finished_.size() + (busy_ && !busyCancelled_ ? 1 : 0);
}

void DecodeAhead::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_ && (queued_.empty() || finished_.size() >= mostWaiting_); });
}

}  // namespace engine::sdl
