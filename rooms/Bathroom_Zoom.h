#pragma once
// Stand-in until the room lands.
#include <memory>

#include "engine/scene/Scene.h"

class Bathroom_Zoom : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Bathroom_Zoom> create();
    bool init() override;
};
