#pragma once
// What a frame draws, in order, flattened from the scene graph: every visible sprite, filled
// rectangle and particle with its world transform, opacity, colour and flip. Renderers and
// benchmarks walk this list; it needs no graphics library.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Color.h"

namespace engine {

class Node;
class ScreenController;

struct DrawItem {
    enum class Kind { Picture, Fill, Particle };
    Kind kind = Kind::Picture;
    const Node* node = nullptr;
    std::string picture;        // Picture and Particle (texture name); empty for Fill
    Size size;                  // content size (Particle: the particle's size)
    AffineTransform transform;  // content space to design space
    Color3B color;
    float alpha = 1.0f;  // 0..1
    bool flipX = false;
    bool placeholder = false;  // a missing picture
    bool additive = false;     // particles with additive blending
};

// Items of the scene under `root` (the running scene when null), back to front.
std::vector<DrawItem> buildDrawList(const ScreenController& controller, const Node* root = nullptr);

}  // namespace engine
