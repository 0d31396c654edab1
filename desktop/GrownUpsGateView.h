#pragma once
// Draws the stand-in host's grown-ups' check: the question in digits, the answer's two places
// filling as keys are pressed, and the keypad, over a darkened game. Digits are drawn as seven
// segments, so no font and no word is needed.
namespace desktop {

struct Painter;
class StandInHost;

// Over an output of w x h pixels; the host's close button is drawn by the caller.
void drawGrownUpsGate(const Painter& p, float w, float h, const StandInHost& host);

}  // namespace desktop
