/*
 * Drives a particle emitter from a node's update(), with the emitter sharing the config loaded for
 * the file.
 */
#include "engine/scene/ParticleSystem.h"

namespace engine {

// config_ is declared before emitter_, so it is already set when emitter_ is built from it.
ParticleSystem::ParticleSystem(const std::string& file)
    : file_(file), config_(sharedParticleConfig(file)), emitter_(config_) {
    setName(file);
    setWantsUpdate(true);
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return std::make_shared<ParticleSystem>(file);
}

bool ParticleSystem::hidden() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return true;
    return false;
}

void ParticleSystem::update(double dt) {
    if (config_->duration < 0 && hidden()) return;
    emitter_.update(static_cast<float>(dt));
}

}  // namespace engine
