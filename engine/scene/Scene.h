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
    // Sizes the layer to the design area; false only if there is no screen controller.
    virtual bool init();
};

}  // namespace engine
