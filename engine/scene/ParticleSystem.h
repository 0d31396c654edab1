#pragma once
// A particle emitter in the scene graph, loaded by file name from a particle property list.
// It runs on the game clock while in the running scene; it can start, stop (live particles
// finish), take a colour, and be placed, scaled, turned and flipped like any node. A finished
// system stays in the tree, empty. A missing or malformed file gives an empty system. Each
// file is read and parsed once per process (sharedParticleConfig), however many bursts use it.
//
// A system whose file emits without end (duration -1) stands still while it or any node above it
// is hidden: no births and no particle moves, as in a pause, until it is shown again. Nothing
// under a hidden node is drawn, so no one sees the difference. One with a duration runs on, so
// that it ends when it would have. Out of the running scene (its owner removed or gone) no
// system runs at all.
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleEmitter.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static std::shared_ptr<ParticleSystem> create(const std::string& file);
    explicit ParticleSystem(const std::string& file);

    void start() { emitter_.start(); }
    void stop() { emitter_.stop(); }
    bool isActive() const { return emitter_.active(); }
    bool isFinished() const { return emitter_.finished(); }
    int particleCount() const { return emitter_.liveCount(); }
    const ParticleEmitter& emitter() const { return emitter_; }
    const ParticleConfig& config() const { return *config_; }
    const std::string& file() const { return file_; }
    bool isValid() const { return config_->valid; }

    void update(double dt) override;

private:
    bool hidden() const;

    std::string file_;
    std::shared_ptr<const ParticleConfig> config_;  // shared with every system of the same file
    ParticleEmitter emitter_;
};

}  // namespace engine
