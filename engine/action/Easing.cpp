/*
 * Computes a sine wave around 1 that shrinks as t grows, with both ends pinned to exactly 0 and 1.
 */
#include "engine/action/Easing.h"

#include <cmath>

namespace engine::easing {

float elasticOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    if (period <= 0.0f) period = 0.3f;
    // A shift of a quarter period starts the sine at -1, so the curve leaves from 0.
    const float s = period / 4.0f;
    constexpr float kTwoPi = 6.28318530717958647692f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

}  // namespace engine::easing
