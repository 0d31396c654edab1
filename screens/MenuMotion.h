#pragma once
// The endless rocking of the menu buttons and the random fractions behind it. Every random
// value is drawn once, when the action is built: a repeated wobble keeps its values for the
// life of the screen.
#include "engine/action/Action.h"

namespace menu {

// A uniform fraction in [0, 1]: a random 32-bit number over 2^32 - 1.
double unitInclusive();
// A uniform fraction in [0, 1): a random 32-bit number over 2^32.
double unitExclusive();

// Each rocks to +(1 + 4v) degrees and over to -(1 + 4v), repeated forever, every half-swing with
// its own u and v (four draws: u, v of the first half, then u, v of the second):
// A slowly (1 + u seconds a half), B quickly (0.2 + 0.8u) with a 1 s settle on 0 degrees,
// C briskly (0.5 + 0.5u).
engine::ActionPtr wobbleA();
engine::ActionPtr wobbleB();
engine::ActionPtr wobbleC();

}  // namespace menu
