#pragma once
// The design area as every screen decides it: 1024 x 768 when the reported size is wider than
// tall, else 768 x 1024; and the wide layout's offset.
#include "engine/core/Geometry.h"

namespace layout {

constexpr float kWideOffset = 130.0f;  // xOffset in the wide layout
constexpr float kWideSqueeze = 0.8f;   // the layer's scale along the longer axis
constexpr float kMenuBackgroundStretch = 1.27f;

// True when the reported window (design) size is wider than tall.
bool isLandscape();
// (W, H): (1024, 768) in landscape, else (768, 1024).
engine::Size designArea();
inline float W() { return designArea().width; }
inline float H() { return designArea().height; }
inline engine::Vec2 centre() { return {W() / 2, H() / 2}; }

}  // namespace layout
