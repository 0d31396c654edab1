/*
 * Paints the grown-ups' check in three layers: a dark veil over the game, the question with its
 * answer places, then the ten keys. The host supplies the check and the frame size, the layout
 * turns that size into boxes, and the painter scales each box to output pixels before anything is
 * drawn in it. Nothing is kept between calls, so the picture follows the digits entered so far.
 */
#include "desktop/GrownUpsGateView.h"

#include <string>

#include "desktop/GrownUpsGateLayout.h"
#include "desktop/OverlayPainter.h"

namespace desktop {
namespace {

const SDL_Color kInk{44, 62, 80, 255};
const SDL_Color kPaper{253, 254, 254, 255};
const SDL_Color kKey{93, 173, 226, 255};

// Segments a to g of each digit, as bits (a = 1, b = 2, ... g = 64).
constexpr unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// A digit in the box (output pixels), as seven bars.
void digit(const Painter& p, const SDL_FRect& f, int d, SDL_Color c) {
    const float t = f.w * 0.16f, x0 = f.x + f.w * 0.15f, x1 = f.x + f.w * 0.85f;
    const float y0 = f.y + f.h * 0.1f, ym = f.y + f.h * 0.5f, y1 = f.y + f.h * 0.9f;
    // d indexes the table unchecked, so callers must pass 0 to 9, as the key loop and the digits
    // accepted by press do.
    const unsigned s = kSegments[d];
    auto bar = [&](float ax, float ay, float bx, float by) { p.line({ax, ay}, {bx, by}, t, c); };
    if (s & 0x01) bar(x0, y0, x1, y0);  // a: top
    if (s & 0x02) bar(x1, y0, x1, ym);  // b: upper right
    if (s & 0x04) bar(x1, ym, x1, y1);  // c: lower right
    if (s & 0x08) bar(x0, y1, x1, y1);  // d: bottom
    if (s & 0x10) bar(x0, ym, x0, y1);  // e: lower left
    if (s & 0x20) bar(x0, y0, x0, ym);  // f: upper left
    if (s & 0x40) bar(x0, ym, x1, ym);  // g: middle
}

// "7 x 8 = 5_": five cells across the question's box.
void question(const Painter& p, const SDL_FRect& f, const GrownUpCheck& check) {
    p.fill(f, kPaper);
    // Seven parts for six cells: their starts run from 0.5 to 5.5, leaving half a cell free at
    // either end.
    const float cell = f.w / 7, pad = f.h * 0.15f;
    auto at = [&](float i) {
        return SDL_FRect{f.x + cell * i + pad / 2, f.y + pad, cell - pad, f.h - 2 * pad};
    };
    digit(p, at(0.5f), check.first(), kInk);
    const SDL_FRect times = at(1.5f), equals = at(3.5f);
    const float t = cell * 0.12f, m = times.w * 0.25f;
    // The stroke's half height equals the half width left inside m, so the strokes cross at 45
    // degrees: a cell 40 wide gives m = 10 and a cross of 20 by 20.
    p.line({times.x + m, times.y + times.h / 2 - (times.w / 2 - m)},
           {times.x + times.w - m, times.y + times.h / 2 + (times.w / 2 - m)}, t, kInk);
    p.line({times.x + times.w - m, times.y + times.h / 2 - (times.w / 2 - m)},
           {times.x + m, times.y + times.h / 2 + (times.w / 2 - m)}, t, kInk);
    digit(p, at(2.5f), check.second(), kInk);
    p.fill({equals.x + m, equals.y + equals.h * 0.38f, equals.w - 2 * m, t}, kInk);
    p.fill({equals.x + m, equals.y + equals.h * 0.58f, equals.w - 2 * m, t}, kInk);
    for (int i = 0; i < GrownUpCheck::kAnswerDigits; ++i) {
        const SDL_FRect slot = at(4.5f + i);
        if (i < static_cast<int>(check.entered().size()))
            digit(p, slot, check.entered()[i] - '0', {192, 57, 43, 255});
        else
            p.fill({slot.x, slot.y + slot.h - t, slot.w, t}, {149, 165, 166, 255});  // a place to fill
    }
}

}  // namespace

void drawGrownUpsGate(const Painter& p, float w, float h, const StandInHost& host) {
    const GrownUpCheck* check = host.grownUpCheck();
    if (!check) return;
    p.fill({0, 0, w, h}, {0, 0, 0, 210});
    const GrownUpsGateLayout layout(host.frame());
    question(p, p.box(layout.question), *check);
    for (int d = 0; d <= 9; ++d) {
        const SDL_FRect key = p.box(layout.keys[d]);
        p.fill(key, kKey);
        const float inset = key.w * 0.22f;
        // The digit sits 0.7 inset from top and bottom, hence 1.4 off the height: a key of 100 by
        // 100 gives a digit 56 wide and 69.2 high.
        digit(p, {key.x + inset, key.y + inset * 0.7f, key.w - 2 * inset, key.h - 1.4f * inset}, d, kPaper);
    }
}

}  // namespace desktop
