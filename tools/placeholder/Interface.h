#pragma once
// Buttons, room cards, the lock badge, the hint marker, the title, the main character with
// its blinking eyelids, and the particle dot.
#include <cctype>

#include "Tools.h"

namespace art {

// ---- buttons ----------------------------------------------------------------

inline void speaker(cairo_t* cr, double cx, double cy, double r) {
    // The cone ends 0.1 r right of cx. As drawButton calls it, that is 0.18 g left of the button's
    // centre, which leaves the right side for the waves or the cross.
    polygon(cr, {{cx - r * 0.6, cy - r * 0.25},
                 {cx - r * 0.3, cy - r * 0.25},
                 {cx + r * 0.1, cy - r * 0.6},
                 {cx + r * 0.1, cy + r * 0.6},
                 {cx - r * 0.3, cy + r * 0.25},
                 {cx - r * 0.6, cy + r * 0.25}});
    fillOnly(cr, kWhite);
}

inline void drawButton(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h, cx = w / 2, cy = h / 2;
    const double r = std::min(w, h) / 2 - 6;
    if (s.shape == "play")
        roundedRect(cr, 6, 6, w - 12, h - 12, h / 2 - 6);
    else
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillStroke(cr, s.c, 6, darker(s.c, 0.45));
    ellipse(cr, cx, cy - r * 0.45, (s.shape == "play" ? w / 2 - 30 : r * 0.6), r * 0.25);
    fillOnly(cr, kWhite, 0.3);
    const double g = r * 0.55;  // glyph half-size
    if (s.shape == "play") {
        // One big triangle and no word: the button rocks as it pulses.
        const double big = h * 0.3;
        polygon(cr, {{cx - big * 0.7, cy - big}, {cx + big * 1.0, cy}, {cx - big * 0.7, cy + big}});
        fillStroke(cr, kWhite, 4, darker(s.c, 0.45));
    } else if (s.shape == "menu") {
        for (int i = -1; i <= 1; ++i) {
            roundedRect(cr, cx - g, cy + i * g * 0.62 - 5, 2 * g, 10, 5);
            fillOnly(cr, kWhite);
        }
    } else if (s.shape == "next") {
        roundedRect(cr, cx - g, cy - 7, g * 1.1, 14, 6);
        fillOnly(cr, kWhite);
        polygon(cr, {{cx, cy - g * 0.8}, {cx + g, cy}, {cx, cy + g * 0.8}});
        fillOnly(cr, kWhite);
    } else if (s.shape == "home") {
        polygon(cr, {{cx - g, cy}, {cx, cy - g}, {cx + g, cy}});
        fillOnly(cr, kWhite);
        cairo_rectangle(cr, cx - g * 0.7, cy, g * 1.4, g * 0.9);
        fillOnly(cr, kWhite);
        cairo_rectangle(cr, cx - g * 0.2, cy + g * 0.3, g * 0.4, g * 0.6);
        fillOnly(cr, s.c);
    } else if (s.shape == "sound-on" || s.shape == "sound-off") {
        speaker(cr, cx - g * 0.3, cy, g * 1.2);
        if (s.shape == "sound-on") {
            for (double k : {0.45, 0.8}) {
                cairo_arc(cr, cx - g * 0.1, cy, g * k + 4, -0.3 * kPi, 0.3 * kPi);
                strokeOnly(cr, kWhite, 6);
            }
        } else {
            line(cr, cx + g * 0.25, cy - g * 0.4, cx + g, cy + g * 0.4, rgb(0xe74c3c), 7);
            line(cr, cx + g * 0.25, cy + g * 0.4, cx + g, cy - g * 0.4, rgb(0xe74c3c), 7);
        }
    } else if (s.shape == "apps") {
        for (int i = 0; i < 4; ++i) {
            roundedRect(cr, cx - g + (i % 2) * g * 1.1, cy - g + (i / 2) * g * 1.1, g * 0.9, g * 0.9, 5);
            fillOnly(cr, kWhite);
        }
    } else if (s.shape == "star") {
        star(cr, cx, cy + 2, g * 1.15, g * 0.5);
        fillStroke(cr, kWhite, 3, darker(s.c, 0.4));
    }
}

// ---- level cards and the lock badge ------------------------------------------

struct RoomLook {
    const char* shape;
    const char* title;
    void (*draw)(cairo_t*, const Sheet&);
    // The wall colour as 0xrrggbb, passed to the room's drawer as its sheet colour.
    int wall;
};

// The food table room keeps its furniture in separate pictures; its card shows them in place.
inline void drawDiningFurnished(cairo_t* cr, const Sheet& s) {
    drawDining(cr, s);
    struct Piece {
        void (*draw)(cairo_t*, const Sheet&);
        double x, y, w, h;  // design centre and size, as the room places them
        int colour;
    };
    const Piece pieces[] = {{drawDresser, 373, 452, 560, 320, 0xa04000},
                            {drawCabinet, 817, 502, 240, 440, 0xb9770e},
                            {drawChair, 526, 311, 180, 260, 0xb9770e},
                            {drawTable, 512, 231, 520, 240, 0x935116}};
    for (const Piece& p : pieces) {
        cairo_save(cr);
        cairo_translate(cr, (s.w - 1024) / 2 + p.x - p.w / 2, s.h - p.y - p.h / 2);
        p.draw(cr, Sheet{p.w, p.h, rgb(p.colour), s.name, ""});
        cairo_restore(cr);
    }
}

// drawCard relies on finding its shape here, so each card shape the registry accepts needs a row
// with the same word.
inline constexpr RoomLook kRooms[] = {
    {"bathroom", "Bathroom", drawBathroom, 0xa9cce3},
    {"bedroom", "Bedroom", drawBedroom, 0xf5b7b1},
    {"dining", "Food Table", drawDiningFurnished, 0xfad7a0},
    {"kitchen", "Kitchen", drawKitchen, 0xf9e79f},
    {"study", "Study Room", drawStudy, 0xa3e4d7},
};

inline const RoomLook* findRoom(const std::string& shape) {
    for (const RoomLook& room : kRooms)
        if (shape == room.shape) return &room;
    return nullptr;
}

// A card shows its room in a little window, the room's number (from the picture's name) and title.
inline void drawCard(cairo_t* cr, const Sheet& s) {
    const RoomLook* room = findRoom(s.shape);
    const double w = s.w, h = s.h;
    roundedRect(cr, 6, 6, w - 12, h - 12, 36);
    fillStroke(cr, s.c, 8, kWhite);
    const double px = 36, py = 36, pw = w - 72, ph = h - 120;
    // The clip and the scaling end at the matching restore; the frame, title and number are then
    // drawn in card units.
    cairo_save(cr);
    roundedRect(cr, px, py, pw, ph, 20);
    cairo_clip(cr);
    cairo_translate(cr, px, py);
    // The larger ratio fills the window and the clip cuts the surplus. A 400 by 500 card has a 328
    // by 380 window with ratios 0.256 and 0.495, so the room is drawn 633 wide and loses about 153
    // on each side.
    const double scale = std::max(pw / 1280.0, ph / 768.0);
    cairo_translate(cr, (pw - 1280 * scale) / 2, (ph - 768 * scale) / 2);
    cairo_scale(cr, scale, scale);
    room->draw(cr, Sheet{1280, 768, rgb(room->wall), s.name, room->shape});
    cairo_restore(cr);
    // Clipping used up the window's path, so it is laid again for the frame, which also covers the
    // cut edge.
    roundedRect(cr, px, py, pw, ph, 20);
    strokeOnly(cr, darker(s.c, 0.4), 5);
    label(cr, room->title, w / 2, h - 44, 46, w - 120, kWhite, darker(s.c, 0.5));
    std::string number;
    // All digits in the name are joined in order, so card3.png gives 3 but card3-v2.png would give
    // 32. The cast is needed because isdigit is undefined for negative char values.
    for (char c : s.name)
        if (std::isdigit(static_cast<unsigned char>(c))) number += c;
    cairo_arc(cr, 64, 64, 48, 0, 2 * kPi);
    fillStroke(cr, rgb(0xf4d03f), 6, rgb(0xb7950b));
    label(cr, number, 64, 66, 64, 70, kWhite, rgb(0x7d6608));
}

inline void drawLockBadge(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 5;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillStroke(cr, s.c, 5, kWhite);
    // The lock's bow: a half circle over the top, carried on down the right leg, with the left leg
    // as a separate piece. Both legs stop at cy, below the body's top edge at cy - 0.05 r, so the
    // body hides their ends.
    cairo_arc(cr, cx, cy - r * 0.2, r * 0.32, kPi, 2 * kPi);
    cairo_line_to(cr, cx + r * 0.32, cy);
    cairo_move_to(cr, cx - r * 0.32, cy);
    cairo_line_to(cr, cx - r * 0.32, cy - r * 0.2);
    strokeOnly(cr, kWhite, r * 0.14);
    roundedRect(cr, cx - r * 0.52, cy - r * 0.05, r * 1.04, r * 0.72, 8);
    fillOnly(cr, kWhite);
    // The play mark: watching a video opens the lock.
    polygon(cr,
            {{cx - r * 0.14, cy + r * 0.08}, {cx + r * 0.22, cy + r * 0.31}, {cx - r * 0.14, cy + r * 0.54}});
    fillOnly(cr, s.c);
}

// ---- hint marker, title, character ---------------------------------------------

// A bright ring with one notch, so its endless spin can be seen.
inline void drawMarker(cairo_t* cr, const Sheet& s) {
    const double cx = s.w / 2, cy = s.h / 2, r = std::min(s.w, s.h) / 2 - 7;
    // The 11-wide ring under a 6-wide one leaves 2.5 of the darker colour on each side. The margin
    // of 7 holds the wide stroke's outer half, 5.5.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    strokeOnly(cr, rgb(0xe67e22), 11);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    strokeOnly(cr, s.c, 6);
    cairo_arc(cr, cx, cy - r, 4, 0, 2 * kPi);
    fillOnly(cr, kWhite);
}

inline void drawTitle(cairo_t* cr, const Sheet& s) {
    const double w = s.w, h = s.h;
    // The ribbon tails come first, so the banner, which starts at x = 36, covers their inner ends
    // at 60.
    polygon(cr, {{4, h * 0.35}, {60, h * 0.35}, {60, h * 0.8}, {4, h * 0.8}, {30, h * 0.58}});
    fillStroke(cr, darker(s.c, 0.2), 4);
    polygon(cr,
            {{w - 4, h * 0.35}, {w - 60, h * 0.35}, {w - 60, h * 0.8}, {w - 4, h * 0.8}, {w - 30, h * 0.58}});
    fillStroke(cr, darker(s.c, 0.2), 4);
    roundedRect(cr, 36, 20, w - 72, h - 50, 46);
    fillStroke(cr, s.c, 7, darker(s.c, 0.45));
    // Here the shape holds the words to write and chooses no drawing.
    label(cr, s.shape, w / 2, h / 2 - 8, h * 0.42, w - 140, kWhite, darker(s.c, 0.55));
    for (double x : {70.0, w - 70}) {
        star(cr, x, 30, 22, 9);
        fillStroke(cr, rgb(0xf7dc6f), 3, rgb(0xb7950b));
    }
}

inline constexpr Rgb kSkin{0.961, 0.796, 0.655};

// A child with a broom. The eyes sit where the blinking lids go: (378, 575) from the bottom-left.
// The eyelids' place fixes the face at x 378; the main screen squeezes the picture and puts its
// right edge near the window's, so everything stays left of the face's own width: the broom in
// the right hand crosses the body, the left hand waves up towards the middle of the screen.
inline void drawCharacter(cairo_t* cr, const Sheet& s) {
    const double h = s.h;
    const double cx = 378, eyeY = h - 575, headY = eyeY + 25, headR = 92;
    for (double x : {cx - 34, cx + 34}) {  // legs and shoes
        roundedRect(cr, x - 20, 500, 40, h - 560, 14);
        fillStroke(cr, rgb(0x2e86c1), 4);
        ellipse(cr, x + 6, h - 40, 36, 20);
        fillStroke(cr, rgb(0xe74c3c), 4);
    }
    line(cr, cx - 66, 300, 200, 170, kSkin, 30);  // waving arm
    cairo_arc(cr, 194, 162, 24, 0, 2 * kPi);
    fillStroke(cr, kSkin, 4);
    for (double a : {-0.5, 0.0, 0.5}) {  // the wave's little motion lines
        const double r0 = 36, r1 = 50, c = -2.4 + a;
        line(cr, 194 + r0 * std::cos(c), 162 + r0 * std::sin(c), 194 + r1 * std::cos(c),
             162 + r1 * std::sin(c), kInk, 4);
    }
    roundedRect(cr, cx - 80, 250, 160, 280, 50);
    fillStroke(cr, s.c, 5);
    cairo_move_to(cr, cx, 420);  // a heart on the shirt
    cairo_curve_to(cr, cx - 40, 390, cx - 30, 350, cx, 370);
    cairo_curve_to(cr, cx + 30, 350, cx + 40, 390, cx, 420);
    fillOnly(cr, rgb(0xfdfefe));
    line(cr, cx + 50, 410, 236, h - 100, rgb(0xa04000), 16);  // broom handle, across the body
    polygon(cr, {{170, h - 20}, {290, h - 20}, {262, h - 110}, {208, h - 110}});
    fillStroke(cr, rgb(0xf4d03f), 5);
    for (double x = 186; x < 276; x += 14)
        line(cr, x, h - 24, x + (x - 232) * 0.1, h - 100, rgb(0xb7950b), 3);
    line(cr, cx + 66, 300, cx + 56, 400, kSkin, 30);  // arm down to the broom
    cairo_arc(cr, cx + 52, 408, 20, 0, 2 * kPi);
    fillStroke(cr, kSkin, 4);
    cairo_rectangle(cr, cx - 18, headY + 72, 36, 40);
    fillOnly(cr, kSkin);
    for (double x : {cx - headR, cx + headR}) {
        cairo_arc(cr, x, headY + 10, 16, 0, 2 * kPi);
        fillStroke(cr, kSkin, 4);
    }
    cairo_arc(cr, cx, headY, headR, 0, 2 * kPi);
    fillStroke(cr, kSkin, 5);
    cairo_arc(cr, cx, headY, headR + 4, kPi * 1.02, kPi * 1.98);
    cairo_curve_to(cr, cx + 64, headY - 36, cx + 18, headY - 56, cx - 10, headY - 42);
    cairo_curve_to(cr, cx - 38, headY - 56, cx - 74, headY - 36, cx - headR - 4, headY - 8);
    fillStroke(cr, rgb(0x6e2c00), 4);
    for (double x : {cx - 35, cx + 35}) {
        cairo_arc(cr, x, eyeY, 15, 0, 2 * kPi);
        fillStroke(cr, kWhite, 3);
        cairo_arc(cr, x + 2, eyeY + 1, 8, 0, 2 * kPi);
        fillOnly(cr, kInk);
        cairo_arc(cr, x + 5, eyeY - 3, 3, 0, 2 * kPi);
        fillOnly(cr, kWhite);
    }
    for (double x : {cx - 58, cx + 58}) {
        cairo_arc(cr, x, eyeY + 45, 13, 0, 2 * kPi);
        fillOnly(cr, rgb(0xf1948a), 0.8);
    }
    cairo_arc(cr, cx, eyeY + 40, 32, 0.15 * kPi, 0.85 * kPi);
    strokeOnly(cr, rgb(0x943126), 6);
}

// Two closed lids, 70 apart, matching the character's eyes.
inline void drawEyelids(cairo_t* cr, const Sheet& s) {
    const double cy = s.h / 2;
    for (double x : {s.w / 2 - 35, s.w / 2 + 35}) {
        // A radius of 19 hides the open eye beneath: 15 plus half its 3-wide outline is 16.5.
        cairo_arc(cr, x, cy, 19, 0, 2 * kPi);
        fillStroke(cr, s.c, 2, darker(s.c, 0.2));
        cairo_arc(cr, x, cy - 2, 13, 0.1 * kPi, 0.9 * kPi);
        strokeOnly(cr, kInk, 3);
        // Lashes fan outward: one starting 8 from the middle ends 10.4 from it.
        for (double dx : {-8.0, 0.0, 8.0}) line(cr, x + dx, cy + 10, x + dx * 1.3, cy + 16, kInk, 2);
    }
}

inline void drawParticleDot(cairo_t* cr, const Sheet& s) {
    // Full colour at the centre fades to nothing at the nearest edges, so the picture's square
    // border does not show.
    glow(cr, s.w / 2, s.h / 2, std::min(s.w, s.h) / 2, s.c, 1.0);
}

// A five-pointed star in a soft halo, white so that each particle's colour tints it whole; its
// dark rim keeps it apart from any room behind it, as the cut-out pictures are.
inline void drawParticleStar(cairo_t* cr, const Sheet& s) {
    const double cx = s.w / 2, cy = s.h / 2, r = std::min(s.w, s.h) / 2;
    glow(cr, cx, cy, r, s.c, 0.5);
    star(cr, cx, cy, r * 0.86, r * 0.4);
    fillStroke(cr, s.c, std::max(2.0, r * 0.09));
}

}  // namespace art
