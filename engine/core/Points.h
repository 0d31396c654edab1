#pragma once
// The three spaces a touch passes through, each a type of its own so that one never passes for
// another unconverted:
//
// - WindowPoint: the window's pixels as SDL reports them (origin top-left, y down). Only the
//   input translator holds one; a window taller than wide shows the game letterboxed in it.
// - FramePoint: pixels of the game's frame, the drawable it is laid out for (origin top-left,
//   y down). What LoopTarget::pointer carries, what the desktop records and replays, and where the
//   desktop's stand-in host lays out its banner and overlays (they are drawn over the frame).
// - DesignPoint: the game's design units (origin bottom-left, y up): what Touch::location() gives
//   the game code, which calls it Vec2.
//
// Window to frame (and back, for players that press window pixels) is converted in
// engine/platform/WindowFrame; frame to design (and back) in engine/screen/View, which the screen
// controller's convertToGL and its touches use.
#include "engine/core/Geometry.h"

namespace engine {

struct WindowPoint {
    float x = 0;
    float y = 0;
    constexpr bool operator==(const WindowPoint&) const = default;
};

struct FramePoint {
    float x = 0;
    float y = 0;
    constexpr bool operator==(const FramePoint&) const = default;
};

using DesignPoint = Vec2;

}  // namespace engine
