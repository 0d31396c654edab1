#include "engine/scene/ParticleSystem.h"

namespace engine {

ParticleSystem::ParticleSystem(const std::string& file)
    : file_(file), config_(sharedParticleConfig(file)), emitter_(config_) {
    setName(file);
    setWantsUpdate(true);
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return std::make_shared<ParticleSystem>(file);
}

void ParticleSystem::update(double dt) { emitter_.update(static_cast<float>(dt)); }

}  // namespace engine
