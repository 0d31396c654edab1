/*
 * Checks the elastic ease-out function against a table of points, among them progress below 0 and
 * above 1, which has to give the end values.
 */
#include <gtest/gtest.h>

#include "engine/action/Easing.h"

namespace engine {
namespace {

struct EasingCase {
    // For example, t 0.1 with period 0.3 gives 2^-1 * sin(0.025 * 2 pi / 0.3) + 1 = 0.5 * 0.5 + 1
    // = 1.25.
    float t, period, value;
};

class ElasticOutTest : public ::testing::TestWithParam<EasingCase> {};

TEST_P(ElasticOutTest, FollowsTheCurve) {
    const auto& c = GetParam();
    // The tolerance is tight enough to notice a missing pin: at t 1 with period 0.3 the bare
    // formula gives about 1.0005.
    EXPECT_NEAR(easing::elasticOut(c.t, c.period), c.value, 1e-4f) << "t " << c.t << " period " << c.period;
}

// 2^(-10 t) sin((t - p/4) 2 pi / p) + 1, pinned at both ends.
INSTANTIATE_TEST_SUITE_P(Table, ElasticOutTest,
                         ::testing::Values(EasingCase{0.0f, 0.3f, 0.0f}, EasingCase{0.1f, 0.3f, 1.25f},
                                           EasingCase{0.25f, 0.3f, 0.911612f},
                                           EasingCase{0.5f, 0.3f, 1.015625f}, EasingCase{1.0f, 0.3f, 1.0f},
                                           EasingCase{0.2f, 0.4f, 1.25f}, EasingCase{0.3f, 0.4f, 1.0f},
                                           EasingCase{0.5f, 0.4f, 1.0f}, EasingCase{0.4f, 0.4f, 0.9375f},
                                           EasingCase{1.0f, 0.4f, 1.0f}, EasingCase{-0.5f, 0.3f, 0.0f},
                                           EasingCase{1.5f, 0.3f, 1.0f}));

}  // namespace
}  // namespace engine
