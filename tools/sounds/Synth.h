#pragma once
// What every placeholder sound is made of: mono samples at one rate, note pitches, a repeatable
// noise and struck notes that ring and die away.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace sound {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

inline double noteHz(double base, double semitones) { return base * std::pow(2.0, semitones / 12.0); }

// Repeatable white noise in [-1, 1].
struct Noise {
    std::uint32_t state = 22222;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// A struck note: a few partials with their own decay, added into `out` from `start` seconds.
inline void addBell(Samples& out, double start, double hz, double decay, float level,
                    std::initializer_list<std::pair<double, float>> partials) {
    const auto first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / decay);
        if (env < 1e-4 && t > 0.01) break;
        double v = 0;
        for (auto [ratio, gain] : partials) v += gain * std::sin(2 * kPi * hz * ratio * t);
        out[i] += static_cast<float>(level * env * v);
    }
}

}  // namespace sound
