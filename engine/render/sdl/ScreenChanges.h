#pragma once
// What the textures do around a screen change, told from the running scene a frame draws: when a
// fade starts, the textures the old scene does not show and the new one does not name are
// released, and the pictures the incoming scene shows are decoded ahead, so that they are
// textures by the time it comes up from black; when the old scene is hidden at the fade's
// middle, and again when the fade ends, the textures that no node of the new scene names are
// released, so a departed screen's pictures do not stay in memory. Pictures the game says are
// coming (PictureHints.h) are decoded ahead as they are told, and kept through the change; those
// it says it has stopped showing are released once no node names them. The textures of what was
// decoded are made afterwards (PictureStreamer::upload), once the frame's releases are done.
#include <cstdint>
#include <vector>

#include "engine/scene/PictureName.h"

namespace engine {
class Node;
class ScreenController;
}  // namespace engine

namespace engine::sdl {

class PictureStreamer;

// The pictures of the tree under `root`, into `out` (cleared first; a name may repeat). Shown:
// only what the tree draws as it stands, `root` counted as visible (an incoming scene is hidden
// until the fade's middle), whatever the opacity; a node shrunk to scale 0 draws nothing, nor do
// its children. All: every node's, hidden ones too, particle
// systems' embedded images among them.
enum class PictureWalk { Shown, All };
void picturesOf(const Node* root, PictureWalk which, std::vector<PictureName>& out);

class ScreenChanges {
public:
    // Before a frame of `controller` is drawn with `pictures`.
    void beforeFrame(const ScreenController& controller, PictureStreamer& pictures);

private:
    // Releases every texture that no node under `scene` names and that was not told as coming.
    void releaseAllBut(const Node* scene, PictureStreamer& pictures);
    void releaseLeft(const ScreenController& controller, PictureStreamer& pictures);

    const void* fade_ = nullptr;  // the fade seen running last frame, compared only
    bool pastMiddle_ = false;     // its old scene has been hidden
    std::uint64_t hintsSeen_ = 0;
    std::vector<PictureName> hinted_;  // told as coming while a change was pending or fading
    std::vector<PictureName> names_, scratch_, left_, keep_;
};

}  // namespace engine::sdl
