#pragma once
// A particle effect as the particle-designer tool describes it: an XML property list whose root
// <dict> maps the designer's key names to numbers and strings. Loading never throws and never
// crashes: a file that cannot be read gives one error line and a config with valid == false.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/picture/PictureLimits.h"
#include "engine/scene/PictureName.h"

namespace engine {

enum class ParticleEmitterType { Gravity = 0, Radial = 1 };

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;  // each 0..1
    constexpr bool operator==(const ParticleColor&) const = default;
};

// Field names follow the file's keys. Values a file leaves out keep these defaults.
struct ParticleConfig {
    // Limits that keep a hostile file from taking unbounded memory.
    static constexpr int kMaxParticlesLimit = 10000;
    // An embedded image as the file stores it (base64 decoded), before its wrapping comes off.
    static constexpr std::size_t kMaxTextureBytes = picture::kMaxEmbeddedBytes;
    // The shortest lifespan the emission rate is worked out from, in seconds. It is longer than
    // the emitter's longest step (1/30 s), so no rate can replace every particle within one step,
    // and shorter than any lifespan the designer's files use (0.05 s at the least).
    static constexpr float kMinLifespan = 0.04f;

    ParticleEmitterType emitterType = ParticleEmitterType::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds; -1 emits until stopped
    float particleLifespan = 0, particleLifespanVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees, 0 points along +x, 90 up
    float speed = 0, speedVariance = 0;
    float sourcePositionVariancex = 0, sourcePositionVariancey = 0;

    // Gravity mode.
    float gravityx = 0, gravityy = 0;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;

    // Radial mode.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees per second

    float startParticleSize = 0, startParticleSizeVariance = 0;
    float finishParticleSize = 0, finishParticleSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0;  // degrees
    float rotationEnd = 0, rotationEndVariance = 0;

    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor finishColor, finishColorVariance{0, 0, 0, 0};

    int blendFuncSource = 770;       // GL_SRC_ALPHA
    int blendFuncDestination = 771;  // GL_ONE_MINUS_SRC_ALPHA

    std::string textureFileName;
    PictureName texture;           // textureFileName, interned for the draw list
    std::string textureImageData;  // base64 text as it stands in the file
    // The embedded image, base64 decoded: PNG or TIFF, often wrapped in gzip or zlib, as the
    // designer wrote it; it wins over the name. The picture module takes the wrapping off and
    // decodes it like any picture, off the loop's thread; shared, so a decoder may hold it
    // after the config is gone.
    std::shared_ptr<const std::vector<unsigned char>> textureBytes;
    PictureName embeddedTexture;  // the key renderers keep textureBytes' texture under; empty without

    bool valid = false;

    // The longest life one particle can draw: particleLifespan + |particleLifespanVariance|.
    double longestLife() const;
    // Whether any particle can outlive kMinLifespan. Where none can, each would be reborn within
    // a step or two, forever, and show nothing: such a file is refused and such a config never emits.
    bool particlesLive() const { return longestLife() > kMinLifespan; }
    // The lifespan the rate maxParticles / lifespan is worked out from: raised to kMinLifespan.
    float rateLifespan() const { return particleLifespan > kMinLifespan ? particleLifespan : kMinLifespan; }
};

// Reads and parses `name` through the current asset source (an absolute path of a file is used
// as it is), every time it is called.
ParticleConfig loadParticleConfig(const std::string& name);

// The config of `name`, read and parsed on its first use only and shared from then on: cached by
// the file it resolves to (and by name, so a known name costs no lookup). A file that cannot be
// read is reported once, and every later use gets the same empty config. The cache starts again
// only when the asset source or its search folders change.
std::shared_ptr<const ParticleConfig> sharedParticleConfig(const std::string& name);

// Parses property-list text; `nameForLog` names the source in error lines.
ParticleConfig parseParticleConfig(std::string_view xmlText, const std::string& nameForLog);

// The file keys the loader reads, in the order docs/architecture.md lists them; all others are ignored.
std::vector<std::string> honouredParticleKeys();

}  // namespace engine
