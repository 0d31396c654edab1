#pragma once
// The background music: a cheerful tune in four eight-bar phrases (a theme, the theme with new
// endings, a brighter middle, the theme once more to close), over a bass that walks the chords,
// with off-beat chords and a high second voice joining as it goes on. The last bar rests, so the
// loop comes round from silence to the first note: nothing is cut off where the file starts
// again, whatever silence the decoder leaves at the join.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Synth.h"

namespace sound {

struct Note {
    double pitch;  // semitones above the song's base; kRest for none
    double beats;
};
inline constexpr double kRest = -100;

struct Bar {
    int root;    // the chord, semitones above the base
    bool minor;  // its third is a minor one
    std::vector<Note> tune;
};

inline constexpr int kBeatsPerBar = 4;
inline constexpr double kLoopFade = 0.6;  // seconds at the end that fade to nothing

// The theme, eight bars; `second` gives it the endings of its second time through.
inline std::vector<Bar> theme(bool second) {
    std::vector<Bar> bars = {
        {0, false, {{0, 1}, {4, 1}, {7, 1}, {4, 1}}},  {5, false, {{5, 1}, {9, 1}, {7, 2}}},
        {0, false, {{4, 1}, {7, 1}, {12, 1}, {7, 1}}}, {7, false, {{2, 3}, {kRest, 1}}},
        {0, false, {{0, 1}, {4, 1}, {7, 1}, {9, 1}}},  {9, true, {{12, 1}, {11, 1}, {9, 2}}},
        {7, false, {{7, 1}, {5, 1}, {4, 1}, {2, 1}}},  {0, false, {{0, 3}, {kRest, 1}}},
    };
    if (second) {
        bars[3].tune = {{2, 1}, {4, 0.5}, {2, 0.5}, {-1, 1}, {2, 1}};
        bars[5].tune = {{12, 0.5}, {14, 0.5}, {12, 0.5}, {11, 0.5}, {9, 2}};
        bars[7].tune = {{0, 1}, {7, 0.5}, {4, 0.5}, {0, 2}};
    }
    return bars;
}

// The middle: higher, on the other chords.
inline std::vector<Bar> middle() {
    return {
        {5, false, {{9, 1}, {9, 0.5}, {11, 0.5}, {12, 1}, {9, 1}}},
        {0, false, {{7, 2}, {4, 2}}},
        {2, true, {{5, 1}, {5, 0.5}, {7, 0.5}, {9, 1}, {5, 1}}},
        {7, false, {{4, 2}, {2, 2}}},
        {5, false, {{9, 1}, {11, 1}, {12, 1}, {14, 1}}},
        {9, true, {{16, 2}, {12, 2}}},
        {7, false, {{14, 1}, {12, 1}, {11, 1}, {14, 1}}},
        {7, false, {{7, 3}, {kRest, 1}}},
    };
}

// The whole song, phrase by phrase; the last bar is the resting one the loop comes round on.
inline std::vector<std::vector<Bar>> phrases() {
    std::vector<Bar> close = theme(true);
    close.back().tune = {{0, 2}, {kRest, 2}};
    return {theme(false), theme(true), middle(), close};
}

inline int barsOf(const std::vector<std::vector<Bar>>& song) {
    int n = 0;
    for (const auto& phrase : song) n += static_cast<int>(phrase.size());
    return n;
}

// A soft shaker tick: a few milliseconds of bright noise.
inline void addTick(Samples& out, double start, float level, Noise& noise) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto length = static_cast<std::size_t>(0.03 * kRate);
    float previous = 0;
    for (std::size_t i = 0; i < length && first + i < out.size(); ++i) {
        const float n = noise.next();
        const double t = static_cast<double>(i) / kRate;
        out[first + i] += static_cast<float>(level * std::exp(-t / 0.008) * (n - previous));
        previous = n;
    }
}

// `seconds` long (the tempo follows), in the key of `hz`.
inline void song(double seconds, double hz, Samples& out) {
    const auto plan = phrases();
    const double beat = seconds / (barsOf(plan) * kBeatsPerBar);
    Noise noise;
    double barStart = 0;
    for (std::size_t p = 0; p < plan.size(); ++p) {
        const bool offBeatChords = p >= 1, secondVoice = p >= 2, shaker = p >= 2;
        for (std::size_t b = 0; b < plan[p].size(); ++b) {
            const Bar& bar = plan[p][b];
            const bool resting = p + 1 == plan.size() && b + 1 == plan[p].size();
            double at = barStart;
            for (const Note& n : bar.tune) {
                if (n.pitch != kRest)
                    addBell(out, at, noteHz(hz, n.pitch), std::min(0.5, n.beats * beat * 0.8), 0.55f,
                            {{1, 1.0f}, {2, 0.25f}, {3, 0.06f}});
                at += n.beats * beat;
            }
            const int third = bar.minor ? 3 : 4;
            // The bass: the chord's root on the first beat, its fifth on the third.
            const double bass = hz / 2;
            addBell(out, barStart, noteHz(bass, bar.root), 0.4, 0.45f, {{1, 1.0f}, {2, 0.35f}});
            if (resting) {
                barStart += kBeatsPerBar * beat;
                continue;
            }
            addBell(out, barStart + 2 * beat, noteHz(bass, bar.root + 7), 0.4, 0.4f, {{1, 1.0f}, {2, 0.35f}});
            if (offBeatChords)
                for (double off : {1.0, 3.0})
                    for (int tone : {third, 7})
                        addBell(out, barStart + off * beat, noteHz(hz, bar.root + tone), 0.15, 0.12f,
                                {{1, 1.0f}, {2, 0.1f}});
            // The second voice holds the chord's third an octave up across the bar's first half.
            if (secondVoice)
                addBell(out, barStart, noteHz(hz, bar.root + third + 12), beat * 1.5, 0.16f, {{1, 1.0f}});
            if (shaker)
                for (int e = 0; e < kBeatsPerBar; ++e)
                    addTick(out, barStart + (e + 0.5) * beat, 0.05f, noise);
            barStart += kBeatsPerBar * beat;
        }
    }
    // Whatever still rings when the resting bar ends dies away before the join.
    const auto fade = std::min(out.size(), static_cast<std::size_t>(kLoopFade * kRate));
    for (std::size_t i = out.size() - fade; i < out.size(); ++i)
        out[i] *= static_cast<float>(
            0.5 + 0.5 * std::cos(kPi * static_cast<double>(i - (out.size() - fade)) / fade));
}

}  // namespace sound
