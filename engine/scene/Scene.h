#pragma once
// Roots and screens. A scene's content is the design area and it scales about its top-centre
// point; a layer covers the screen and scales about the screen's centre.
#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
    // Sizes the layer to the design area; false only if it belongs to no game.
    virtual bool init();
};

// The design area of the game `node` belongs to (1024 x 768 when it belongs to none).
Size designSizeOf(const Node& node);

}  // namespace engine
