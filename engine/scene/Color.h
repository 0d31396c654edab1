/*
 * An RGB colour of 8-bit channels, compared channel by channel and usable in constant expressions.
 */
#pragma once
#include <cstdint>

namespace engine {

struct Color3B {
    // Channels left out stay at full, so Color3B{0} is {0, 255, 255}, not black.
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B blue() { return {0, 0, 255}; }
};

}  // namespace engine
