#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// Uniform in [-1, 1], both ends included.
float draw() { return static_cast<float>(static_cast<double>(Random::next()) / 4294967295.0 * 2.0 - 1.0); }

// A base of 10 with a variance of 3 gives values from 7 to 13.
float vary(float base, float variance) { return base + variance * draw(); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

ParticleColor varyColor(const ParticleColor& base, const ParticleColor& variance) {
    return {clamp01(vary(base.r, variance.r)), clamp01(vary(base.g, variance.g)),
            clamp01(vary(base.b, variance.b)), clamp01(vary(base.a, variance.a))};
}

// Change per second that takes `from` to `to` over `life` seconds.
float perSecond(float from, float to, float life) { return life > 0 ? (to - from) / life : 0.0f; }

}  // namespace

namespace {
// Numbers only: the texture belongs to whoever draws.
std::shared_ptr<const ParticleConfig> numbersOf(const ParticleConfig& config) {
    auto copy = std::make_shared<ParticleConfig>(config);
    copy->textureBytes.reset();
    copy->textureImageData.clear();
    return copy;
}
}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleConfig& config) : ParticleEmitter(numbersOf(config)) {}

ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleConfig> config) : config_(std::move(config)) {
    if (!config_) config_ = std::make_shared<ParticleConfig>();
    if (config_->valid)
        maxParticles_ = std::clamp(config_->maxParticles, 0, ParticleConfig::kMaxParticlesLimit);
    // Particles that cannot live would be reborn every step or two and show nothing: no rate.
    if (maxParticles_ > 0 && config_->particlesLive())
        emissionRate_ = maxParticles_ / config_->rateLifespan();
    particles_.reserve(static_cast<std::size_t>(mostAtOnce()));
    start();
}

int ParticleEmitter::mostAtOnce() const {
    // A burst's births end with its duration: a short one of a high rate (maxParticles far above
    // what it shows, as the rate asks) never holds maxParticles. It stays in the scene once done,
    // so it keeps no more than it can hold. An endless one fills up to maxParticles.
    if (config_->duration < 0) return maxParticles_;
    const double most = std::ceil(emissionRate_ * config_->duration);
    return most < maxParticles_ ? static_cast<int>(most) : maxParticles_;
}

void ParticleEmitter::start() {
    if (!config_->valid) return;
    active_ = true;
    elapsed_ = 0;
    // A fraction of a birth owed from before a restart is not carried over.
    emitBacklog_ = 0;
}

void ParticleEmitter::stop() {
    active_ = false;
    emitBacklog_ = 0;
}

void ParticleEmitter::update(float dt) {
    if (!(dt > 0)) return;  // zero, negative and NaN frames change nothing
    double remaining = dt;
    constexpr double kSimulated = double(kMaxStep) * kMaxStepsPerUpdate;
    // The skipped stretch is taken off the front: a 50 s frame first ages everything by about 30
    // s, then simulates the last 20 s.
    if (remaining > kSimulated) {
        ageWithoutMoving(remaining - kSimulated);
        remaining = kSimulated;
    }
    while (remaining > 0) {
        // A 0.05 s frame runs as one step of 1/30 s and one of about 1/60 s. The last pass takes
        // all that remains, so the subtraction leaves exactly zero and the loop ends.
        const double h = std::min(remaining, double(kMaxStep));
        step(static_cast<float>(h));
        remaining -= h;
    }
}

// Survivors keep their position, colour and size; only timeLeft falls, nothing is born, and
// stepsTotal_ does not grow.
void ParticleEmitter::ageWithoutMoving(double dt) {
    for (auto& p : particles_) p.timeLeft = static_cast<float>(p.timeLeft - dt);
    std::erase_if(particles_, [](const Particle& p) { return p.timeLeft <= 0; });
    if (!active_) return;
    elapsed_ += dt;
    if (config_->duration >= 0 && elapsed_ >= config_->duration) stop();
}

void ParticleEmitter::step(float dt) {
    stepsTotal_ += particles_.size();
    for (auto& p : particles_) {
        p.timeLeft -= dt;
        if (p.timeLeft > 0) advance(p, dt);
    }
    // Erased before emission, so slots freed in this step can be filled in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.timeLeft <= 0; });
    if (!active_) return;

    // Only the part of the step before the duration runs out emits.
    double emitting = dt;
    // With a duration of 1 s and 0.98 s elapsed, a step of 1/30 s emits for only 0.02 s. A
    // negative duration means no end, so the whole step emits.
    if (config_->duration >= 0) emitting = std::clamp(config_->duration - elapsed_, 0.0, emitting);
    elapsed_ += dt;
    emitDuring(emitting);
    if (config_->duration >= 0 && elapsed_ >= config_->duration) stop();
}

void ParticleEmitter::emitDuring(double dt) {
    if (dt <= 0 || liveCount() >= maxParticles_) return;
    // At 50 per second a step of 1/30 s adds about 1.67: one particle is born and 0.67 stays owed
    // to the next step.
    emitBacklog_ += emissionRate_ * dt;
    while (emitBacklog_ >= 1 && liveCount() < maxParticles_) {
        emitOne();
        emitBacklog_ -= 1;
    }
    // A full emitter owes nothing: births resume at the normal rate once slots free up.
    if (liveCount() >= maxParticles_) emitBacklog_ = std::min(emitBacklog_, 1.0);
}

void ParticleEmitter::emitOne() {
    const ParticleConfig& c = *config_;
    Particle p;
    // A draw below zero becomes a life of 0: perSecond() then gives rates of 0, and the next step
    // drops the particle before it moves.
    p.timeLeft = std::max(0.0f, vary(c.particleLifespan, c.particleLifespanVariance));
    const float life = p.timeLeft;

    p.position = {vary(0, c.sourcePositionVariancex), vary(0, c.sourcePositionVariancey)};

    p.color = varyColor(c.startColor, c.startColorVariance);
    // The finish values are not stored, only the rates towards them: alpha going from 1 to 0 over
    // 2 s is kept as -0.5 per second.
    const ParticleColor finish = varyColor(c.finishColor, c.finishColorVariance);
    p.colorPerSecond = {perSecond(p.color.r, finish.r, life), perSecond(p.color.g, finish.g, life),
                        perSecond(p.color.b, finish.b, life), perSecond(p.color.a, finish.a, life)};

    p.size = std::max(0.0f, vary(c.startParticleSize, c.startParticleSizeVariance));
    const float finishSize = std::max(0.0f, vary(c.finishParticleSize, c.finishParticleSizeVariance));
    p.sizePerSecond = perSecond(p.size, finishSize, life);

    p.rotation = vary(c.rotationStart, c.rotationStartVariance);
    p.rotationPerSecond = perSecond(p.rotation, vary(c.rotationEnd, c.rotationEndVariance), life);

    const float angle = vary(c.angle, c.angleVariance);
    if (c.emitterType == ParticleEmitterType::Gravity) {
        const float speed = vary(c.speed, c.speedVariance);
        const float radians = angle * kRadiansPerDegree;
        // Angle 0 points along +x and 90 along +y.
        p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
        p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelVariance);
        p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelVariance);
    } else {
        p.angle = angle;
        p.radius = vary(c.maxRadius, c.maxRadiusVariance);
        p.radiusPerSecond = perSecond(p.radius, c.minRadius, life);
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVariance);
        const float radians = p.angle * kRadiansPerDegree;
        // The designer places a radial particle opposite its angle; kept so its files look as designed.
        p.position = Vec2(-std::cos(radians), -std::sin(radians)) * p.radius;
    }
    particles_.push_back(p);
    ++bornTotal_;
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    if (config_->emitterType == ParticleEmitterType::Gravity) {
        Vec2 radial;
        // At the origin there is no outward direction and the division would be by zero, so radial
        // keeps its default value.
        if (const float length = p.position.length(); length > 0) radial = p.position * (1.0f / length);
        const Vec2 tangential(-radial.y, radial.x);  // a quarter turn anticlockwise
        const Vec2 acceleration = radial * p.radialAcceleration + tangential * p.tangentialAcceleration +
                                  Vec2(config_->gravityx, config_->gravityy);
        // Velocity changes before position, so the move already uses this step's acceleration.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.radiusPerSecond * dt;
        const float radians = p.angle * kRadiansPerDegree;
        // Position is worked out afresh from angle and radius, with the same signs as in
        // emitOne(); if the two differed, a particle would jump on its first step.
        p.position = Vec2(-std::cos(radians), -std::sin(radians)) * p.radius;
    }
    p.color = {clamp01(p.color.r + p.colorPerSecond.r * dt), clamp01(p.color.g + p.colorPerSecond.g * dt),
               clamp01(p.color.b + p.colorPerSecond.b * dt), clamp01(p.color.a + p.colorPerSecond.a * dt)};
    p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
    p.rotation += p.rotationPerSecond * dt;
}

}  // namespace engine
