#pragma once
// Stand-in until the room lands.
#include <memory>

#include "engine/scene/Scene.h"

class StudyRoom : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<StudyRoom> create();
    bool init() override;
};
