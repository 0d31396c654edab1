/*
 * Checks the engine's static random source: equal seeds replay equal draws, values span 32 bits,
 * and a fixed list can replace the seeded draws. That source is shared by the whole process, so
 * each test seeds it first and the fixture's destructor resets it afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

std::vector<std::uint32_t> draws(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::next());
    return out;
}

class RandomTest : public ::testing::Test {
protected:
    ~RandomTest() override {
        // Without this a scripted list would go on feeding whatever test runs next.
        Random::setSequence({});
        Random::seed(5489u);
    }
};

TEST_F(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random::seed(1234);
    const auto first = draws(100);
    Random::seed(1234);
    EXPECT_EQ(draws(100), first);
    Random::seed(1235);
    EXPECT_NE(draws(100), first);
}

TEST_F(RandomTest, CoversTheWhole32BitRange) {
    Random::seed(99);
    const auto values = draws(20000);
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // About 20000 / 256 = 78 uniform draws are expected in this lowest band, and as many in the
    // top one.
    EXPECT_LT(*lo, 0x01000000u);
    EXPECT_GT(*hi, 0xff000000u);
    const auto highBit = std::count_if(values.begin(), values.end(), [](std::uint32_t v) { return v >> 31; });
    EXPECT_NEAR(static_cast<double>(highBit) / values.size(), 0.5, 0.02);
}

TEST_F(RandomTest, AFixedSequenceRepeatsAndAnEmptyOneRestoresTheSeededSource) {
    Random::seed(42);
    const auto seeded = draws(3);
    Random::setSequence({5, 6, 7});
    EXPECT_THAT(draws(5), ElementsAre(5u, 6u, 7u, 5u, 6u));
    Random::setSequence({});
    Random::seed(42);
    EXPECT_EQ(draws(3), seeded);
}

}  // namespace
}  // namespace engine
