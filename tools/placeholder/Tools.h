/*
 * Paints the dust bin and six cleaning tools with cairo, one function per picture, on a sheet
 * whose width, height and colour come in through Sheet. Shapes are laid down back to front, so
 * later calls cover the joints and rough ends of earlier ones, and the order of the calls is part
 * of the drawing. Right-hand edges follow the sheet's width, while many rows are fixed pixels, so
 * another height shifts parts against each other. The functions share no state.
 */
#pragma once
// The panel: the dust bin and the cleaning tools. Each tool points its working end the way it
// is held: the wall brush scrubs upwards, the duster hangs down, the jugs pour from their spout.
#include "Things.h"

namespace art {

// The bin rests with its centre at (70 - xOffset, 100); the 50 x 50 mouth the rules name then
// covers columns 61..111 and rows 1..51 of this picture, inside the opening drawn here.
inline void drawBin(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    polygon(cr, {{14, 36}, {w - 14, 36}, {w - 26, h - 6}, {26, h - 6}});
    fillStroke(cr, s.c, 5);
    // The ribs spread a little towards the bottom. On a sheet 200 wide the one at 38 ends at 38 -
    // 62 * 0.08 = 33.04, still to the right of the body's lower corner at 26.
    for (double x = 38; x < w - 30; x += 22)
        line(cr, x, 56, x + (x - w / 2) * 0.08, h - 20, darker(s.c, 0.2), 5);
    // The rim spans rows 12 to 46 and comes after the body, whose top edge at row 36 it hides.
    roundedRect(cr, 4, 12, w - 8, 34, 14);
    fillStroke(cr, darker(s.c, 0.25), 5);
    ellipse(cr, w / 2, 28, w / 2 - 12, 12);
    fillOnly(cr, rgb(0x1c2833));
    // A friendly face hungry for rubbish.
    for (double x : {w * 0.36, w * 0.64}) {
        // cairo_arc joins itself to any current point with a line, so this relies on the fill
        // before it having emptied the path.
        cairo_arc(cr, x, h * 0.45, 12, 0, 2 * kPi);
        fillStroke(cr, kWhite, 3);
        cairo_arc(cr, x + 2, h * 0.45 - 3, 6, 0, 2 * kPi);
        fillOnly(cr, kInk);
    }
    // Rows grow downwards in cairo, so angles between 0 and pi lie below the centre and the arc
    // reads as a smile.
    cairo_arc(cr, w / 2, h * 0.58, 24, 0.1 * kPi, 0.9 * kPi);
    strokeOnly(cr, kInk, 5);
}

inline void drawSponge(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    roundedRect(cr, 8, 36, w - 16, h - 44, 16);
    fillStroke(cr, s.c, 5);
    roundedRect(cr, 8, 12, w - 16, 34, 12);
    fillStroke(cr, rgb(0x27ae60), 5);
    Rng rng(s.name);
    for (int i = 0; i < 9; ++i) {
        // The pores start at row 58 with a radius of at most 7, which keeps them below the green
        // layer ending at row 46.
        cairo_arc(cr, rng.range(24, w - 24), rng.range(58, h - 18), rng.range(3, 7), 0, 2 * kPi);
        fillOnly(cr, darker(s.c, 0.25));
    }
    for (double x : {w * 0.25, w * 0.5, w * 0.72}) {
        cairo_arc(cr, x, 12, 9, 0, 2 * kPi);
        fillStroke(cr, lighter(rgb(0xaed6f1), 0.5), 2, rgb(0x5dade2));
    }
}

inline void drawBrush(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    roundedRect(cr, w / 2 - 12, 70, 24, h - 76, 12);
    fillStroke(cr, rgb(0xca6f1e), 4);
    cairo_arc(cr, w / 2, h - 22, 5, 0, 2 * kPi);
    fillOnly(cr, kInk);
    // The bristles fan out by a tenth of their distance from the middle: on a sheet 100 wide the
    // one at 16 ends at 12.6. Their roots at row 40 vanish under the head, painted next from row
    // 34.
    for (double x = 16; x <= w - 16; x += 8) line(cr, x, 40, x + (x - w / 2) * 0.1, 8, rgb(0xf9e79f), 5);
    roundedRect(cr, 8, 34, w - 16, 44, 10);
    fillStroke(cr, s.c, 5);
    for (double x = 24; x < w - 16; x += 16) {
        cairo_arc(cr, x, 56, 4, 0, 2 * kPi);
        fillOnly(cr, lighter(s.c, 0.4));
    }
}

inline void drawVacuum(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    cairo_arc(cr, w / 2, 24, 18, kPi, 2 * kPi);  // carry handle
    strokeOnly(cr, kInk, 8);
    roundedRect(cr, 16, 22, w - 32, 92, 30);
    fillStroke(cr, s.c, 5);
    roundedRect(cr, 32, 40, w - 64, 40, 14);
    fillStroke(cr, lighter(s.c, 0.7), 3);
    Rng rng(s.name);
    for (int i = 0; i < 6; ++i) {
        cairo_arc(cr, rng.range(40, w - 40), rng.range(58, 76), rng.range(2, 5), 0, 2 * kPi);
        fillOnly(cr, rgb(0x7f8c8d));
    }
    // The neck runs from row 112 to 146, overlapping the body's end at 114 and the foot's start at
    // 144 by two rows each, so no gap shows. Move one of the three and the others must follow.
    cairo_rectangle(cr, w / 2 - 11, 112, 22, 34);
    fillStroke(cr, rgb(0x85929e), 4);
    // The foot's top is fixed at row 144, so the sheet must be taller than 150 or the shape folds
    // over itself.
    polygon(cr, {{18, 144}, {w - 18, 144}, {w - 6, h - 6}, {6, h - 6}});
    fillStroke(cr, darker(s.c, 0.3), 5);
    for (double x = 18; x < w - 12; x += 12) line(cr, x, h - 10, x, h - 6, rgb(0xf9e79f), 3);
}

inline void drawDuster(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    roundedRect(cr, w / 2 - 9, 4, 18, 76, 9);
    fillStroke(cr, rgb(0xca6f1e), 4);
    for (int i = -3; i <= 3; ++i) {
        // Saving and restoring around each feather keeps the turns from adding up. The seven
        // feathers stand 0.22 radians apart, from -0.66 to 0.66.
        cairo_save(cr);
        cairo_translate(cr, w / 2, 82);
        cairo_rotate(cr, i * 0.22);
        // Measured from the pivot at row 82, a feather reaches from 1 to h - 91, so the middle one
        // ends at row h - 9.
        ellipse(cr, 0, (h - 90) / 2, 18, (h - 92) / 2);
        // For negative odd i the remainder is -1, which still counts as true, so light and plain
        // feathers alternate on both sides.
        fillStroke(cr, (i % 2) ? lighter(s.c, 0.3) : s.c, 3);
        line(cr, 0, 6, 0, h - 96, darker(s.c, 0.3), 2);
        cairo_restore(cr);
    }
    // The collar comes last to cover the feather roots at the pivot and the lower end of the
    // handle.
    roundedRect(cr, w / 2 - 16, 70, 32, 20, 6);
    fillStroke(cr, rgb(0xf4d03f), 4);
}

inline void drawSpray(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    for (int i = 0; i < 5; ++i) {  // mist from the nozzle
        cairo_arc(cr, 10 + (i % 2) * 8, 10 + i * 7, 3, 0, 2 * kPi);
        fillOnly(cr, lighter(s.c, 0.4), 0.9);
    }
    polygon(cr,
            {{24, 14}, {w - 30, 8}, {w - 18, 30}, {w - 34, 54}, {w / 2 - 6, 54}, {w / 2 - 6, 32}, {24, 30}});
    fillStroke(cr, rgb(0xf4f6f7), 4);
    polygon(cr, {{w / 2 - 4, 34}, {w / 2 - 20, 64}, {w / 2 - 12, 68}, {w / 2 + 4, 44}});  // trigger
    fillStroke(cr, rgb(0xe74c3c), 3);
    cairo_rectangle(cr, w / 2 - 4, 54, 26, 14);
    fillStroke(cr, rgb(0xf4f6f7), 3);
    roundedRect(cr, 18, 66, w - 36, h - 72, 20);
    fillStroke(cr, s.c, 5);
    roundedRect(cr, 28, 100, w - 56, 44, 8);
    fillStroke(cr, kWhite, 3);
    cairo_arc(cr, w / 2, 122, 12, 0, 2 * kPi);
    fillStroke(cr, lighter(s.c, 0.5), 3);
}

// Spout on the right (mirror for the left one); the particle stream starts near its lip.
inline void drawJug(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    cairo_save(cr);
    if (s.shape == "jug-left") {
        // Together these two calls send x to w - x, so the spout tip at w - 4 lands at 4. The
        // shift has to come before the flip; the other way round the jug would fall off the left
        // of the sheet.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, 30, 62);  // handle
    cairo_curve_to(cr, 0, 62, 0, 130, 34, 136);
    strokeOnly(cr, darker(s.c, 0.35), 14);
    cairo_move_to(cr, 30, 34);
    cairo_line_to(cr, w - 40, 34);
    cairo_line_to(cr, w - 4, 12);
    cairo_line_to(cr, w - 26, 54);
    cairo_line_to(cr, w - 28, h - 14);
    cairo_curve_to(cr, w - 28, h - 4, 36, h - 4, 36, h - 14);
    cairo_close_path(cr);
    fillStroke(cr, s.c, 5, kInk, 0.9);
    cairo_rectangle(cr, 38, 60, w - 70, h - 80);
    fillOnly(cr, rgb(0x2e86c1), 0.45);
    // Half discs of radius 12 every 24 pixels hang from the water line at row 60, touching without
    // overlapping.
    for (double x = 48; x < w - 40; x += 24) {
        cairo_arc(cr, x, 60, 12, 0, kPi);
        fillOnly(cr, rgb(0x2e86c1), 0.45);
    }
    line(cr, 46, 80, 46, h - 30, kWhite, 6, 0.6);
    cairo_restore(cr);
}

}  // namespace art
