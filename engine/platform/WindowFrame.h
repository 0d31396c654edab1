#pragma once
// Where the game's frame sits in its window. The game is landscape (the Android host locks it):
// a window wider than tall is the game's frame, stretched to fill it; any other shows a 4:3
// landscape frame as wide as itself, letterboxed (centred, black bars).
#include "engine/core/Geometry.h"
#include "engine/core/Points.h"

namespace engine::platform {

// A rectangle in whole pixels, origin top-left: of the window for input, of the renderer's output
// for drawing.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(WindowPoint p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool operator==(const PixelRect&) const = default;
};

// The frame a window of `window` pixels shows.
Size landscapeFrame(Size window);
// Where a frame is drawn in an output of w x h: all of it when the output is wider than tall
// (the game stretches to fill), else the frame's own shape, centred, with black bars.
PixelRect viewportFor(Size frame, int w, int h);
// `p` in pixels of the frame that `area` of the window shows: the one conversion from the window's
// points to the frame's.
FramePoint windowToFrame(WindowPoint p, const PixelRect& area, Size frame);
// Its inverse: the window pixel that shows frame point `p`.
WindowPoint frameToWindow(FramePoint p, const PixelRect& area, Size frame);

}  // namespace engine::platform
