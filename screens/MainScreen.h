#pragma once
// Stand-in until the real screen lands.
#include <memory>

#include "engine/scene/Scene.h"

class MainScreen : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<MainScreen> create();
    bool init() override;
};
