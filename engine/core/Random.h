#pragma once
// One uniform 32-bit random source for the whole game, seedable for repeatable runs.
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
public:
    static std::uint32_t next();  // uniform over the full 32-bit range
    static void seed(std::uint32_t seed);
    // Tests may replace the source with a fixed sequence; an empty sequence restores the generator.
    static void setSequence(std::vector<std::uint32_t> values);
};

}  // namespace engine
