/*
 * Uploads one large picture over several calls. start() takes the decoded result and makes an
 * empty texture, fill() copies the next rows until whole(), and takeTexture(), drop() or
 * giveBack() ends it. A set texture_ marks a fill under way; rows_ is reset only by start().
 */
#include "engine/render/sdl/BandFill.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/render/sdl/ImageTextures.h"

namespace engine::sdl {

bool BandFill::start(SDL_Renderer* renderer, picture::DecodeWorker::Result& result) {
    const picture::DecodedImage& image = result.picture.image;
    if (texture_ || image.empty() || static_cast<double>(image.bytes()) < 2 * UploadPace::kBandBytes)
        return false;
    SDL_Texture* t = emptyTextureFor(renderer, image);
    if (!t) return false;
    // Moved only once the texture exists, so a refused result stays with the caller.
    result_ = std::move(result);
    texture_ = t;
    rows_ = 0;
    return true;
}

bool BandFill::fill(double bytes, double& filled) {
    const picture::DecodedImage& image = result_.picture.image;
    const double pitch = static_cast<double>(image.pitch());
    // With a pitch of 7680 bytes, 1 MiB gives 136 whole rows; a budget smaller than one row still
    // copies one, so the fill moves on.
    const int rows = bytes < 0 ? image.height - rows_
                               : std::clamp(static_cast<int>(bytes / pitch), 1, image.height - rows_);
    if (!fillRows(texture_, image, rows_, rows)) return false;
    rows_ += rows;
    filled = rows * pitch;
    return true;
}

bool BandFill::whole() const { return texture_ && rows_ >= result_.picture.image.height; }

SDL_Texture* BandFill::takeTexture(bool& opaque, std::size_t& textureBytes, std::size_t& freedBytes) {
    SDL_Texture* t = texture_;
    // Opacity and size have to be read before result_ is emptied below.
    opaque = result_.picture.image.opaque;
    textureBytes = freedBytes = result_.picture.image.bytes();
    texture_ = nullptr;
    result_ = {};
    return t;
}

std::size_t BandFill::drop() {
    if (!texture_) return 0;
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    // The texture's bytes and the decoded copy's.
    const std::size_t freed = 2 * result_.picture.image.bytes();
    result_ = {};
    return freed;
}

picture::DecodeWorker::Result BandFill::giveBack() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    picture::DecodeWorker::Result r = std::move(result_);
    result_ = {};
    return r;
}

}  // namespace engine::sdl
