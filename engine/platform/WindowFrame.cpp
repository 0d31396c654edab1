/*
 * Fits a landscape frame into a window or output of any shape, and maps points between the two
 * through the rectangle the frame is drawn in.
 */
#include "engine/platform/WindowFrame.h"

#include <algorithm>
#include <cmath>

namespace engine::platform {

Size landscapeFrame(Size window) {
    if (window.width > window.height) return window;
    return {window.width, std::max(1.0f, std::round(window.width * 3 / 4))};
}

PixelRect viewportFor(Size frame, int w, int h) {
    if (w > h || frame.width <= 0 || frame.height <= 0) return {0, 0, w, h};
    // A 600 x 450 frame in a 1200 x 1600 output gets 1200 x 900 at y = 350. The width is worked
    // out again in case the output's height cut the box short.
    const int boxH = std::min(h, static_cast<int>(std::lround(w * frame.height / frame.width)));
    const int boxW = std::min(w, static_cast<int>(std::lround(boxH * frame.width / frame.height)));
    return {(w - boxW) / 2, (h - boxH) / 2, boxW, boxH};
}

// Points on the black bars are not clamped: they come out negative or past the frame's size.
FramePoint windowToFrame(WindowPoint p, const PixelRect& area, Size frame) {
    return {(p.x - area.x) * frame.width / static_cast<float>(std::max(area.w, 1)),
            (p.y - area.y) * frame.height / static_cast<float>(std::max(area.h, 1))};
}

WindowPoint frameToWindow(FramePoint p, const PixelRect& area, Size frame) {
    return {area.x + p.x * area.w / std::max(frame.width, 1.0f),
            area.y + p.y * area.h / std::max(frame.height, 1.0f)};
}

}  // namespace engine::platform
