#include "screens/MenuMotion.h"

#include "engine/action/Actions.h"
#include "engine/core/Random.h"

namespace menu {
namespace {
namespace act = engine::actions;

constexpr double kFullRange = 4294967295.0;  // 2^32 - 1: the top value maps to 1
constexpr double kPastRange = 4294967296.0;  // 2^32: the top value stays below 1
constexpr float kMinSwingDegrees = 1.0f;
constexpr float kSwingSpreadDegrees = 4.0f;
constexpr double kSettleSeconds = 1.0;

struct Swing {
    double seconds;
    float degrees;
};

// u is drawn before v, in separate statements, so the order of draws is fixed.
Swing drawSwing(double baseSeconds, double spreadSeconds) {
    const double u = unitInclusive();
    const double v = unitExclusive();
    return {baseSeconds + spreadSeconds * u, kMinSwingDegrees + kSwingSpreadDegrees * static_cast<float>(v)};
}

engine::ActionPtr rock(Swing s) {
    return act::repeatForever(
        act::sequence(act::rotateTo(s.seconds, s.degrees), act::rotateTo(s.seconds, -s.degrees)));
}
}  // namespace

double unitInclusive() { return engine::Random::next() / kFullRange; }
double unitExclusive() { return engine::Random::next() / kPastRange; }

engine::ActionPtr wobbleA() { return rock(drawSwing(1.0, 1.0)); }

engine::ActionPtr wobbleB() {
    const Swing s = drawSwing(0.2, 0.8);
    return act::repeatForever(act::sequence(act::rotateTo(s.seconds, s.degrees),
                                            act::rotateTo(s.seconds, -s.degrees),
                                            act::rotateTo(kSettleSeconds, 0.0f)));
}

engine::ActionPtr wobbleC() { return rock(drawSwing(0.5, 0.5)); }

}  // namespace menu
