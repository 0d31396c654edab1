#pragma once
// The menus' wobble tests share their draws and what those draws must give. The four draws of one
// wobble, each read for its own half-swing: the first half takes its base time (u = 0) to 3
// degrees (v = 1/2), the second its base plus its spread (u = 1) to -2 degrees (v = 1/4).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/Sprite.h"
#include "harness/Playable.h"

namespace menu_test {

inline constexpr std::uint32_t kHalfDraw = 0x80000000u;
inline const std::vector<std::uint32_t> kWobbleDraws = {0, kHalfDraw, 0xffffffffu, 0x40000000u};

// A build's draws in order, all halves except those of the wobble that starts at `first`.
inline std::vector<std::uint32_t> drawsWithWobbleAt(std::size_t first, std::size_t total) {
    std::vector<std::uint32_t> draws(total, kHalfDraw);
    std::copy(kWobbleDraws.begin(), kWobbleDraws.end(), draws.begin() + static_cast<std::ptrdiff_t>(first));
    return draws;
}

// The sprite swings out to +3 degrees after `out` seconds, over to -2 after `over` more, and
// stays between the two for good.
inline void expectTheDrawnSwing(harness::Playable& game, const engine::Sprite* s, double out, double over) {
    game.advance(out);
    EXPECT_NEAR(s->rotation(), 3.0f, 0.05);
    game.advance(over);
    EXPECT_NEAR(s->rotation(), -2.0f, 0.05);
    float lowest = 0, highest = 0;
    for (int i = 0; i < 480; ++i) {
        game.frame();
        lowest = std::min(lowest, s->rotation());
        highest = std::max(highest, s->rotation());
    }
    EXPECT_NEAR(highest, 3.0f, 0.05);
    EXPECT_NEAR(lowest, -2.0f, 0.05);
}

}  // namespace menu_test
