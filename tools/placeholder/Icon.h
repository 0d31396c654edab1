#pragma once
// The app's placeholder launcher icon: a nest with eggs and a broom standing by it, on a sky
// background. Drawn in a unit square scaled to the bitmap, so every density is the same picture.
// An adaptive icon (Android 8 and later) is two 108 x 108 dp layers, of which the launcher shows a
// shape it chooses inside the middle 72 dp and keeps only the middle 66 dp circle safe: the
// foreground keeps the nest and broom within that circle. The legacy icon (Android 5 to 7.1) is
// 48 dp, both layers drawn into one rounded square.
#include <tuple>

#include "Canvas.h"

namespace art {

inline constexpr double kAdaptiveIconDp = 108;
inline constexpr double kLegacyIconDp = 48;
inline constexpr double kAdaptiveSafeDp = 66;  // the circle no launcher's mask cuts into

// Sky with a sun and a few sparkles: what shows around the nest in every mask shape.
inline void drawIconSky(cairo_t* cr, double size) {
    verticalGradient(cr, 0, 0, size, size, rgb(0x7fd3f7), rgb(0xd6f5ff));
    glow(cr, size * 0.74, size * 0.28, size * 0.22, rgb(0xfff3b0), 0.9);
    Rng rng("ic_launcher_background");
    for (int i = 0; i < 7; ++i) {
        star(cr, size * rng.range(0.12, 0.88), size * rng.range(0.1, 0.45), size * 0.025, size * 0.01, 4, 0);
        fillOnly(cr, kWhite, 0.85);
    }
}

// The nest with three eggs and a broom standing beside it, in a square of `size` whose middle
// `content` share holds them; nothing reaches past the circle inscribed in that share.
inline void drawIconNest(cairo_t* cr, double size, double content) {
    cairo_save(cr);
    cairo_translate(cr, size * (1 - content) / 2, size * (1 - content) / 2);
    const double u = size * content;  // the content square's side
    const double stroke = std::max(1.0, u * 0.025);

    // Eggs first: the nest's front rim covers their lower halves.
    for (const auto& [x, y, r] :
         {std::tuple{0.25, 0.55, 0.1}, std::tuple{0.4, 0.5, 0.115}, std::tuple{0.55, 0.56, 0.095}}) {
        ellipse(cr, u * x, u * y, u * r * 0.8, u * r);
        fillStroke(cr, rgb(0xfdfefe), stroke);
        ellipse(cr, u * (x - r * 0.3), u * (y - r * 0.4), u * r * 0.17, u * r * 0.24);
        fillOnly(cr, kWhite, 0.9);
    }

    // The nest: a woven bowl with twigs across it.
    cairo_move_to(cr, u * 0.06, u * 0.6);
    cairo_curve_to(cr, u * 0.1, u * 0.9, u * 0.7, u * 0.9, u * 0.74, u * 0.6);
    cairo_curve_to(cr, u * 0.58, u * 0.67, u * 0.22, u * 0.67, u * 0.06, u * 0.6);
    cairo_close_path(cr);
    fillStroke(cr, rgb(0xc77d3e), stroke * 1.4);
    Rng rng("ic_launcher_foreground");
    for (int i = 0; i < 8; ++i) {
        const double y = rng.range(0.66, 0.82), tilt = u * rng.range(-0.04, 0.04);
        const double half = u * (0.3 - std::abs(y - 0.7) * 1.3);
        line(cr, u * 0.4 - half, u * y - tilt, u * 0.4 + half, u * y + tilt, rgb(0x8b4513), stroke);
    }

    // The broom: a handle, a red band and a fan of straw down to the ground line.
    line(cr, u * 0.8, u * 0.1, u * 0.75, u * 0.56, rgb(0x8e5a2b), u * 0.055);
    polygon(cr, {{u * 0.69, u * 0.55}, {u * 0.81, u * 0.55}, {u * 0.87, u * 0.8}, {u * 0.61, u * 0.8}});
    fillStroke(cr, rgb(0xf4d03f), stroke);
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        line(cr, u * (0.69 + 0.12 * t), u * 0.6, u * (0.61 + 0.26 * t), u * 0.79, rgb(0xc9a227),
             stroke * 0.7);
    }
    roundedRect(cr, u * 0.67, u * 0.52, u * 0.16, u * 0.06, u * 0.02);
    fillStroke(cr, rgb(0xe74c3c), stroke);
    cairo_restore(cr);
}

inline void drawIconBackgroundLayer(cairo_t* cr, double size) { drawIconSky(cr, size); }

inline void drawIconForegroundLayer(cairo_t* cr, double size) {
    drawIconNest(cr, size, kAdaptiveSafeDp / kAdaptiveIconDp);
}

// Both layers in a rounded square with a small margin, as launchers before adaptive icons show it.
inline void drawLegacyIcon(cairo_t* cr, double size) {
    const double margin = size * 2 / kLegacyIconDp;
    roundedRect(cr, margin, margin, size - 2 * margin, size - 2 * margin, size * 0.18);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    drawIconSky(cr, size);
    cairo_restore(cr);
    strokeOnly(cr, kInk, std::max(1.0, size / 48));
    cairo_new_path(cr);
    drawIconNest(cr, size, 0.86);
}

}  // namespace art
