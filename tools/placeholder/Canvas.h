/*
 * Builds paths and paints them on a cairo context whose y axis points down. The shape helpers such
 * as roundedRect and star only lay down a path; nothing shows until fillStroke, fillOnly or
 * strokeOnly paints it and uses it up, so paint one shape before starting the next. Colours are
 * three doubles from 0 to 1. Painting leaves its colour and line settings on the context, so each
 * helper sets what it needs again.
 */
#pragma once
// Small drawing helpers over cairo shared by every placeholder drawer: colours, outlined shapes,
// centred text and a repeatable random source seeded by the picture's name.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Manifest.h"

namespace art {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr Rgb kWhite{1, 1, 1};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kInk{0.17, 0.24, 0.31};  // the dark outline every cut-out shape gets

inline Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb lighter(Rgb c, double t) { return mix(c, kWhite, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, kBlack, t); }
inline Rgb rgb(int hex) {
    // 0xe67e22 splits into 230, 126 and 34, which become about 0.90, 0.49 and 0.13.
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0};
}

inline void colour(cairo_t* cr, Rgb c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Same name, same picture: the scatter of spots and flecks comes from the name alone.
struct Rng {
    std::uint32_t state;
    explicit Rng(const std::string& seed) : state(2166136261u) {
        for (unsigned char c : seed) state = (state ^ c) * 16777619u;
        // The xorshift steps below turn zero into zero for ever, so a zero seed is replaced.
        if (state == 0) state = 1;
    }
    double next() {  // [0, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dropping the low 8 bits leaves 24, so the largest result is 16777215 / 16777216, just
        // under 1. Each call moves the state, so adding or reordering calls changes the values
        // drawn after it.
        return (state >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

inline void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The corner radius is held to half the shorter side: a 40 by 10 box asked for 8 gets 5. The
    // arcs run clockwise from the top right, and cairo joins them with the straight sides.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

inline void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle is stretched to size. A scale of zero would put the context into an error
    // state, hence the floor of 0.01.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path survives the restore but the stretching does not, so a later outline has an even
    // width.
    cairo_restore(cr);
}

inline void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// Fills the current path, then outlines it.
inline void fillStroke(cairo_t* cr, Rgb fill, double lineWidth = 4, Rgb line = kInk, double alpha = 1.0) {
    colour(cr, fill, alpha);
    // The path is kept for the stroke, which then clears it. Half the line falls outside the path,
    // so the shape grows by lineWidth / 2 all round.
    cairo_fill_preserve(cr);
    colour(cr, line, alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

inline void fillOnly(cairo_t* cr, Rgb fill, double alpha = 1.0) {
    colour(cr, fill, alpha);
    cairo_fill(cr);
}

inline void strokeOnly(cairo_t* cr, Rgb line, double lineWidth, double alpha = 1.0) {
    colour(cr, line, alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

inline void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width,
                 double alpha = 1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    strokeOnly(cr, c, width, alpha);
}

inline void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
                 double turn = -kPi / 2) {
    // Corners alternate between the two radii: 5 points make 10 corners, 36 degrees apart. The
    // default turn puts the first tip straight up.
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = turn + i * kPi / points;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Bold text centred on (cx, cy), shrunk to fit maxWidth, with a dark rim so it reads on any colour.
inline void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
                  Rgb fill = kWhite, Rgb rim = kInk) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Text 300 wide at size 64 with 240 allowed drops to size 51.2. It is measured again because
    // the centring uses the new extents. Empty text has no width and skips the division.
    if (ext.width > maxWidth && ext.width > 0) {
        size *= maxWidth / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    // The bearings lead from the text origin to the corner of the ink, so taking them off centres
    // the visible letters, not the baseline.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    colour(cr, rim);
    cairo_set_line_width(cr, std::max(2.0, size / 9));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The rim goes first, so the fill covers its inner half and the letters keep their full
    // weight.
    cairo_stroke_preserve(cr);
    colour(cr, fill);
    cairo_fill(cr);
}

inline void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one made here.
    cairo_pattern_destroy(g);
}

// A soft round glow fading to nothing at `radius`.
inline void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace art
