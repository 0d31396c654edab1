#pragma once
// Draws a frame's draw list through an SDL renderer: each item is a quad of two triangles,
// placed by its world transform and then stretched from the design area over the renderer's
// output (exact fit, y flipped), with its colour and opacity as vertex colour, mirrored when
// flipped, and added onto what is below for additive particles. Consecutive quads with the same
// texture and blend mode go to SDL as one SDL_RenderGeometry call, in draw order.
//
// Every quad is cut to the output before SDL sees it (QuadClip.h), so no call draws a rectangle
// far outside the window, whatever a picture or its scale claims.
//
// Two shortcuts that leave every pixel as it was: a fully opaque picture drawn at full opacity
// is copied, not blended (blending it gives the same pixels, and a software renderer pays for
// every blended pixel); and what lies under an opaque picture or filled rectangle that covers
// the whole output is not drawn at all (a full-screen curtain, a fade at its darkest).
#include <SDL2/SDL_render.h>

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/MemoryReturn.h"
#include "engine/render/sdl/PictureStreamer.h"
#include "engine/render/sdl/ScreenChanges.h"
#include "engine/render/sdl/TextureStore.h"

namespace engine {
class ScreenController;
}

namespace engine::sdl {

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer,
                         int idleFramesBeforeRelease = TextureStore::kDefaultIdleFrames);

    // Clears to black and draws the running scene of `controller`; the caller presents. Around a
    // screen change its textures are decoded ahead and released (ScreenChanges.h).
    void drawFrame(const ScreenController& controller);
    // Clears to black and draws `items`, the design area `design` filling the whole output.
    void drawFrame(const std::vector<DrawItem>& items, Size design);

    SDL_Renderer* renderer() const { return renderer_; }
    // Its live textures, and how each picture comes to be one.
    TextureStore& store() { return store_; }
    PictureStreamer& streamer() { return streamer_; }
    const MemoryReturn& memory() const { return memory_; }
    // SDL draw calls the last frame made (one per run of quads sharing texture and blend mode).
    int drawCalls() const { return drawCalls_; }
    // Items the last frame left undrawn because an opaque item above them covered the output.
    int hiddenItems() const { return hidden_; }
    // Both shortcuts on (the default) or off, to compare what they draw.
    void setOpaqueShortcuts(bool on) { shortcuts_ = on; }

    enum class Blend : unsigned char { Blend, Add, Copy };

    // The texture `item` is drawn with (the placeholder for a picture that cannot be drawn, the
    // soft dot for particles without a texture of their own); null for a filled rectangle.
    SDL_Texture* textureFor(const DrawItem& item);

private:
    void drawItems(const std::vector<DrawItem>& items, Size design);
    void addQuad(const DrawItem& item, float sx, float sy, float outWidth, float outHeight);
    // The index of the topmost item that hides everything under it in a `w` x `h` output, or 0.
    std::size_t firstVisible(const std::vector<DrawItem>& items, float sx, float sy, int w, int h);
    bool isOpaque(const DrawItem& item, SDL_Texture* texture) const;
    void drawRun();

    SDL_Renderer* renderer_;
    TextureStore store_;
    MemoryReturn memory_;
    PictureStreamer streamer_;
    ScreenChanges changes_;
    std::vector<DrawItem> items_;  // reused frame after frame
    // The run under way: its texture (null for filled rectangles), blend mode and geometry.
    SDL_Texture* runTexture_ = nullptr;
    Blend runBlend_ = Blend::Blend;
    std::vector<SDL_Vertex> vertices_;  // reused frame after frame, like the index list
    std::vector<int> indices_;
    int drawCalls_ = 0;
    int hidden_ = 0;
    bool shortcuts_ = true;
};

}  // namespace engine::sdl
