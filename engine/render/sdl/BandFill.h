#pragma once
// A large decoded picture's texture filled a band of rows at a time, over frames, so that no
// frame copies a whole full-screen picture; and the pace of uploads within a frame, learnt from
// what the bands filled so far cost per byte.
#include <cstddef>
#include <cstdint>

#include "engine/picture/DecodeWorker.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

struct UploadPace {
    // Textures made from pictures decoded ahead, in one frame: at most this many, and no more
    // once the next would take the frame past this much on them (of 16.7 ms; the rest is the
    // game's).
    static constexpr int kDefaultUploadsPerFrame = 2;
    static constexpr double kDefaultUploadSeconds = 0.003;
    // A large picture's texture is filled in bands of about this many bytes.
    static constexpr double kBandBytes = 1024.0 * 1024;
    // Only bands at least this large teach the cost per byte: a small one's time is mostly the call.
    static constexpr double kBytesToLearnFrom = 256.0 * 1024;

    int perFrame = kDefaultUploadsPerFrame;
    double seconds = kDefaultUploadSeconds;
    double secondsPerByte = 1e-3 / (1024.0 * 1024.0);  // at first 1 ms a MiB

    double secondsFor(double bytes) const { return bytes * secondsPerByte; }
    void learn(double bytes, double took) {
        if (bytes >= kBytesToLearnFrom) secondsPerByte = 0.75 * secondsPerByte + 0.25 * (took / bytes);
    }
};

class BandFill {
public:
    // Starts filling a texture for `result`'s image; false (and `result` left as it was) when it
    // is to be made whole instead: too small to be worth bands, or in a format the renderer takes
    // only converted.
    bool start(SDL_Renderer* renderer, picture::DecodeWorker::Result& result);
    bool active() const { return texture_ != nullptr; }
    PictureName key() const { return result_.key; }
    int rowsFilled() const { return rows_; }
    // The bytes of the decoded copy it fills from.
    std::size_t decodedBytes() const { return texture_ ? result_.picture.image.bytes() : 0; }
    // Fills up to `bytes` more (all that is left when negative); false when SDL fails.
    bool fill(double bytes, double& filled);
    bool whole() const;
    // The texture, once whole, handed over with the picture's opacity and size; the decoded copy
    // is freed and its bytes returned.
    SDL_Texture* takeTexture(bool& opaque, std::size_t& textureBytes, std::size_t& freedBytes);
    // Gives up: the texture is destroyed and the decoded copy freed; its bytes returned.
    std::size_t drop();
    // The decoded picture, given back to be made whole the ordinary way.
    picture::DecodeWorker::Result giveBack();

private:
    picture::DecodeWorker::Result result_;
    SDL_Texture* texture_ = nullptr;
    int rows_ = 0;
};

}  // namespace engine::sdl
