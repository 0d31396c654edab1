/*
 * Draws single props onto a cairo context, one function per prop, each laid out from the sheet's
 * width and height and tinted with its colour. Every function paints back to front, so the order
 * of its steps decides what covers what. Irregular props build an Rng from the sheet's name and
 * pass it to blob(), which only appends an outline; the caller then fills or strokes it. No state
 * is shared between functions beyond the cairo context. Fixed pixel margins are mixed with
 * fractions of the size, so very small sheets distort the shapes.
 */
#pragma once
// Rubbish the child carries to the bin, and the dirt the tools clean: every piece its own
// shape, colour and wobble, so a child can tell them apart.
#include <utility>
#include <vector>

#include "Scenes.h"

namespace art {

// A closed wobbly outline around (cx, cy), smoothed through `bumps` jittered points.
inline void blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rng& rng, int bumps,
                 double wobble) {
    // bumps must be at least 1, because p[0] is read below without a check; callers here pass 9 to
    // 16.
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < bumps; ++i) {
        const double a = 2 * kPi * i / bumps;
        // Scales both radii of this point: a next() of 0 gives 1 - wobble, 0.5 gives the plain
        // ellipse and 1 gives 1 + wobble. With wobble 0.2 and rx 50 the point lies 40 to 60 out
        // along x. One draw is used per bump, so changing bumps also shifts every later draw from
        // the same rng.
        const double k = 1 - wobble + 2 * wobble * rng.next();
        p.emplace_back(cx + rx * k * std::cos(a), cy + ry * k * std::sin(a));
    }
    const int n = static_cast<int>(p.size());
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (int i = 0; i < n; ++i) {
        // Neighbours wrap round the ring so the seam at p[0] is as smooth as the rest. Adding n
        // before the modulo keeps the index non-negative: for n = 9 and i = 0 it gives 8, not -1.
        auto [x0, y0] = p[(i + n - 1) % n];
        auto [x1, y1] = p[i];
        auto [x2, y2] = p[(i + 1) % n];
        auto [x3, y3] = p[(i + 2) % n];
        // A Catmull-Rom segment written as a Bezier. Each control point sits a sixth of the way
        // along the chord between the point's two neighbours, so adjoining segments share a
        // tangent and the curve passes through every jittered point without a corner.
        cairo_curve_to(cr, x1 + (x2 - x0) / 6, y1 + (y2 - y0) / 6, x2 - (x3 - x1) / 6, y2 - (y3 - y1) / 6, x2,
                       y2);
    }
    cairo_close_path(cr);
}

// ---- rubbish ------------------------------------------------------------------

inline void drawBottle(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    cairo_move_to(cr, w / 2 - 12, 34);
    cairo_line_to(cr, w / 2 - 12, 48);
    // Shoulder: the neck is 24 wide at y 48 and the body reaches its full width at y 84, so the
    // sheet has to be well over 100 high for the straight sides to exist.
    cairo_curve_to(cr, 10, 60, 10, 70, 10, 84);
    cairo_line_to(cr, 10, h - 18);
    // The base only bulges to h - 9: the ends are at h - 18 and the controls 12 lower, and a curve
    // like this covers three quarters of that distance.
    cairo_curve_to(cr, 10, h - 6, w - 10, h - 6, w - 10, h - 18);
    cairo_line_to(cr, w - 10, 84);
    cairo_curve_to(cr, w - 10, 70, w - 10, 60, w / 2 + 12, 48);
    cairo_line_to(cr, w / 2 + 12, 34);
    cairo_close_path(cr);
    fillStroke(cr, s.c, 4, kInk, 0.95);
    // The cap is painted after the body and reaches down to y 36, two past the neck's top edge, so
    // no gap shows between them.
    roundedRect(cr, w / 2 - 15, 8, 30, 28, 5);
    fillStroke(cr, rgb(0xe74c3c), 4);
    cairo_rectangle(cr, 12, h * 0.55, w - 24, h * 0.2);
    fillStroke(cr, kWhite, 3);
    // A wave on the label, not a word: the room turns its rubbish any way up.
    cairo_move_to(cr, 20, h * 0.65);
    // The control points lie 0.07h above and below the wave's midline at 0.65h, which is also the
    // middle of the label (0.55h to 0.75h), so the wave cannot leave the label.
    cairo_curve_to(cr, w * 0.35, h * 0.58, w * 0.45, h * 0.72, w / 2, h * 0.65);
    cairo_curve_to(cr, w * 0.55, h * 0.58, w * 0.65, h * 0.72, w - 20, h * 0.65);
    strokeOnly(cr, rgb(0x3498db), 5);
    line(cr, 22, 90, 22, h * 0.5, kWhite, 6, 0.7);
}

inline void drawRoll(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    // Body and rounded bottom are filled without an outline, as a stroke on either would draw a
    // line across the tube where they meet. The sides and the front of the bottom rim are stroked
    // separately afterwards.
    cairo_rectangle(cr, 16, 26, w - 32, h - 52);
    fillOnly(cr, rgb(0xd7ccc8));
    ellipse(cr, w / 2, h - 26, w / 2 - 16, 16);
    fillOnly(cr, rgb(0xd7ccc8));
    cairo_move_to(cr, 16, 26);
    cairo_line_to(cr, 16, h - 26);
    cairo_move_to(cr, w - 16, 26);
    cairo_line_to(cr, w - 16, h - 26);
    strokeOnly(cr, kInk, 4);
    // Cairo's y axis points down, so 0 to pi is the lower half: the near edge of the rim, with the
    // far edge left out as hidden.
    cairo_arc(cr, w / 2, h - 26, w / 2 - 16, 0, kPi);
    strokeOnly(cr, kInk, 4);
    // The open end comes after the sides so that it covers their upper ends; the darker, smaller
    // ellipse inside it is the hollow.
    ellipse(cr, w / 2, 26, w / 2 - 16, 16);
    fillStroke(cr, rgb(0xa1887f), 4);
    ellipse(cr, w / 2, 26, w / 2 - 30, 9);
    fillOnly(cr, rgb(0x4e342e));
    // A torn strip of paper still hanging on.
    polygon(cr, {{w - 20, 40}, {w - 6, 48}, {w - 12, 80}, {w - 2, 92}, {w - 20, 96}});
    // The sheet's colour goes on the paper strip alone; the cardboard keeps its fixed browns.
    fillStroke(cr, s.c, 3);
    // Slanted ticks suggest the tube's spiral seam. With h = 150 they start at y 44, 58, 72, 86,
    // 100 and 114.
    for (double y = 44; y < h - 30; y += 14) line(cr, 22, y, 34, y + 10, darker(rgb(0xd7ccc8), 0.2), 3);
}

inline void drawSock(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    cairo_move_to(cr, 14, 8);
    cairo_line_to(cr, w * 0.55, 8);
    cairo_line_to(cr, w * 0.55, h * 0.55);
    cairo_curve_to(cr, w * 0.7, h * 0.58, w - 6, h * 0.62, w - 8, h * 0.8);
    cairo_curve_to(cr, w - 10, h - 4, w * 0.6, h - 6, w * 0.4, h - 8);
    cairo_curve_to(cr, w * 0.2, h - 10, 14, h * 0.85, 14, h * 0.65);
    cairo_close_path(cr);
    fillStroke(cr, s.c, 4);
    cairo_rectangle(cr, 14, 8, w * 0.55 - 14, 24);
    fillStroke(cr, kWhite, 3);
    // Stripes start below the cuff, which ends at y 32, and none begins past the ankle at 0.55h.
    // They are inset 2 on each side, half the 4-wide outline, so they do not paint over it.
    for (double y = 46; y < h * 0.55; y += 22) {
        cairo_rectangle(cr, 16, y, w * 0.55 - 18, 9);
        fillOnly(cr, kWhite, 0.8);
    }
    ellipse(cr, w - 26, h * 0.82, 14, 12);  // a hole at the toe
    fillOnly(cr, lighter(s.c, 0.6));
}

inline void drawPaperBall(cairo_t* cr, const Sheet& s) {
    // The name is the seed, so pieces with different names can crumple differently. Outline and
    // creases draw from one sequence: a draw added before the creases moves all of them.
    Rng rng(s.name);
    blob(cr, s.w / 2, s.h / 2, s.w / 2 - 8, s.h / 2 - 8, rng, 13, 0.12);
    fillStroke(cr, s.c, 4);
    for (int i = 0; i < 7; ++i) {
        // Creases start at a random angle and distance from the centre, at most a third of the
        // width away, which keeps them clear of the rim on a roughly square sheet.
        const double a = rng.range(0, 2 * kPi), r = rng.range(8, s.w / 3);
        const double x = s.w / 2 + r * std::cos(a), y = s.h / 2 + r * std::sin(a);
        line(cr, x, y, x + rng.range(-18, 18), y + rng.range(-18, 18), rgb(0xaab7b8), 3);
    }
    for (double y = s.h * 0.35; y < s.h * 0.75; y += 12)
        line(cr, s.w * 0.25, y, s.w * 0.7, y + 4, rgb(0x85c1e9), 2);
}

inline void drawCan(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    cairo_move_to(cr, 12, 22);
    cairo_line_to(cr, 12, h - 20);
    cairo_curve_to(cr, 12, h - 4, w - 12, h - 4, w - 12, h - 20);
    cairo_line_to(cr, w - 12, 34);
    cairo_line_to(cr, w * 0.7, 50);  // the dent
    cairo_line_to(cr, w - 12, 66);
    cairo_line_to(cr, w - 12, 22);
    cairo_close_path(cr);
    fillStroke(cr, s.c, 4);
    // The lid is centred on the y where the side walls begin and is exactly as wide as the body,
    // so it hides the flat top edge of the outline.
    ellipse(cr, w / 2, 22, w / 2 - 12, 12);
    fillStroke(cr, rgb(0xd5dbdb), 4);
    ellipse(cr, w / 2 + 6, 20, 10, 5);
    strokeOnly(cr, kInk, 3);
    star(cr, w / 2, h * 0.6, 22, 10);
    fillStroke(cr, kWhite, 3);
    line(cr, 22, 50, 22, h - 30, kWhite, 5, 0.6);
}

inline void drawBanana(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    // Open peel: three flaps hanging from a short stem.
    const double sx = w / 2, sy = h * 0.3;
    // Angles in radians, with positive sines pointing down: one flap straight down and two
    // mirrored about it, since 2.5 + 0.64 is about pi. The middle tip lands at 0.9h, the outer
    // ones near 0.66h.
    for (double a : {2.5, 1.57, 0.64}) {
        const double ex = sx + std::cos(a) * w * 0.4, ey = sy + std::sin(a) * h * 0.6;
        // A vector 14 long at right angles to the flap. Adding and subtracting it gives the two
        // edges, so a flap is 28 wide at the stem, swells at the 1.6 controls and narrows to a
        // point at the tip.
        const double nx = -std::sin(a) * 14, ny = std::cos(a) * 14;
        cairo_move_to(cr, sx - nx, sy - ny);
        cairo_curve_to(cr, (sx + ex) / 2 - nx * 1.6, (sy + ey) / 2 - ny * 1.6, ex - nx * 0.4, ey - ny * 0.4,
                       ex, ey);
        cairo_curve_to(cr, ex + nx * 0.4, ey + ny * 0.4, (sx + ex) / 2 + nx * 1.6, (sy + ey) / 2 + ny * 1.6,
                       sx + nx, sy + ny);
        cairo_close_path(cr);
        fillStroke(cr, s.c, 4);
        cairo_arc(cr, ex, ey, 5, 0, 2 * kPi);
        fillOnly(cr, rgb(0x6e2c00));
    }
    // Painted last, to cover the place where the three flaps overlap.
    roundedRect(cr, sx - 9, sy - 26, 18, 36, 6);
    fillStroke(cr, rgb(0x9a7d0a), 3);
}

inline void drawPizzaBox(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    polygon(cr, {{8, h * 0.5}, {w - 8, h * 0.5}, {w - 8, h - 8}, {8, h - 8}});
    fillStroke(cr, s.c, 4);
    // The lid shares the box's edge at 0.5h and is 16 narrower on each side at the top, which
    // makes it lean away from the viewer.
    polygon(cr, {{8, h * 0.5}, {w - 8, h * 0.5}, {w - 24, 8}, {24, 8}});  // lid, ajar
    fillStroke(cr, lighter(s.c, 0.25), 4);
    polygon(cr, {{w * 0.3, h * 0.5}, {w * 0.5, h * 0.5 - 4}, {w * 0.42, h * 0.5 - 34}});  // slice peeking out
    fillStroke(cr, rgb(0xf9e79f), 3);
    cairo_arc(cr, w * 0.43, h * 0.5 - 14, 5, 0, 2 * kPi);
    fillOnly(cr, rgb(0xc0392b));
    // A whole pizza on the front instead of its name.
    const double pr = std::min(w * 0.16, h * 0.16), px = w / 2, py = h * 0.75;
    cairo_arc(cr, px, py, pr, 0, 2 * kPi);
    fillStroke(cr, rgb(0xf5b041), 3);
    cairo_arc(cr, px, py, pr * 0.72, 0, 2 * kPi);
    fillOnly(cr, rgb(0xe74c3c));
    // Four toppings a quarter turn apart, turned by 0.5 so they do not sit on the axes. They reach
    // 0.54 of the radius, inside the red disc's 0.72.
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, px + pr * 0.4 * std::cos(i * kPi / 2 + 0.5),
                  py + pr * 0.4 * std::sin(i * kPi / 2 + 0.5), pr * 0.14, 0, 2 * kPi);
        fillOnly(cr, rgb(0xfdebd0));
    }
    cairo_arc(cr, w * 0.75, h * 0.3, 8, 0, 2 * kPi);
    fillOnly(cr, darker(s.c, 0.3), 0.6);
}

inline void drawWrapper(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    polygon(cr, {{8, h * 0.2}, {w * 0.3, h / 2}, {8, h * 0.8}});
    fillStroke(cr, lighter(s.c, 0.3), 4);
    polygon(cr, {{w - 8, h * 0.2}, {w * 0.7, h / 2}, {w - 8, h * 0.8}});
    fillStroke(cr, lighter(s.c, 0.3), 4);
    // The sweet spans 0.26w to 0.74w, so painted after the twisted ends it covers their points at
    // 0.3w and 0.7w.
    ellipse(cr, w / 2, h / 2, w * 0.24, h * 0.32);
    fillStroke(cr, s.c, 4);
    // At a quarter of the height the ellipse runs from about 0.35w to 0.65w, which the loop's
    // bounds follow so that the stripes' upper ends stay on the sweet.
    for (double x = w * 0.38; x < w * 0.65; x += 12) line(cr, x, h * 0.25, x + 8, h * 0.75, kWhite, 4, 0.8);
}

inline void drawAppleCore(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    cairo_move_to(cr, w * 0.15, 20);
    cairo_curve_to(cr, w * 0.4, 14, w * 0.6, 14, w * 0.85, 20);
    // The two side curves pull inwards to make the waist: halfway down the core spans 0.375w to
    // 0.625w, against 0.15w to 0.85w at its ends.
    cairo_curve_to(cr, w * 0.55, h * 0.35, w * 0.55, h * 0.65, w * 0.85, h - 14);
    cairo_curve_to(cr, w * 0.6, h - 6, w * 0.4, h - 6, w * 0.15, h - 14);
    cairo_curve_to(cr, w * 0.45, h * 0.65, w * 0.45, h * 0.35, w * 0.15, 20);
    cairo_close_path(cr);
    fillStroke(cr, rgb(0xfcf3cf), 4);
    // Written 22.0 because both entries of the list must be double for the loop to compile. The
    // skin is wider than the flesh, so it covers the corners of the core.
    for (double y : {22.0, h - 18}) {  // red skin left at both ends
        ellipse(cr, w / 2, y, w * 0.38, 10);
        fillStroke(cr, s.c, 3);
    }
    line(cr, w / 2, 14, w / 2 + 6, 2, rgb(0x6e2c00), 5);
    for (double y : {h * 0.44, h * 0.56}) {
        ellipse(cr, w / 2, y, 5, 8);
        fillOnly(cr, rgb(0x4e342e));
    }
}

inline void drawJuiceBox(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    roundedRect(cr, 10, 30, w - 20, h - 38, 6);
    fillStroke(cr, s.c, 4);
    // The straw is two strokes meeting at (0.8w, 4), its bend. Its foot starts 4 below the box's
    // top edge, so it seems to go in.
    line(cr, w * 0.65, 34, w * 0.8, 4, rgb(0xe74c3c), 7);
    line(cr, w * 0.8, 4, w * 0.9, 10, rgb(0xe74c3c), 7);
    cairo_arc(cr, w / 2, h * 0.6, w * 0.22, 0, 2 * kPi);
    fillStroke(cr, rgb(0xf5b041), 3);
    line(cr, w / 2, h * 0.6 - w * 0.22, w / 2 + 6, h * 0.6 - w * 0.22 - 10, rgb(0x27ae60), 5);
}

inline void drawTissue(cairo_t* cr, const Sheet& s) {
    Rng rng(s.name);
    blob(cr, s.w / 2, s.h / 2, s.w / 2 - 8, s.h / 2 - 8, rng, 16, 0.18);
    fillStroke(cr, s.c, 4, rgb(0x7f8c8d));
    // A smaller second fold, nudged up and right. It continues the same rng, so its outline
    // differs from the outer one.
    blob(cr, s.w / 2 + 4, s.h / 2 - 4, s.w / 4, s.h / 4, rng, 9, 0.2);
    fillStroke(cr, kWhite, 3, rgb(0xaab7b8));
    for (int i = 0; i < 5; ++i) {
        const double x = rng.range(20, s.w - 20), y = rng.range(20, s.h - 20);
        line(cr, x, y, x + rng.range(-14, 14), y + rng.range(6, 14), rgb(0xaab7b8), 3);
    }
}

inline void drawCup(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    polygon(cr, {{12, 28}, {w - 12, 28}, {w - 24, h - 8}, {24, h - 8}});
    fillStroke(cr, s.c, 4);
    roundedRect(cr, 6, 16, w - 12, 16, 6);
    fillStroke(cr, kWhite, 4);
    line(cr, w * 0.6, 18, w * 0.72, 2, rgb(0xf4d03f), 7);
    for (double y = 46; y < h - 20; y += 24)
        line(cr, 18 + (y - 28) * 0.12, y, w - 18 - (y - 28) * 0.12, y, kWhite, 6);
}

inline void drawLolly(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    // The disc's centre is at r + 8, which is w / 2, so the sweet fills the width less 8 each
    // side. The stick ends at h - 6 and needs a sheet taller than wide to show much.
    const double r = w / 2 - 8;
    // The stick goes first so that the disc hides its upper end.
    roundedRect(cr, w / 2 - 5, r + 10, 10, h - r - 16, 4);
    fillStroke(cr, kWhite, 3);
    cairo_arc(cr, w / 2, r + 8, r, 0, 2 * kPi);
    fillStroke(cr, s.c, 4);
    cairo_move_to(cr, w / 2, r + 8);
    // Three turns with the radius growing evenly from 0 to r, leaving r / 3 between turns. Steps
    // of 0.2 radians are short enough for the straight pieces to look curved.
    for (double a = 0; a < 6 * kPi; a += 0.2) {
        const double rr = r * a / (6 * kPi);
        cairo_line_to(cr, w / 2 + rr * std::cos(a), r + 8 + rr * std::sin(a));
    }
    strokeOnly(cr, kWhite, 5);
}

inline void drawCrayon(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    roundedRect(cr, 8, h * 0.3, w * 0.7, h * 0.4, 6);
    fillStroke(cr, s.c, 4);
    // The tip's base is at 0.7w + 8, just where the body ends: it starts at 8 and is 0.7w long.
    polygon(cr, {{w * 0.7 + 8, h * 0.3}, {w - 8, h / 2}, {w * 0.7 + 8, h * 0.7}});
    fillStroke(cr, darker(s.c, 0.1), 4);
    // Its paper wrapper carries stripes, not a word.
    cairo_rectangle(cr, w * 0.2, h * 0.3, w * 0.35, h * 0.4);
    fillStroke(cr, rgb(0xfdfefe), 3);
    for (double x : {w * 0.28, w * 0.375, w * 0.47}) line(cr, x, h * 0.34, x, h * 0.66, darker(s.c, 0.2), 4);
    line(cr, 10, h * 0.82, w * 0.5, h * 0.9, s.c, 5, 0.7);  // a scribble it left
}

inline void drawToyCar(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    polygon(cr, {{w * 0.28, h * 0.2}, {w * 0.68, h * 0.2}, {w * 0.82, h * 0.45}, {w * 0.16, h * 0.45}});
    fillStroke(cr, rgb(0xd6eaf8), 4);
    // The body starts at 0.42h and the cabin ends at 0.45h, so the body must be painted second to
    // hide the cabin's lower edge.
    roundedRect(cr, 6, h * 0.42, w - 12, h * 0.32, 12);
    fillStroke(cr, s.c, 4);
    for (double x : {w * 0.27, w * 0.73}) {
        cairo_arc(cr, x, h * 0.76, h * 0.15, 0, 2 * kPi);
        fillStroke(cr, kInk, 3, kBlack);
        cairo_arc(cr, x, h * 0.76, h * 0.06, 0, 2 * kPi);
        fillOnly(cr, rgb(0xd5dbdb));
    }
    cairo_arc(cr, w - 16, h * 0.52, 5, 0, 2 * kPi);
    fillOnly(cr, rgb(0xf7dc6f));
}

inline void drawEggShell(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    for (int half = 0; half < 2; ++half) {
        const double cx = half ? w * 0.7 : w * 0.32, cy = half ? h * 0.58 : h * 0.45;
        const double rx = w * 0.26, ry = h * 0.36;
        // Each half is drawn round its own origin. Without the matching restore the second half
        // would be moved and turned on top of the first one's transform.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, half ? 0.5 : -0.4);
        cairo_new_path(cr);
        cairo_move_to(cr, -rx, 0);
        // The cracked edge: seven points from -rx to rx, the odd ones raised by a quarter of ry.
        // For example i = 1 gives (-2rx/3, -ry/4), and i = 6 ends at (rx, 0), where the curve of
        // the shell takes over.
        for (int i = 0; i <= 6; ++i) cairo_line_to(cr, -rx + i * rx / 3, (i % 2) ? -ry * 0.25 : 0);
        cairo_curve_to(cr, rx, ry * 0.8, -rx, ry * 0.8, -rx, 0);
        cairo_close_path(cr);
        fillStroke(cr, s.c, 4, rgb(0xa04000));
        cairo_restore(cr);
    }
    ellipse(cr, w * 0.5, h * 0.85, 10, 6);
    fillOnly(cr, rgb(0xf4d03f));
}

inline void drawFishBone(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    line(cr, w * 0.22, h / 2, w * 0.82, h / 2, s.c, 7);
    // A thin white line over the thick one leaves 2 of colour on each side, so the spine reads as
    // a hollow bone.
    line(cr, w * 0.22, h / 2, w * 0.82, h / 2, kWhite, 3);
    // Five pairs of ribs, at 0.32w to 0.72w, with their tips leaning 12 towards the head.
    for (double x = w * 0.32; x < w * 0.8; x += w * 0.1) {
        line(cr, x, h / 2, x - 12, h * 0.2, s.c, 6);
        line(cr, x, h / 2, x - 12, h * 0.8, s.c, 6);
    }
    // Head and tail come after the spine and overlap its two ends, which stop at 0.22w and 0.82w.
    polygon(cr, {{6, h / 2}, {w * 0.26, h * 0.18}, {w * 0.26, h * 0.82}});
    fillStroke(cr, lighter(s.c, 0.3), 4);
    cairo_arc(cr, w * 0.15, h * 0.45, 5, 0, 2 * kPi);
    fillOnly(cr, kInk);
    polygon(cr, {{w * 0.8, h / 2}, {w - 6, h * 0.15}, {w - 6, h * 0.85}});
    fillStroke(cr, lighter(s.c, 0.3), 4);
}

inline void drawChipBag(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    cairo_move_to(cr, 14, 16);
    // The step of 8 matches the divisor, so x / 8 grows by one each time and its parity flips,
    // giving teeth: x = 14 gives 1 and y 10, x = 22 gives 2 and y 18. Changing one 8 without the
    // other breaks the zigzag.
    for (double x = 14; x <= w - 14; x += 8) cairo_line_to(cr, x, (static_cast<int>(x / 8) % 2) ? 10 : 18);
    cairo_curve_to(cr, w - 4, h * 0.4, w - 4, h * 0.6, w - 14, h - 16);
    for (double x = w - 14; x >= 14; x -= 8)
        cairo_line_to(cr, x, (static_cast<int>(x / 8) % 2) ? h - 10 : h - 18);
    cairo_curve_to(cr, 4, h * 0.6, 4, h * 0.4, 14, 16);
    cairo_close_path(cr);
    fillStroke(cr, s.c, 4);
    // A heap of chips on the packet, which reads the same any way up.
    ellipse(cr, w / 2, h / 2, w * 0.28, h * 0.16);
    fillStroke(cr, rgb(0xf9e79f), 3);
    // Offsets from the centre as fractions of the sheet. The 0.0 has to stay a double, or the
    // pairs would differ in type and the list would not compile.
    for (const auto& [dx, dy] : {std::pair{-0.12, -0.05}, std::pair{0.1, -0.03}, std::pair{0.0, 0.06}}) {
        ellipse(cr, w * (0.5 + dx), h * (0.5 + dy), w * 0.1, h * 0.06);
        fillStroke(cr, rgb(0xf4d03f), 2, rgb(0xb9770e));
    }
    cairo_arc(cr, w / 2, h * 0.26, w * 0.09, 0, 2 * kPi);
    fillStroke(cr, kWhite, 3);
}

inline void drawCarton(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    polygon(cr, {{10, h * 0.3}, {w / 2, 14}, {w - 10, h * 0.3}});
    fillStroke(cr, lighter(s.c, 0.4), 4);
    cairo_rectangle(cr, w / 2 - 18, 4, 36, 12);
    fillStroke(cr, lighter(s.c, 0.4), 3);
    cairo_rectangle(cr, 10, h * 0.3, w - 20, h * 0.7 - 8);
    fillStroke(cr, kWhite, 4);
    cairo_rectangle(cr, 10, h * 0.62, w - 20, h * 0.2);
    fillOnly(cr, s.c);
    // A drop: both curves leave and return to the point at the top, and meet with a flat tangent
    // at 0.56h, above the coloured band.
    cairo_move_to(cr, w / 2, h * 0.38);
    cairo_curve_to(cr, w / 2 + 16, h * 0.5, w / 2 + 10, h * 0.56, w / 2, h * 0.56);
    cairo_curve_to(cr, w / 2 - 10, h * 0.56, w / 2 - 16, h * 0.5, w / 2, h * 0.38);
    fillStroke(cr, lighter(s.c, 0.5), 3);
}

inline void drawCrust(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    // A slice of bread with two bites out of its right side: the crust a child left.
    auto slice = [&] {
        cairo_move_to(cr, 12, h - 10);
        cairo_line_to(cr, 12, h * 0.45);
        cairo_curve_to(cr, 4, 6, w - 4, 6, w - 12, h * 0.4);
        // Going the negative way from -pi/2 to pi/2 passes through the circle's left side, so the
        // arc cuts into the bread. A plain cairo_arc would bulge outwards instead.
        cairo_arc_negative(cr, w - 8, h * 0.52, h * 0.16, -kPi / 2, kPi / 2);
        cairo_arc_negative(cr, w - 8, h * 0.8, h * 0.14, -kPi / 2, kPi / 2 + 0.3);
        cairo_line_to(cr, 12, h - 10);
        cairo_close_path(cr);
    };
    slice();
    colour(cr, rgb(0xfcf3cf));
    // Keeps the path so that the same outline can be stroked as crust. That stroke is 14 wide and
    // covers the crumb's edge; the outline is then traced again for the thin ink line on top.
    cairo_fill_preserve(cr);
    strokeOnly(cr, s.c, 14);
    slice();
    strokeOnly(cr, kInk, 3);
    for (int i = 0; i < 6; ++i) {
        // i % 3 picks the column and i / 3, an integer division, the row: i = 4 lands at 0.38w,
        // 0.6h.
        cairo_arc(cr, w * (0.3 + 0.08 * (i % 3)), h * (0.45 + 0.15 * (i / 3)), 2.5, 0, 2 * kPi);
        fillOnly(cr, rgb(0xd4ac0d));
    }
}

// ---- dirt ---------------------------------------------------------------------

inline void drawSmudge(cairo_t* cr, const Sheet& s) {
    Rng rng(s.name);
    for (int i = 0; i < 5; ++i) {
        blob(cr, s.w / 2 + rng.range(-s.w * 0.12, s.w * 0.12), s.h / 2 + rng.range(-s.h * 0.12, s.h * 0.12),
             s.w * rng.range(0.24, 0.34), s.h * rng.range(0.24, 0.32), rng, 9, 0.2);
        // Alternate layers are lighter, so the overlapping blobs stay distinguishable in the
        // smear.
        fillOnly(cr, i % 2 ? lighter(s.c, 0.15) : s.c, 0.75);
    }
    for (int i = 0; i < 3; ++i) {  // finger streaks
        const double y = s.h * (0.35 + 0.15 * i);
        line(cr, s.w * 0.2, y, s.w * 0.8, y + rng.range(-8, 8), darker(s.c, 0.2), 6, 0.7);
    }
}

inline void drawSpots(cairo_t* cr, const Sheet& s) {
    Rng rng(s.name);
    // The cast drops the fraction: a next() of 0.6 gives 7 + 2 = 9 spots, and values from 0 up to
    // 1 give 7 to 10.
    const int count = 7 + static_cast<int>(rng.next() * 4);
    for (int i = 0; i < count; ++i) {
        const double r = rng.range(s.w * 0.06, s.w * 0.16);
        // The radius is drawn first because it sets the margins that keep the whole spot on the
        // sheet. It comes from the width, so the height must exceed 0.32w + 8 for the y range to
        // hold at the largest spot.
        const double x = rng.range(r + 4, s.w - r - 4), y = rng.range(r + 4, s.h - r - 4);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        fillStroke(cr, s.c, 2.5, darker(s.c, 0.35), 0.9);
        cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.3, 0, 2 * kPi);
        fillOnly(cr, lighter(s.c, 0.35), 0.8);
    }
}

inline void drawSplat(cairo_t* cr, const Sheet& s) {
    Rng rng(s.name);
    // Nearly white splats get a fixed grey rim instead of a darkened version of their own colour.
    // Channels of 0.9 each sum to 2.7 and take the grey; 0.8 each sum to 2.4 and do not.
    const Rgb rim = (s.c.r + s.c.g + s.c.b > 2.6) ? rgb(0x99a3a4) : darker(s.c, 0.35);
    blob(cr, s.w / 2, s.h / 2, s.w * 0.3, s.h * 0.3, rng, 14, 0.3);
    fillStroke(cr, s.c, 3, rim, 0.95);
    for (int i = 0; i < 6; ++i) {
        // Here r is a fraction of the sheet, scaled by width and height separately, so the
        // droplets form an oval ring on a sheet that is not square.
        const double a = rng.range(0, 2 * kPi), r = rng.range(0.32, 0.4);
        const double dr = rng.range(4, 8);
        cairo_arc(cr, s.w / 2 + s.w * r * std::cos(a), s.h / 2 + s.h * r * std::sin(a), dr, 0, 2 * kPi);
        fillStroke(cr, s.c, 2, rim, 0.95);
    }
    ellipse(cr, s.w * 0.42, s.h * 0.42, s.w * 0.08, s.h * 0.05);
    fillOnly(cr, kWhite, 0.6);
}

inline void drawDust(cairo_t* cr, const Sheet& s) {
    Rng rng(s.name);
    for (int i = 0; i < 14; ++i) {
        // Clump size follows the height, which suits a wide, low sheet; the width must exceed
        // 0.52h + 8 for the x range to hold. Vertically the clumps stay between about 0.19h and
        // 0.83h.
        const double rx = rng.range(s.h * 0.14, s.h * 0.26);
        const double x = rng.range(rx + 4, s.w - rx - 4), y = rng.range(s.h * 0.4, s.h * 0.62);
        ellipse(cr, x, y, rx, rx * 0.8);
        fillOnly(cr, lighter(s.c, 0.15 * (i % 3)), 0.7);
    }
    for (int i = 0; i < 10; ++i) {  // specks and a stray hair
        cairo_arc(cr, rng.range(8, s.w - 8), rng.range(s.h * 0.2, s.h * 0.85), rng.range(1.5, 3.5), 0,
                  2 * kPi);
        fillOnly(cr, darker(s.c, 0.4));
    }
    cairo_move_to(cr, s.w * 0.2, s.h * 0.3);
    cairo_curve_to(cr, s.w * 0.4, s.h * 0.1, s.w * 0.5, s.h * 0.5, s.w * 0.75, s.h * 0.25);
    strokeOnly(cr, darker(s.c, 0.45), 2);
}

inline void drawDrips(cairo_t* cr, const Sheet& s) {
    Rng rng(s.name);
    const Rgb rim = darker(s.c, 0.35);
    for (int i = 0; i < 3; ++i) {
        // len is the y where the drip ends, not its length: the column starts at 0.25h, so its
        // height is len - 0.25h.
        const double x = s.w * (0.28 + 0.22 * i), len = s.h * rng.range(0.6, 0.84), r = s.w * 0.07;
        roundedRect(cr, x - r, s.h * 0.25, 2 * r, len - s.h * 0.25, r);
        fillStroke(cr, s.c, 3, rim);
        cairo_arc(cr, x, len, r * 1.3, 0, 2 * kPi);
        fillStroke(cr, s.c, 3, rim);
    }
    // The pool is painted last to hide the tops of the three columns, which begin close to its
    // centre line.
    blob(cr, s.w / 2, s.h * 0.24, s.w * 0.4, s.h * 0.16, rng, 12, 0.2);
    fillStroke(cr, s.c, 3, rim);
}

// Mud trodden onto the floor: a dark splat with a wet shine, drops flung round it.
inline void drawMud(cairo_t* cr, const Sheet& s) {
    Rng rng(s.name);
    const Rgb rim = darker(s.c, 0.4);
    blob(cr, s.w / 2, s.h / 2, s.w * 0.34, s.h * 0.32, rng, 16, 0.25);
    fillStroke(cr, s.c, 4, rim);
    // The darker middle stays within the mud: with next() from 0 to 1 its points reach at most
    // 0.254w sideways from the sheet's centre, and the outer ones lie at least 0.255 of the width
    // out along that axis.
    blob(cr, s.w * 0.52, s.h * 0.52, s.w * 0.18, s.h * 0.16, rng, 10, 0.3);
    fillOnly(cr, darker(s.c, 0.25));
    for (int i = 0; i < 9; ++i) {
        const double a = rng.range(0, 2 * kPi), r = rng.range(0.36, 0.46), dr = rng.range(4, 9);
        cairo_arc(cr, s.w / 2 + s.w * r * std::cos(a), s.h / 2 + s.h * r * std::sin(a), dr, 0, 2 * kPi);
        fillStroke(cr, s.c, 2, rim);
    }
    ellipse(cr, s.w * 0.4, s.h * 0.38, s.w * 0.09, s.h * 0.05);
    fillOnly(cr, kWhite, 0.45);
}

inline void drawPuddle(cairo_t* cr, const Sheet& s) {
    Rng rng(s.name);
    // A wobble of 0.12, about half of the mud's 0.25, gives a calmer edge, and the outline nearly
    // fills the sheet.
    blob(cr, s.w / 2, s.h / 2, s.w / 2 - 8, s.h / 2 - 8, rng, 16, 0.12);
    fillStroke(cr, s.c, 4, darker(s.c, 0.3), 0.9);
    ellipse(cr, s.w * 0.35, s.h * 0.4, s.w * 0.12, s.h * 0.08);
    fillOnly(cr, kWhite, 0.7);
    ellipse(cr, s.w * 0.62, s.h * 0.6, s.w * 0.06, s.h * 0.05);
    fillOnly(cr, kWhite, 0.6);
}

}  // namespace art
