#pragma once
// What a frame draws, in order, flattened from the scene graph: every visible sprite, filled
// rectangle and particle with its world transform, opacity, colour and flip. Renderers and
// benchmarks walk this list; it needs no graphics library.
//
// An item names its picture by interned id (PictureName), never by a view into a node, so an
// item kept after its node has gone still names a picture; `node` is for comparing only.
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Color.h"
#include "engine/scene/PictureName.h"

namespace engine {

class Node;
class ParticleSystem;
class ScreenController;

struct DrawItem {
    enum class Kind { Picture, Fill, Particle };
    Kind kind = Kind::Picture;
    const Node* node = nullptr;
    PictureName picture;        // Picture and Particle (texture name); empty for Fill
    PictureName embedded;       // Particle: key of the system's embedded texture, empty if none
    Size size;                  // content size (Particle: the particle's size)
    AffineTransform transform;  // content space to design space
    Color3B color;
    float alpha = 1.0f;  // 0..1
    bool flipX = false;
    bool placeholder = false;  // a missing picture
    bool additive = false;     // particles with additive blending
};

// True when `item` covers no pixel however it is drawn: no area, or squashed flat (a sprite at
// scale 0, as the level selection's waiting cards and curtain are).
inline bool coversNoPixel(const DrawItem& item) {
    const AffineTransform& t = item.transform;
    return item.size.width == 0 || item.size.height == 0 || t.a * t.d - t.b * t.c == 0;
}

// Items of the scene under `root` (the running scene when null), back to front, into `out`,
// which is cleared first and keeps its storage, so a list reused frame after frame allocates
// nothing once it has grown to the scene's size.
void buildDrawList(const ScreenController& controller, std::vector<DrawItem>& out,
                   const Node* root = nullptr);
std::vector<DrawItem> buildDrawList(const ScreenController& controller, const Node* root = nullptr);

}  // namespace engine
