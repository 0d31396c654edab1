#pragma once
// The particle-designer simulation on the game clock, without drawing. Positions are in the
// emitter's own space, relative to its origin; the node that owns the emitter places, tints,
// scales and turns the result.
//
// Each value with a variance is base + variance x a uniform draw in [-1, 1] from
// engine::Random, taken when a particle is born. Particles are born at maxParticles /
// particleLifespan per second (the lifespan raised to ParticleConfig::kMinLifespan), never more
// than maxParticles at once, so an update of dt seconds gives at most 1 + rate x dt births. A
// config whose particles cannot outlive kMinLifespan has no rate and never emits. Size, colour and
// rotation move linearly from their start to their finish value over each particle's life.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/ParticleConfig.h"

namespace engine {

struct Particle {
    Vec2 position;  // relative to the emitter's origin
    ParticleColor color;
    ParticleColor colorPerSecond;
    float size = 0, sizePerSecond = 0;
    float rotation = 0, rotationPerSecond = 0;  // degrees
    float timeLeft = 0;                         // seconds until it dies

    // Gravity mode.
    Vec2 velocity;  // units per second; starts along the emission direction
    float radialAcceleration = 0, tangentialAcceleration = 0;

    // Radial mode: the particle circles the origin while its radius runs from maxRadius to minRadius.
    float angle = 0;  // degrees
    float radius = 0, radiusPerSecond = 0;
    float degreesPerSecond = 0;
};

class ParticleEmitter {
public:
    // Longest stretch simulated in one piece; longer frames are cut into sub-steps.
    static constexpr float kMaxStep = 1.0f / 30.0f;
    // Sub-steps one update runs at most (20 s). Time beyond that, as after a long stall, only ages
    // the particles and runs the duration clock: what it would have emitted with a lifespan under
    // 20 s dies before the simulated tail, so the outcome is the same.
    static constexpr int kMaxStepsPerUpdate = 600;
    static_assert(ParticleConfig::kMinLifespan > kMaxStep,
                  "a particle at the shortest lifespan outlives a step");

    // A new emitter is emitting, as after start(). One made from a config that is not valid
    // never emits and is finished from the outset.
    explicit ParticleEmitter(const ParticleConfig& config);
    // Shares a config that stays as it is (a cached file's): nothing of it is copied.
    explicit ParticleEmitter(std::shared_ptr<const ParticleConfig> config);

    void start();  // emission on, duration counted from now; live particles carry on
    void stop();   // no new particles; live ones run out their lives
    void update(float dt);

    bool active() const { return active_; }
    bool finished() const { return !active_ && particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    int liveCount() const { return static_cast<int>(particles_.size()); }

    float emissionRate() const { return emissionRate_; }  // particles per second while active
    int maxParticles() const { return maxParticles_; }
    ParticleEmitterType emitterType() const { return config_->emitterType; }

    // Work done since the emitter was made: particles born, and particle moves (one particle
    // through one sub-step), so tests and the fuzzer can bound what an update costs.
    std::uint64_t bornTotal() const { return bornTotal_; }
    std::uint64_t stepsTotal() const { return stepsTotal_; }

private:
    void step(float dt);
    void ageWithoutMoving(double dt);
    void emitDuring(double dt);
    void emitOne();
    void advance(Particle& p, float dt) const;
    // What can be alive at once from one start: the storage reserved up front (a restart while
    // a burst's particles still live may need more, and the storage grows then).
    int mostAtOnce() const;

    std::shared_ptr<const ParticleConfig> config_;
    int maxParticles_ = 0;
    float emissionRate_ = 0;
    bool active_ = false;
    double elapsed_ = 0;      // emitting time since start()
    double emitBacklog_ = 0;  // particles owed by the rate but not yet born
    std::vector<Particle> particles_;
    std::uint64_t bornTotal_ = 0;
    std::uint64_t stepsTotal_ = 0;
};

}  // namespace engine
