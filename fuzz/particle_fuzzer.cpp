// libFuzzer target: the particle property-list loader, then a little emitter time on whatever
// it loaded, since that is where a hostile number would do harm. A file the loader
// accepts must give numbers the emitter can run, at no more work per update than its rate and
// particle count allow; one it refuses must give an empty emitter.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleEmitter.h"

namespace {
// Frames of emitter time per input: a normal frame, a half-second hitch, two more.
constexpr float kSteps[] = {1.0f / 60, 0.5f, 1.0f / 60, 1.0f / 30};
// A stall longer than the emitter simulates in full (it ages the rest): run only for small
// emitters, since a full one simulates hundreds of sub-steps of births and keeps an input slow
// without finding more.
constexpr float kLongStall = 25.0f;
constexpr int kLongStallParticles = 200;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "particle invariant broken: %s\n", what);
    std::abort();
}

// One update's work, bounded from the file's numbers alone: births by the rate (the lifespan
// raised to the shortest one allowed) over the simulated time, plus the one the backlog may hold;
// particle moves by the live count in each sub-step; none at all where no particle can live.
void update(engine::ParticleEmitter& emitter, const engine::ParticleConfig& config, float dt) {
    using engine::ParticleEmitter;
    const std::uint64_t born = emitter.bornTotal(), moved = emitter.stepsTotal();
    emitter.update(dt);
    if (emitter.liveCount() > emitter.maxParticles()) broken("more live particles than maxParticles");
    if (emitter.maxParticles() > engine::ParticleConfig::kMaxParticlesLimit)
        broken("maxParticles above its limit");

    const double simulated =
        std::min(double(dt), double(ParticleEmitter::kMaxStep) * ParticleEmitter::kMaxStepsPerUpdate);
    const double steps = std::ceil(simulated / ParticleEmitter::kMaxStep) + 1;
    const double births = double(emitter.bornTotal() - born);
    const double moves = double(emitter.stepsTotal() - moved);
    if (!config.valid || !config.particlesLive()) {
        if (births > 0 || emitter.liveCount() > 0) broken("a file whose particles cannot live emits");
        return;
    }
    const double rate =
        double(emitter.maxParticles()) /
        std::max(double(config.particleLifespan), double(engine::ParticleConfig::kMinLifespan));
    if (births > 1 + rate * simulated * (1 + 1e-6)) broken("more births than the rate allows");
    if (moves > double(emitter.maxParticles()) * steps) broken("more particle moves than sub-steps allow");
    // At the shortest lifespan an emitter replaces less than all of itself in its longest step.
    if (dt <= ParticleEmitter::kMaxStep && emitter.maxParticles() > 10 && births >= emitter.maxParticles())
        broken("every particle reborn within one step");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::logsink::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::logsink::clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ParticleConfig config = engine::parseParticleConfig(text, "fuzz.plist");
    if (config.maxParticles < 0 || config.maxParticles > engine::ParticleConfig::kMaxParticlesLimit)
        broken("maxParticles outside its limit");
    if (config.textureBytes && config.textureBytes->size() > engine::ParticleConfig::kMaxTextureBytes)
        broken("texture above its limit");
    if (!config.valid && engine::logsink::entries().empty()) broken("a refused file without a log line");

    engine::ParticleEmitter emitter(config);
    for (float dt : kSteps) update(emitter, config, dt);
    if (emitter.maxParticles() <= kLongStallParticles) update(emitter, config, kLongStall);
    if (!config.valid && emitter.liveCount() != 0) broken("a refused file emits");
    emitter.stop();
    emitter.update(1.0f);
    return 0;
}
