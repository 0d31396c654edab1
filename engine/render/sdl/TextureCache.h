#pragma once
// Textures of one SDL renderer, decoded with SDL_image on first use and kept by name. A texture
// that no frame has drawn for a while is released, so the pictures of a screen that is gone do
// not stay in memory. A picture that is missing or cannot be decoded is reported once and has no
// texture; the renderer draws its placeholder instead.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class TextureCache {
public:
    // Ten seconds at 60 frames: long enough for a blinking sprite, short after a screen change.
    static constexpr int kDefaultIdleFrames = 600;

    explicit TextureCache(SDL_Renderer* renderer, int idleFramesBeforeRelease = kDefaultIdleFrames);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture found by name through the asset search; null when missing or undecodable.
    SDL_Texture* picture(const std::string& name);
    // An image held in memory (a particle file's embedded texture), cached under `key`.
    SDL_Texture* fromBytes(const std::string& key, const std::vector<unsigned char>& bytes);

    // Built-in textures, never released: a magenta and black checker for missing pictures, and a
    // soft round dot for particles without a texture of their own.
    SDL_Texture* placeholder();
    SDL_Texture* softDot();

    // Ends a frame: releases the textures that went unused for the idle limit.
    void endFrame();
    // Low memory: releases every texture the last frame did not draw.
    void releaseUnused();
    // The render device was lost (its textures with it): forgets every texture, built-ins too,
    // so the next frame makes the ones it draws again. Failed pictures are tried again.
    void releaseAll();

    bool holds(const std::string& key) const { return entries_.count(key) != 0; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsedFrame = 0;
    };
    SDL_Texture* use(const std::string& key);
    SDL_Texture* keep(const std::string& key, SDL_Texture* texture);

    SDL_Renderer* renderer_;
    int idleFrames_;
    std::uint64_t frame_ = 0;
    std::map<std::string, Entry> entries_;
    std::set<std::string> failed_;  // reported once, not retried
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* softDot_ = nullptr;
};

}  // namespace engine::sdl
