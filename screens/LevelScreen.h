#pragma once
// Stand-in until the real screen lands.
#include <memory>

#include "engine/scene/Scene.h"

class LevelScreen : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<LevelScreen> create();
    bool init() override;
};
