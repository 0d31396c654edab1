/*
 * Draws come from one process-wide Mersenne Twister, or from a replayed list while one is set.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937& generator() {
    static std::mt19937 g(5489u);
    return g;
}
std::vector<std::uint32_t>& sequence() {
    static std::vector<std::uint32_t> s;
    return s;
}
std::size_t& sequenceIndex() {
    static std::size_t i = 0;
    return i;
}
}  // namespace

std::uint32_t Random::next() {
    auto& s = sequence();
    // The list wraps round: {7, 9} gives 7, 9, 7, and the generator does not advance meanwhile.
    if (!s.empty()) return s[sequenceIndex()++ % s.size()];
    return static_cast<std::uint32_t>(generator()());
}

void Random::seed(std::uint32_t value) { generator().seed(value); }

void Random::setSequence(std::vector<std::uint32_t> values) {
    sequence() = std::move(values);
    // Without this a new list would start partway through.
    sequenceIndex() = 0;
}

}  // namespace engine
