#pragma once
// Where the stand-in host's grown-ups' check lies in the frame: the question along the top and
// a keypad of 1-9 in three rows with 0 below, centred; the host's close button cancels it. One
// layout for the touches the host takes and for what the overlay view draws.
#include <algorithm>

#include "desktop/StandInHost.h"

namespace desktop {

struct GrownUpsGateLayout {
    FrameBox question;  // "7 x 8 = __"
    FrameBox keys[10];  // by digit

    explicit GrownUpsGateLayout(engine::Size frame) {
        const float s = std::min(frame.width, frame.height);
        const float key = s * 0.13f, gap = s * 0.025f;
        const float padWidth = 3 * key + 2 * gap;
        const float left = (frame.width - padWidth) / 2;
        question = {frame.width / 2 - s * 0.45f, frame.height * 0.06f, s * 0.9f, s * 0.16f};
        const float top = question.y + question.h + 2 * gap;
        for (int d = 1; d <= 9; ++d) {
            const int row = (d - 1) / 3, column = (d - 1) % 3;
            keys[d] = {left + column * (key + gap), top + row * (key + gap), key, key};
        }
        keys[0] = {left + key + gap, top + 3 * (key + gap), key, key};
    }

    // The digit whose key holds `p`, or -1.
    int keyAt(engine::FramePoint p) const {
        for (int d = 0; d <= 9; ++d)
            if (keys[d].contains(p)) return d;
        return -1;
    }
};

}  // namespace desktop
