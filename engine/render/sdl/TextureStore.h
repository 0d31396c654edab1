#pragma once
// The live textures of one SDL renderer, by picture name, and the rules by which they go. Each
// rule has one entry point, destroys what it picks and tells how many bytes went, for the memory
// policy (engine/render/MemoryReturn.h) to count:
//   - a picture the game has stopped showing (a frame animation's frame it moved on from);
//   - a screen change: all but what the incoming screen names;
//   - idle: unused for the idle limit, at a frame's end (ten seconds at 60 frames by default:
//     long enough for a blinking sprite, short after a screen change);
//   - low memory: all the last frame did not draw;
//   - a lost device: all, the built-ins too (their textures went with it).
// The store holds what the picture streamer (PictureStreamer.h) made; it decodes nothing. Two
// built-in textures are kept with it: a magenta and black checker for pictures that cannot be
// drawn, and a soft round dot for particles without a texture of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/PictureName.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class TextureStore {
public:
    static constexpr int kDefaultIdleFrames = 600;

    explicit TextureStore(SDL_Renderer* renderer, int idleFramesBeforeRelease = kDefaultIdleFrames);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The texture of `name` when held, counted as drawn this frame; null otherwise.
    SDL_Texture* use(PictureName name);
    // Counts a held texture as drawn this frame without drawing it (it lies under an opaque
    // picture), so it is kept as long as a drawn one.
    void touch(PictureName name);
    void keep(PictureName name, SDL_Texture* texture, bool opaque, std::size_t bytes);

    bool holds(PictureName name) const;
    bool holds(const std::string& name) const { return holds(PictureName(name)); }
    // Held, and every one of its pixels opaque.
    bool opaque(PictureName name) const;
    std::size_t size() const { return live_.size(); }

    SDL_Texture* placeholder();
    SDL_Texture* softDot();
    SDL_Texture* placeholderIfMade() const { return placeholder_; }

    // ---- the rules; each returns the bytes of the textures it destroyed ----
    std::size_t releaseLeftBehind(PictureName name);
    std::size_t releaseAllBut(const std::vector<PictureName>& keep);
    std::size_t releaseNotDrawnLastFrame();
    std::size_t releaseEverything();
    // The end of a frame: the idle rule, then the next frame begins.
    std::size_t endFrame();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsedFrame = 0;
        std::size_t bytes = 0;
        bool opaque = false;
    };
    template <class Goes>
    std::size_t releaseIf(Goes goes);

    SDL_Renderer* renderer_;
    int idleFrames_;
    std::uint64_t frame_ = 0;
    std::vector<Entry> entries_;       // by picture name id
    std::vector<std::uint32_t> live_;  // ids that hold a texture
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* softDot_ = nullptr;
};

}  // namespace engine::sdl
