#include "screens/MenuMotion.h"

#include "engine/action/Actions.h"
#include "engine/core/Random.h"

namespace menu {
namespace {
namespace act = engine::actions;

constexpr double kFullRange = 4294967295.0;  // 2^32 - 1: the top value maps to 1
constexpr double kPastRange = 4294967296.0;  // 2^32: the top value stays below 1
constexpr double kMinSwingDegrees = 1.0;
constexpr double kSwingSpreadDegrees = 4.0;
constexpr double kSettleSeconds = 1.0;

struct Swing {
    double seconds;
    float degrees;
};

// One half-swing: its own u for its length, then its own v for its angle, in separate
// statements so the order of draws is fixed.
Swing drawSwing(double baseSeconds, double spreadSeconds) {
    const double u = unitInclusive();
    const double v = unitExclusive();
    return {baseSeconds + spreadSeconds * u, static_cast<float>(kMinSwingDegrees + kSwingSpreadDegrees * v)};
}

// Out to one side and over to the other, each half with its own draws.
engine::ActionPtr swings(double baseSeconds, double spreadSeconds) {
    const Swing out = drawSwing(baseSeconds, spreadSeconds);
    const Swing over = drawSwing(baseSeconds, spreadSeconds);
    return act::sequence(act::rotateTo(out.seconds, out.degrees), act::rotateTo(over.seconds, -over.degrees));
}
}  // namespace

double unitInclusive() { return engine::Random::next() / kFullRange; }
double unitExclusive() { return engine::Random::next() / kPastRange; }

engine::ActionPtr wobbleA() { return act::repeatForever(swings(1.0, 1.0)); }

engine::ActionPtr wobbleB() {
    return act::repeatForever(act::sequence(swings(0.2, 0.8), act::rotateTo(kSettleSeconds, 0.0f)));
}

engine::ActionPtr wobbleC() { return act::repeatForever(swings(0.5, 0.5)); }

}  // namespace menu
