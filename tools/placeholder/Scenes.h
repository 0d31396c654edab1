/*
 * Paints whole scenes and dining furniture with cairo, back to front: a later shape covers an
 * earlier one, so the order of calls decides what hides what. Each drawer takes a Sheet with the
 * size, main colour, name and shape of the picture and derives most shades from that colour. The
 * room drawers lay a wall and a floor with the shared helpers, then a skirting over the seam in
 * most rooms, then furniture at fixed coordinates meant for a 1280 by 768 sheet. The furniture
 * drawers scale partly with their own sheet, so they can be drawn alone or placed inside a room.
 * Coordinates have y growing downwards from the top edge.
 */
#pragma once
// Full-screen pictures: room backgrounds, menu backgrounds, the loading curtain, and the
// dining room's furniture. Rooms are 1280 wide: the middle 1024 columns are the design area,
// the outer 128 on each side show in the squeezed wide layout.
#include "Canvas.h"

namespace art {

// What a drawer knows about its picture. It is filled by position elsewhere, as in Sheet{1280,
// 768, colour, name, shape}, so the order of the fields must stay. The size is in drawing units,
// which a caller may scale: a room card draws a full room into a small window this way.
struct Sheet {
    double w = 0, h = 0;
    Rgb c;
    std::string name;
    std::string shape;
};

// ---- room parts -------------------------------------------------------------

inline void wallTiles(cairo_t* cr, double x, double y, double w, double h, double tile, Rgb c) {
    colour(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    // The last row and column are whole tiles and may run past the given area. A wall 470 high
    // with tiles of 64 gets 8 rows and ends at 512, so the floor has to be painted after the wall
    // to cover the extra 42.
    for (double ty = y; ty < y + h; ty += tile)
        for (double tx = x; tx < x + w; tx += tile) {
            // Column plus row decides the shade, as on a chessboard: column 1 in row 0 is odd and
            // gets the lighter tint, column 1 in row 1 is even. Counting from x and y keeps both
            // numbers from going negative.
            const bool odd = (static_cast<int>((tx - x) / tile) + static_cast<int>((ty - y) / tile)) % 2;
            roundedRect(cr, tx + 2, ty + 2, tile - 4, tile - 4, tile / 8);
            fillOnly(cr, odd ? lighter(c, 0.25) : lighter(c, 0.1));
        }
}

// Paints the base colour first and then a lighter band over every other strip. With a width of 40
// the bands start at 0, 80, 160 and so on, and the base shows between them.
inline void stripes(cairo_t* cr, double w, double h, double width, Rgb c) {
    colour(cr, c);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    for (double x = 0; x < w; x += 2 * width) {
        cairo_rectangle(cr, x, 0, width, h);
        fillOnly(cr, lighter(c, 0.3));
    }
}

// Lays dots in staggered rows over a base coat. The row counter moves together with y, and odd
// rows start half a gap further right: with a gap of 64, even rows have dots at 32, 96, 160 and
// odd rows at 64, 128, 192.
inline void dots(cairo_t* cr, double w, double h, double gap, Rgb c) {
    colour(cr, c);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    int row = 0;
    for (double y = gap / 2; y < h; y += gap, ++row)
        for (double x = (row % 2) ? gap : gap / 2; x < w; x += gap) {
            cairo_arc(cr, x, y, gap / 7, 0, 2 * kPi);
            fillOnly(cr, lighter(c, 0.45));
        }
}

// Here h is the bottom edge of the floor and not its height, so the area filled is h - y high.
// Callers pass the sheet's full height.
inline void planks(cairo_t* cr, double y, double w, double h, Rgb wood) {
    colour(cr, wood);
    cairo_rectangle(cr, 0, y, w, h - y);
    cairo_fill(cr);
    const double plank = 48;
    int row = 0;
    for (double py = y; py < h; py += plank, ++row) {
        line(cr, 0, py, w, py, darker(wood, 0.3), 3);
        // The end joints of neighbouring rows are 160 apart, half of the 320 board length, so they
        // do not line up: even rows have them at 250, 570, 890 and odd rows at 90, 410, 730.
        for (double px = (row % 2) ? 90 : 250; px < w; px += 320)
            line(cr, px, py, px, py + plank, darker(wood, 0.3), 3);
    }
}

// As in planks, h is the bottom edge. The first square at the top left is even and takes colour b.
// Squares at the right and bottom may run past w and h, which the edge of the picture cuts off.
inline void floorChecker(cairo_t* cr, double y, double w, double h, double tile, Rgb a, Rgb b) {
    for (double py = y; py < h; py += tile)
        for (double px = 0; px < w; px += tile) {
            const bool odd = (static_cast<int>(px / tile) + static_cast<int>((py - y) / tile)) % 2;
            cairo_rectangle(cr, px, py, tile, tile);
            fillOnly(cr, odd ? a : b);
        }
}

// The board reaches from 14 above y to 4 below it, so it hides the seam between wall and floor. It
// must follow both of them, and come before furniture that stands in front of it.
inline void skirting(cairo_t* cr, double y, double w, Rgb c) {
    cairo_rectangle(cr, 0, y - 14, w, 18);
    fillStroke(cr, c, 3, darker(c, 0.4));
}

// x, y, w and h describe the glass alone. The white surround reaches 10 further on each side, the
// curtains 24 above and below, and the rod 40 to the left and right, so leave that much room when
// placing one.
inline void window(cairo_t* cr, double x, double y, double w, double h, Rgb curtain) {
    roundedRect(cr, x - 10, y - 10, w + 20, h + 20, 12);
    fillStroke(cr, rgb(0xfdfefe), 4);
    verticalGradient(cr, x, y, w, h, rgb(0x5dade2), rgb(0xd6eaf8));
    ellipse(cr, x + w * 0.35, y + h * 0.3, w * 0.16, h * 0.08);
    fillOnly(cr, kWhite, 0.9);
    ellipse(cr, x + w * 0.5, y + h * 0.27, w * 0.14, h * 0.09);
    fillOnly(cr, kWhite, 0.9);
    cairo_arc(cr, x + w * 0.8, y + h * 0.22, std::min(w, h) * 0.09, 0, 2 * kPi);
    fillOnly(cr, rgb(0xf9e79f));
    line(cr, x + w / 2, y, x + w / 2, y + h, rgb(0xfdfefe), 8);
    line(cr, x, y + h / 2, x + w, y + h / 2, rgb(0xfdfefe), 8);
    // Both curtains come from one outline, mirrored by dir: the left one starts at x - 4 and grows
    // to the right, the right one starts at x + w + 4 and grows to the left. The rod is drawn
    // afterwards so that it covers their top edges.
    for (int side = 0; side < 2; ++side) {
        const double cx = side ? x + w + 4 : x - 4;
        const double dir = side ? -1 : 1;
        cairo_move_to(cr, cx - dir * 20, y - 24);
        cairo_line_to(cr, cx + dir * w * 0.22, y - 24);
        cairo_curve_to(cr, cx + dir * w * 0.1, y + h * 0.5, cx + dir * w * 0.2, y + h * 0.8,
                       cx + dir * w * 0.16, y + h + 24);
        cairo_line_to(cr, cx - dir * 20, y + h + 24);
        cairo_close_path(cr);
        fillStroke(cr, curtain, 3);
    }
    line(cr, x - 40, y - 24, x + w + 40, y - 24, darker(curtain, 0.4), 8);
}

// The picture area is inset by 10 on every side, so w and h must be larger than 20. The star's
// size follows the shorter side and fits wide and tall frames alike.
inline void frame(cairo_t* cr, double x, double y, double w, double h, Rgb art) {
    roundedRect(cr, x, y, w, h, 6);
    fillStroke(cr, rgb(0xd4ac0d), 4);
    cairo_rectangle(cr, x + 10, y + 10, w - 20, h - 20);
    fillOnly(cr, lighter(art, 0.6));
    star(cr, x + w / 2, y + h / 2, std::min(w, h) * 0.3, std::min(w, h) * 0.13);
    fillStroke(cr, art, 3);
}

// ---- rooms --------------------------------------------------------------------

inline void drawBathroom(cairo_t* cr, const Sheet& s) {
    // Wall, band, floor and skirting all hang on this height, but the furniture below has its own
    // fixed numbers. Moving the floor means moving the furniture too.
    const double floorY = 470;
    wallTiles(cr, 0, 0, s.w, floorY, 64, s.c);
    // A darker band covers the tiles between 380 and the floor. It has to come after the tiles,
    // and the floor then covers the part of the last tile row that hangs below 470.
    cairo_rectangle(cr, 0, 380, s.w, floorY - 380);
    fillOnly(cr, darker(s.c, 0.12));
    floorChecker(cr, floorY, s.w, s.h, 80, rgb(0xfdfefe), lighter(darker(s.c, 0.15), 0.3));
    skirting(cr, floorY, s.w, darker(s.c, 0.3));
    // Mirror and sink.
    roundedRect(cr, 560, 80, 200, 190, 40);
    fillStroke(cr, rgb(0xe8f8f5), 8, rgb(0xb3b6b7));
    line(cr, 600, 120, 650, 170, kWhite, 10, 0.8);
    line(cr, 630, 110, 700, 180, kWhite, 6, 0.7);
    // The pedestal is drawn before the basin so that the basin hides its top end. It stops at 480,
    // just below the floor line, which makes it stand on the floor and not hang on the wall.
    cairo_rectangle(cr, 640, 330, 40, 150);
    fillStroke(cr, kWhite, 4);
    ellipse(cr, 660, 330, 110, 36);
    fillStroke(cr, kWhite, 4);
    ellipse(cr, 660, 322, 80, 18);
    fillOnly(cr, lighter(s.c, 0.4));
    line(cr, 660, 300, 660, 282, rgb(0xb3b6b7), 10);
    // Toilet.
    roundedRect(cr, 230, 270, 140, 110, 14);
    fillStroke(cr, kWhite, 4);
    cairo_move_to(cr, 250, 400);
    cairo_line_to(cr, 350, 400);
    cairo_line_to(cr, 335, 500);
    cairo_line_to(cr, 265, 500);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, 4);
    // The seat comes last because it covers the straight upper edge of the bowl at 400.
    ellipse(cr, 300, 395, 95, 28);
    fillStroke(cr, kWhite, 4);
    // Towel rail.
    line(cr, 410, 190, 530, 190, rgb(0xb3b6b7), 8);
    roundedRect(cr, 425, 190, 90, 130, 10);
    fillStroke(cr, rgb(0xf1948a), 4);
    for (double y = 280; y < 315; y += 12) line(cr, 430, y, 510, y, kWhite, 4);
    // Bathtub with shower.
    line(cr, 1160, 40, 1160, 330, rgb(0xb3b6b7), 10);
    line(cr, 1160, 40, 1090, 80, rgb(0xb3b6b7), 10);
    ellipse(cr, 1080, 90, 36, 14);
    fillStroke(cr, rgb(0xb3b6b7), 4);
    // The tub's body comes first, then the rim over its rounded top, then the feet over its lower
    // edge at 540. The shower pipe above ends at 330, exactly where the rim begins.
    roundedRect(cr, 820, 340, 380, 200, 60);
    fillStroke(cr, kWhite, 5);
    cairo_rectangle(cr, 810, 330, 400, 26);
    fillStroke(cr, lighter(s.c, 0.5), 4);
    for (double x : {870.0, 1150.0}) {
        ellipse(cr, x, 550, 22, 18);
        fillStroke(cr, rgb(0xd4ac0d), 4);
    }
    // The body's lowest point is 316 + 18 = 334, a little below the rim's top at 330, so the duck
    // seems to sit on the rim.
    ellipse(cr, 900, 316, 24, 18);  // rubber duck
    fillStroke(cr, rgb(0xf4d03f), 3);
    cairo_arc(cr, 915, 296, 12, 0, 2 * kPi);
    fillStroke(cr, rgb(0xf4d03f), 3);
    polygon(cr, {{926, 294}, {940, 298}, {926, 302}});
    fillOnly(cr, rgb(0xe67e22));
    roundedRect(cr, 860, 600, 280, 70, 30);
    fillStroke(cr, rgb(0x76d7c4), 4);
}

inline void drawBedroom(cairo_t* cr, const Sheet& s) {
    const double floorY = 480;
    stripes(cr, s.w, floorY, 40, s.c);
    planks(cr, floorY, s.w, s.h, rgb(0xc68e5a));
    skirting(cr, floorY, s.w, kWhite);
    window(cr, 200, 90, 240, 210, rgb(0x85c1e9));
    frame(cr, 520, 110, 120, 100, rgb(0xf4d03f));
    // Wardrobe at the left edge.
    roundedRect(cr, 20, 110, 140, 380, 10);
    fillStroke(cr, rgb(0xd7bde2), 5);
    line(cr, 90, 120, 90, 480, kInk, 3);
    for (double x : {78.0, 102.0}) {
        cairo_arc(cr, x, 300, 6, 0, 2 * kPi);
        fillOnly(cr, kInk);
    }
    // Bed.
    roundedRect(cr, 700, 250, 50, 310, 18);
    fillStroke(cr, rgb(0xa04000), 5);
    roundedRect(cr, 740, 380, 440, 130, 20);
    fillStroke(cr, kWhite, 5);
    roundedRect(cr, 840, 360, 350, 170, 24);
    fillStroke(cr, rgb(0x5dade2), 5);
    // This gives six stars, at 870 to 1170. The last one reaches 1184 and still lies on the
    // blanket, which ends at 1190.
    for (double x = 870; x < 1180; x += 60) {
        star(cr, x, 440, 14, 6);
        fillOnly(cr, rgb(0xf9e79f));
    }
    roundedRect(cr, 752, 340, 100, 56, 24);
    fillStroke(cr, rgb(0xfdfefe), 4);
    cairo_rectangle(cr, 1170, 510, 20, 60);
    fillStroke(cr, rgb(0xa04000), 4);
    // Night stand and lamp.
    roundedRect(cr, 560, 380, 110, 110, 8);
    fillStroke(cr, rgb(0xdc7633), 4);
    line(cr, 615, 380, 615, 320, kInk, 5);
    polygon(cr, {{575, 325}, {655, 325}, {635, 270}, {595, 270}});
    fillStroke(cr, rgb(0xf9e79f), 4);
    ellipse(cr, 500, 640, 250, 70);
    fillStroke(cr, rgb(0xbb8fce), 5);
    ellipse(cr, 500, 640, 170, 44);
    strokeOnly(cr, lighter(rgb(0xbb8fce), 0.5), 6);
}

inline void drawKitchen(cairo_t* cr, const Sheet& s) {
    // The floor starts lower than in the other rooms because the counter's doors reach down to
    // 554. They end just above the line, and no skirting is drawn here.
    const double floorY = 560;
    colour(cr, s.c);
    cairo_rectangle(cr, 0, 0, s.w, floorY);
    cairo_fill(cr);
    // The tiled strip runs from 250 to 390, exactly four rows of 35. The counter starts at 380 and
    // covers its lower edge.
    wallTiles(cr, 0, 250, s.w, 140, 35, lighter(s.c, 0.2));
    floorChecker(cr, floorY, s.w, s.h, 64, rgb(0xfdfefe), rgb(0xe59866));
    // Upper cabinets.
    for (double x = 140; x < 660; x += 130) {
        roundedRect(cr, x, 50, 120, 170, 8);
        fillStroke(cr, rgb(0x76d7c4), 4);
        line(cr, x + 100, 170, x + 100, 200, kInk, 5);
    }
    window(cr, 780, 70, 230, 170, rgb(0xf1948a));
    // Counter with stove and sink.
    cairo_rectangle(cr, 100, 380, 1080, 34);
    fillStroke(cr, rgb(0xd5dbdb), 4);
    // Eight doors, 125 wide with gaps of 10. The last starts at 1055 and ends at 1180, flush with
    // the counter's right end, so a change of width or step has to keep that sum.
    for (double x = 110; x < 1170; x += 135) {
        roundedRect(cr, x, 414, 125, 140, 6);
        fillStroke(cr, rgb(0x48c9b0), 4);
        cairo_arc(cr, x + 62, 440, 6, 0, 2 * kPi);
        fillOnly(cr, kInk);
    }
    for (double x : {300.0, 380.0}) {
        ellipse(cr, x, 384, 32, 8);
        fillOnly(cr, kInk);
    }
    // The pot's bottom is at 310 + 70 = 380, the top of the counter. It comes after the hobs, so
    // it covers parts of them.
    roundedRect(cr, 290, 310, 110, 70, 10);  // pot
    fillStroke(cr, rgb(0xe74c3c), 4);
    line(cr, 270, 325, 420, 325, kInk, 6);
    ellipse(cr, 880, 382, 90, 10);
    fillOnly(cr, rgb(0x85929e));
    cairo_move_to(cr, 880, 380);
    cairo_line_to(cr, 880, 330);
    cairo_line_to(cr, 910, 330);
    strokeOnly(cr, rgb(0x85929e), 10);
}

inline void drawDining(cairo_t* cr, const Sheet& s) {
    const double floorY = 480;
    dots(cr, s.w, floorY, 64, s.c);
    planks(cr, floorY, s.w, s.h, rgb(0xb9770e));
    skirting(cr, floorY, s.w, rgb(0xfdfefe));
    // The window, frame and clock keep to the sides because the middle is for the furniture. On
    // the room's card the dresser starts at x = 128 + 373 - 280 = 221, clear of the frame, which
    // ends at 180.
    window(cr, 1090, 110, 150, 220, rgb(0x7dcea0));
    frame(cr, 40, 130, 140, 110, rgb(0xe74c3c));
    cairo_arc(cr, 120, 360, 44, 0, 2 * kPi);  // clock
    fillStroke(cr, kWhite, 5);
    line(cr, 120, 360, 120, 330, kInk, 5);
    line(cr, 120, 360, 142, 370, kInk, 5);
    // Centred on 640, which is the table's design centre 512 plus the 128 of the left margin, so
    // the table stands in the middle of this oval.
    ellipse(cr, 640, 690, 420, 60);
    fillStroke(cr, rgb(0xf5cba7), 4);
}

inline void drawStudy(cairo_t* cr, const Sheet& s) {
    const double floorY = 480;
    colour(cr, s.c);
    cairo_rectangle(cr, 0, 0, s.w, floorY);
    cairo_fill(cr);
    colour(cr, rgb(0x52be80));
    cairo_rectangle(cr, 0, floorY, s.w, s.h - floorY);
    cairo_fill(cr);
    // The lines start 20 below the floor line, which keeps the first one clear of the skirting's
    // lower edge.
    for (double y = floorY + 20; y < s.h; y += 40) line(cr, 0, y, s.w, y, lighter(rgb(0x52be80), 0.15), 3);
    skirting(cr, floorY, s.w, rgb(0xfdfefe));
    // Bookshelf.
    roundedRect(cr, 130, 70, 280, 420, 8);
    fillStroke(cr, rgb(0xa04000), 5);
    const int books[] = {0xe74c3c, 0xf4d03f, 0x3498db, 0x27ae60, 0x8e44ad, 0xe67e22, 0x1abc9c};
    for (int shelf = 0; shelf < 3; ++shelf) {
        const double base = 190 + shelf * 130;
        line(cr, 140, base, 400, base, darker(rgb(0xa04000), 0.3), 8);
        for (int b = 0; b < 7; ++b) {
            // Book heights look uneven but are fixed arithmetic, so each redraw gives the same
            // shelf. The remainder keeps them between 70 and 99: book 1 on shelf 0 gets 70 + 37 %
            // 30 = 77. Shelves are 130 apart, so no book touches the one above.
            const double bh = 70 + ((b * 37 + shelf * 11) % 30);
            cairo_rectangle(cr, 150 + b * 34, base - bh, 28, bh);
            // Each shelf starts two colours further along the list, so equal colours do not stand
            // in columns.
            fillStroke(cr, rgb(books[(b + shelf * 2) % 7]), 2);
        }
    }
    window(cr, 520, 80, 240, 200, rgb(0xf5b041));
    // Desk, lamp, globe and a chair.
    cairo_rectangle(cr, 780, 330, 380, 30);
    fillStroke(cr, rgb(0xca6f1e), 4);
    for (double x : {795.0, 1130.0}) {
        cairo_rectangle(cr, x, 360, 20, 130);
        fillStroke(cr, rgb(0xca6f1e), 4);
    }
    line(cr, 830, 330, 860, 250, kInk, 6);
    polygon(cr, {{840, 260}, {900, 220}, {910, 260}});
    fillStroke(cr, rgb(0xf4d03f), 4);
    // The globe's lowest point is 280 + 40 = 320, and its short stand bridges the last 10 down to
    // the desk top at 330.
    cairo_arc(cr, 1060, 280, 40, 0, 2 * kPi);
    fillStroke(cr, rgb(0x5dade2), 4);
    ellipse(cr, 1050, 270, 16, 24);
    fillOnly(cr, rgb(0x58d68d));
    line(cr, 1060, 320, 1060, 330, kInk, 8);
    roundedRect(cr, 900, 380, 110, 110, 10);
    fillStroke(cr, rgb(0x2e86c1), 4);
}

// The floor comes up high in the close-up: the stain and the puddle of its jugs (design y 369)
// lie on the floor, the drips and most spots on the wall above it.
inline void drawBathroomClose(cairo_t* cr, const Sheet& s) {
    // Measured from the top, while the design y is measured from the bottom: 369 becomes 768 - 369
    // = 399 here, which is below this line and so on the floor.
    const double floorY = 310;
    // Tiles and floor squares are larger than in drawBathroom, 120 against 64 and 128 against 80,
    // which makes the same room look closer.
    wallTiles(cr, 0, 0, s.w, floorY, 120, s.c);
    floorChecker(cr, floorY, s.w, s.h, 128, rgb(0xfdfefe), lighter(darker(s.c, 0.2), 0.3));
    skirting(cr, floorY, s.w, darker(s.c, 0.3));
    // Shelf with bottles, towel ring.
    cairo_rectangle(cr, 120, 170, 260, 16);
    fillStroke(cr, kWhite, 4);
    const int bottles[] = {0xec7063, 0x5dade2, 0xf4d03f};
    for (int i = 0; i < 3; ++i) {
        // Each bottle ends at 90 + 80 = 170, the top of the shelf. The shelf runs from 120 to 380
        // and the last bottle ends at 350, so a fourth at this spacing would overhang.
        roundedRect(cr, 140 + i * 80, 90, 50, 80, 12);
        fillStroke(cr, rgb(bottles[i]), 3);
    }
    // The ring is stroked and not filled, so the wall shows through it. The towel comes afterwards
    // and hides the ring's lower part.
    cairo_arc(cr, 1080, 90, 44, 0, 2 * kPi);
    strokeOnly(cr, rgb(0xb3b6b7), 10);
    roundedRect(cr, 1045, 100, 70, 130, 12);
    fillStroke(cr, rgb(0xf7dc6f), 4);
    roundedRect(cr, 420, 620, 440, 100, 40);
    fillStroke(cr, rgb(0xf5b7b1), 4);
}

inline void drawMenu(cairo_t* cr, const Sheet& s) {
    verticalGradient(cr, 0, 0, s.w, s.h, s.c, lighter(s.c, 0.7));
    glow(cr, 690, 110, 120, rgb(0xf9e79f), 0.8);
    cairo_arc(cr, 690, 110, 60, 0, 2 * kPi);
    fillStroke(cr, rgb(0xf4d03f), 4, rgb(0xe67e22));
    // The generator's seed is the picture's name, so renaming the picture can move the clouds and
    // flowers. Both take their numbers from this one sequence: adding or removing a draw among the
    // clouds also shifts every flower.
    Rng rng(s.name);
    for (int i = 0; i < 4; ++i) {
        const double cx = 120 + i * 260 + rng.range(-40, 40), cy = rng.range(230, 330);
        for (int k = 0; k < 3; ++k) {
            // Three overlapping puffs 40 apart make a cloud, with the middle one raised by 18.
            ellipse(cr, cx + (k - 1) * 40, cy - (k == 1 ? 18 : 0), 46, 30);
            fillOnly(cr, kWhite, 0.9);
        }
    }
    // Both hills are large ovals whose centres lie far down, so their crests are what counts: 800
    // - 240 and 820 - 260 both give 560.
    ellipse(cr, 260, 800, 520, 240);
    fillStroke(cr, rgb(0x82e0aa), 4, rgb(0x28b463));
    ellipse(cr, 860, 820, 560, 260);
    fillStroke(cr, rgb(0x58d68d), 4, rgb(0x28b463));
    // A little house on the hill: the nest to tidy.
    polygon(cr, {{520, 470}, {600, 400}, {680, 470}});
    fillStroke(cr, rgb(0xe74c3c), 4);
    cairo_rectangle(cr, 535, 470, 130, 100);
    fillStroke(cr, rgb(0xfad7a0), 4);
    roundedRect(cr, 585, 510, 30, 60, 8);
    fillStroke(cr, rgb(0xa04000), 3);
    for (int i = 0; i < 14; ++i) {
        // The flowers start at 600, below the crests, and their margin of 20 is wider than the
        // star's radius of 12, so none is cut at the edge. The sheet must be taller than 620 for
        // the y range to make sense.
        const double x = rng.range(20, s.w - 20), y = rng.range(600, s.h - 20);
        star(cr, x, y, 12, 5, 5);
        fillOnly(cr, (i % 2) ? rgb(0xf7dc6f) : rgb(0xf5b7b1));
    }
}

inline void drawLevels(cairo_t* cr, const Sheet& s) {
    verticalGradient(cr, 0, 0, s.w, s.h, lighter(s.c, 0.3), darker(s.c, 0.1));
    Rng rng(s.name);
    const int confetti[] = {0xf7dc6f, 0x85c1e9, 0xf5b7b1, 0xa9dfbf, 0xffffff};
    for (int i = 0; i < 60; ++i) {
        const double x = rng.next() * s.w, y = rng.next() * s.h;
        // Each branch only lays a path, and the fill below serves both. A star takes two random
        // numbers and a dot takes three, so changing which pieces are stars also moves all the
        // pieces after them.
        if (i % 3 == 0)
            star(cr, x, y, 14, 6);
        else
            cairo_arc(cr, x, y, rng.range(4, 10), 0, 2 * kPi);
        fillOnly(cr, rgb(confetti[i % 5]), 0.8);
    }
    // The pale panel comes last and is partly transparent, so the confetti beneath it stays
    // visible but fades behind whatever is shown in the middle.
    roundedRect(cr, s.w / 2 - 290, s.h / 2 - 225, 580, 450, 40);
    fillOnly(cr, kWhite, 0.45);
}

// ---- loading curtain -------------------------------------------------------------

// Frames 1..4 open the curtain step by step, so the frame animation reads as a reveal.
inline void drawCurtain(cairo_t* cr, const Sheet& s) {
    // The last character of the shape must be a digit from 1 to 4, since it indexes both openness
    // and words without a check. The registry lists frame1 to frame4 and no others. Slot 0 in each
    // array is padding, and a new frame needs an entry in both.
    const int frameNumber = s.shape.back() - '0';
    const double openness[] = {0, 0.0, 0.18, 0.45, 0.8};
    const double open = openness[frameNumber];
    verticalGradient(cr, 0, 0, s.w, s.h, rgb(0x4a235a), rgb(0x1b2631));
    glow(cr, s.w / 2, s.h * 0.55, 380, rgb(0xf9e79f), 0.55);
    for (int i = 0; i < 5; ++i) {
        star(cr, s.w / 2 + (i - 2) * 110, s.h * 0.55 + ((i % 2) ? 40 : -40), 26, 11);
        fillOnly(cr, rgb(0xf7dc6f), 0.9);
    }
    // The width of each curtain. On a sheet 1000 wide, frame 1 gives 500, so the two meet in the
    // middle; frame 3 gives 500 * 0.55 = 275; frame 4 still leaves 100 on each side.
    const double half = s.w / 2 * (1 - open);
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? s.w - half : 0;
        cairo_rectangle(cr, x0, 0, half, s.h);
        fillOnly(cr, s.c);
        for (double fx = x0 + 30; fx < x0 + half; fx += 64) {
            cairo_rectangle(cr, fx, 0, 22, s.h);
            fillOnly(cr, darker(s.c, 0.25));
        }
        // Marks the edge facing the middle, which is the right edge of the left curtain and the
        // left edge of the right one.
        if (half > 1) line(cr, side ? x0 : x0 + half, 0, side ? x0 : x0 + half, s.h, darker(s.c, 0.45), 6);
        // A closed curtain has no ties, so frame 1 skips them. In the other frames they sit 30 in
        // from the inner edge.
        if (open > 0) {
            const double tieX = side ? x0 + 30 : x0 + half - 30;
            ellipse(cr, tieX, s.h * 0.6, 34, 14);
            fillStroke(cr, rgb(0xd4ac0d), 3);
        }
    }
    // Valance with the loading banner.
    cairo_rectangle(cr, 0, 0, s.w, 90);
    // The valance follows the curtains because it has to cover their upper ends.
    fillOnly(cr, darker(s.c, 0.2));
    for (double x = 0; x < s.w; x += 80) {
        // With y growing downwards, the angles from 0 to pi trace the lower half of the circle, so
        // the scallops hang below the band. Radius 40 and step 80 make them touch without a gap.
        cairo_arc(cr, x + 40, 90, 40, 0, kPi);
        fillOnly(cr, darker(s.c, 0.2));
    }
    line(cr, 0, 20, s.w, 20, rgb(0xd4ac0d), 8);
    const char* words[] = {"", "Loading.", "Loading..", "Loading...", "Go!"};
    roundedRect(cr, s.w / 2 - 200, 120, 400, 110, 30);
    fillStroke(cr, rgb(0xf7dc6f), 6, rgb(0x7d6608));
    label(cr, words[frameNumber], s.w / 2, 175, 64, 360, rgb(0xc0392b), kWhite);
}

// ---- dining room furniture ------------------------------------------------------

// A dresser: plates stood up on its rack and a teapot, cupboards below; a dining room's, not a
// kitchen's.
inline void drawDresser(cairo_t* cr, const Sheet& s) {
    // Heights follow the sheet while margins, knobs and the teapot have fixed sizes, so a much
    // smaller sheet would crowd them.
    const double w = s.w, h = s.h;
    cairo_rectangle(cr, 20, 6, w - 40, h * 0.42);  // the rack
    fillStroke(cr, lighter(s.c, 0.3), 4);
    line(cr, 24, h * 0.42 - 14, w - 24, h * 0.42 - 14, darker(s.c, 0.2), 6);
    const int plates[] = {0x5dade2, 0xf4d03f, 0xec7063, 0x58d68d, 0xaf7ac5};
    const double r = h * 0.15;
    for (int i = 0; i < 5; ++i) {
        // Spreads five plates so that the outer ones keep 60 from each side. At 560 by 320 the
        // radius is 48 and the step (560 - 120 - 96) / 4 = 86, less than a plate's 96, so each
        // plate overlaps the one before it by 10.
        const double x = 60 + r + i * (w - 120 - 2 * r) / 4;
        cairo_arc(cr, x, h * 0.42 - 16 - r, r, 0, 2 * kPi);
        fillStroke(cr, kWhite, 3);
        cairo_arc(cr, x, h * 0.42 - 16 - r, r * 0.62, 0, 2 * kPi);
        strokeOnly(cr, rgb(plates[i]), 6);
    }
    cairo_rectangle(cr, 4, h * 0.45, w - 8, 28);  // the top, with the teapot
    fillStroke(cr, darker(s.c, 0.1), 4);
    // The centre is raised by the pot's own half-height of 26, which puts its base on the upper
    // edge of the board.
    ellipse(cr, w * 0.82, h * 0.45 - 26, 34, 26);
    fillStroke(cr, rgb(0xf5b7b1), 4);
    line(cr, w * 0.82 + 30, h * 0.45 - 30, w * 0.82 + 54, h * 0.45 - 46, kInk, 6);
    const double doorTop = h * 0.45 + 28;
    // Four equal doors fill the width between the margins of 4. At a width of 560 each is 138
    // wide.
    const double doorW = (w - 8) / 4;
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 4 + i * doorW, doorTop, doorW, h - doorTop - 4);
        fillStroke(cr, s.c, 4);
        cairo_arc(cr, 4 + i * doorW + doorW / 2, doorTop + 30, 7, 0, 2 * kPi);
        fillOnly(cr, rgb(0xd4ac0d));
    }
}

// A tall china cabinet: cups and a big plate behind glass, drawers below.
inline void drawCabinet(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    roundedRect(cr, 6, 6, w - 12, h - 12, 12);
    fillStroke(cr, s.c, 5);
    // The glass ends at 22 + 0.56 h, which is about 268 on a sheet 440 high. The first drawer
    // starts at 0.64 h, about 282, so changing one share means checking the other.
    roundedRect(cr, 22, 22, w - 44, h * 0.56, 8);  // the glass
    fillStroke(cr, rgb(0xd6eaf8), 4);
    line(cr, w / 2, 22, w / 2, 22 + h * 0.56, darker(s.c, 0.2), 5);
    for (double y : {h * 0.24, h * 0.42}) line(cr, 24, y, w - 24, y, darker(s.c, 0.25), 5);
    cairo_arc(cr, w / 2, h * 0.15, h * 0.07, 0, 2 * kPi);  // a plate on show
    fillStroke(cr, kWhite, 3);
    cairo_arc(cr, w / 2, h * 0.15, h * 0.045, 0, 2 * kPi);
    strokeOnly(cr, rgb(0xe74c3c), 5);
    const int cups[] = {0xf4d03f, 0x58d68d, 0xec7063, 0x5dade2};
    for (int i = 0; i < 4; ++i) {
        // Dividing by 3.6 and not by 3 leaves room for the last cup and its handle. At a width of
        // 240 the last cup starts at about 173 and its handle ends near 214, inside the glass edge
        // at 218; with 3 it would start at 200 and stick out.
        const double x = 40 + i * (w - 80) / 3.6, y = h * 0.42 - 4;
        roundedRect(cr, x, y - 34, 30, 34, 6);
        fillStroke(cr, rgb(cups[i]), 3);
        cairo_arc(cr, x + 33, y - 18, 8, -kPi / 2, kPi / 2);
        strokeOnly(cr, rgb(cups[i]), 4);
    }
    for (double y : {h * 0.64, h * 0.8}) {  // drawers
        roundedRect(cr, 22, y, w - 44, h * 0.14, 6);
        fillStroke(cr, lighter(s.c, 0.15), 4);
        roundedRect(cr, w / 2 - 20, y + h * 0.06, 40, 10, 5);
        fillOnly(cr, rgb(0xd4ac0d));
    }
}

inline void drawChair(cairo_t* cr, const Sheet& s) {
    // The back, seat and legs follow from top to bottom. The sheet's height must be well above 89,
    // or the padding's height of 0.45 h - 40 drops to zero.
    roundedRect(cr, 20, 6, s.w - 40, s.h * 0.45, 20);
    fillStroke(cr, s.c, 5);
    roundedRect(cr, 40, 26, s.w - 80, s.h * 0.45 - 40, 14);
    fillOnly(cr, lighter(s.c, 0.3));
    roundedRect(cr, 6, s.h * 0.5, s.w - 12, 34, 10);
    fillStroke(cr, darker(s.c, 0.1), 5);
    for (double x : {24.0, s.w - 44}) {
        // The height is what remains below the seat: starting at 0.5 h + 34 and adding 0.5 h - 40
        // ends at h - 6. The x values leave 24 free on each side.
        cairo_rectangle(cr, x, s.h * 0.5 + 34, 20, s.h * 0.5 - 40);
        fillStroke(cr, s.c, 4);
    }
}

// The food table: a cloth-covered table set with a cake, a bowl of fruit, sandwiches and juice.
inline void drawTable(cairo_t* cr, const Sheet& s) {
    // The table's height on the sheet, from which all the food is measured upwards. The cherry
    // reaches 74 + 11 = 85 above it, so a sheet lower than about 170 would cut the cake; at 240
    // there are 35 to spare.
    const double w = s.w, h = s.h, top = h * 0.5;
    for (double x : {50.0, w - 80}) {
        // The legs come first so that the cloth, which hangs to top + 84, hides their upper ends.
        cairo_rectangle(cr, x, top + 40, 30, h - top - 46);
        fillStroke(cr, s.c, 4);
    }
    polygon(cr, {{20, top + 24}, {w - 20, top + 24}, {w - 56, top - 14}, {56, top - 14}});  // seen from above
    fillStroke(cr, kWhite, 4);
    cairo_move_to(cr, 20, top + 24);  // the cloth hangs over the front
    cairo_line_to(cr, w - 20, top + 24);
    cairo_line_to(cr, w - 34, top + 84);
    cairo_line_to(cr, 34, top + 84);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, 4);
    // The stripes run from top + 28 to top + 80, just inside the cloth's front. At a width of 520
    // there are eleven, the last ending at 470.
    for (double x = 50; x < w - 50; x += 40) {
        cairo_rectangle(cr, x, top + 28, 20, 52);
        fillOnly(cr, rgb(0xe74c3c), 0.6);
    }
    // A cake on its plate, with a cherry.
    const double cakeX = w * 0.2;
    ellipse(cr, cakeX, top + 2, 62, 12);
    fillStroke(cr, rgb(0xfdfefe), 3);
    roundedRect(cr, cakeX - 46, top - 64, 92, 62, 10);
    fillStroke(cr, rgb(0xf5b7b1), 4);
    line(cr, cakeX - 44, top - 34, cakeX + 44, top - 34, rgb(0xfdfefe), 8);
    cairo_arc(cr, cakeX, top - 74, 11, 0, 2 * kPi);
    fillStroke(cr, rgb(0xe74c3c), 3);
    // A bowl of fruit: apples, an orange, grapes and a banana.
    const double bowlX = w * 0.47;
    const std::pair<double, int> fruit[] = {{-40, 0xe74c3c}, {-10, 0xf39c12}, {22, 0x27ae60}, {48, 0xe74c3c}};
    for (const auto& [dx, c] : fruit) {
        // The fruit at -10 is raised by 14 so that it sits on the others. The exact comparison
        // works because dx is that same literal from the list above.
        cairo_arc(cr, bowlX + dx, top - 44 - (dx == -10 ? 14 : 0), 20, 0, 2 * kPi);
        fillStroke(cr, rgb(c), 3);
    }
    for (int i = 0; i < 5; ++i) {
        // Five grapes in two rows: the first three side by side, the last two 11 higher.
        cairo_arc(cr, bowlX + 8 + (i % 3) * 12, top - 64 - (i / 3) * 11, 7, 0, 2 * kPi);
        fillStroke(cr, rgb(0x8e44ad), 2);
    }
    cairo_move_to(cr, bowlX - 60, top - 44);
    cairo_curve_to(cr, bowlX - 40, top - 84, bowlX + 20, top - 90, bowlX + 50, top - 70);
    // The second curve returns to the banana's starting point along a flatter line, which closes
    // the shape without a separate call.
    cairo_curve_to(cr, bowlX + 20, top - 76, bowlX - 30, top - 70, bowlX - 60, top - 44);
    fillStroke(cr, rgb(0xf4d03f), 3);
    // The bowl is drawn after the fruit so that it hides their lower parts. Its rim is at top -
    // 34, while the apples reach down to top - 24.
    cairo_move_to(cr, bowlX - 66, top - 34);
    cairo_curve_to(cr, bowlX - 60, top + 6, bowlX + 60, top + 6, bowlX + 66, top - 34);
    cairo_close_path(cr);
    fillStroke(cr, rgb(0x5dade2), 4);
    // Sandwiches on a plate.
    const double plateX = w * 0.7;
    ellipse(cr, plateX, top, 52, 11);
    fillStroke(cr, rgb(0xfdfefe), 3);
    for (double dx : {-22.0, 18.0}) {
        // The two triangles overlap by 4 in the middle, with the second in front. The filling is
        // 32 wide, slightly narrower than the sandwich at that height, so it stays inside the
        // outline.
        polygon(cr, {{plateX + dx - 22, top - 4}, {plateX + dx + 22, top - 4}, {plateX + dx, top - 42}});
        fillStroke(cr, rgb(0xf5cba7), 3);
        line(cr, plateX + dx - 16, top - 12, plateX + dx + 16, top - 12, rgb(0x58d68d), 5);
    }
    // Two glasses of juice with straws.
    for (double x : {w * 0.85, w * 0.92}) {
        // The straw comes before the glass and starts at top - 56, just below the rim at top - 58,
        // so the glass covers its lower end.
        line(cr, x + 4, top - 56, x + 14, top - 80, rgb(0xe74c3c), 4);
        polygon(cr, {{x - 13, top - 58}, {x + 13, top - 58}, {x + 10, top}, {x - 10, top}});
        fillStroke(cr, rgb(0xf5b041), 3);
    }
}

}  // namespace art
