/*
 * Checks the engine's rectangles and affine transforms, mostly through tables of labelled or plain
 * cases that one parameterised test body runs through. Rectangles are asked whether they hold a
 * point and whether two of them meet, with closed edges and with empty boxes that hold and meet
 * nothing. Transforms are checked for the sense of rotation, the order of a product, the inverse
 * and the box around a turned rectangle. Results that pass through rotation or scaling are
 * compared within kNear, as float arithmetic does not land exactly on the expected values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Geometry.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::kNear;
using test::RectNear;
using test::VecNear;

// A rectangle is written as x, y, width, height, so {10, 20, 30, 40} spans 10 to 40 across and 20
// to 60 up. That makes {40, 60} its far corner, still inside, while 40.01 across is just out.
struct PointInRectCase {
    const char* label;
    Rect rect;
    Vec2 point;
    bool inside;
};

class RectContainsTest : public ::testing::TestWithParam<PointInRectCase> {};

TEST_P(RectContainsTest, EdgesCountAndEmptyBoxesHoldNothing) {
    const auto& c = GetParam();
    EXPECT_EQ(c.rect.containsPoint(c.point), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectContainsTest,
    ::testing::Values(PointInRectCase{"centre", {10, 20, 30, 40}, {25, 40}, true},
                      PointInRectCase{"bottomLeftCorner", {10, 20, 30, 40}, {10, 20}, true},
                      PointInRectCase{"topRightCorner", {10, 20, 30, 40}, {40, 60}, true},
                      PointInRectCase{"justRight", {10, 20, 30, 40}, {40.01f, 30}, false},
                      PointInRectCase{"justBelow", {10, 20, 30, 40}, {20, 19.99f}, false},
                      PointInRectCase{"zeroWidth", {10, 20, 0, 40}, {10, 30}, false},
                      PointInRectCase{"zeroHeight", {10, 20, 30, 0}, {20, 20}, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct RectPairCase {
    const char* label;
    Rect a, b;
    bool meet;
};

class RectIntersectsTest : public ::testing::TestWithParam<RectPairCase> {};

TEST_P(RectIntersectsTest, TouchingEdgesMeetBothWays) {
    const auto& c = GetParam();
    // Asked from both sides, because an implementation that tests only one box's edges or corners
    // against the other could answer differently when they swap roles. In "sharedEdge" the first
    // box ends at x = 10, where the second begins.
    EXPECT_EQ(c.a.intersectsRect(c.b), c.meet);
    EXPECT_EQ(c.b.intersectsRect(c.a), c.meet);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectIntersectsTest,
                         ::testing::Values(RectPairCase{"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true},
                                           RectPairCase{"inside", {0, 0, 10, 10}, {2, 2, 1, 1}, true},
                                           RectPairCase{"sharedEdge", {0, 0, 10, 10}, {10, 0, 5, 5}, true},
                                           RectPairCase{"apartInX", {0, 0, 10, 10}, {10.5f, 0, 5, 5}, false},
                                           RectPairCase{"apartInY", {0, 0, 10, 10}, {0, -6, 5, 5}, false},
                                           RectPairCase{"emptyInside", {0, 0, 10, 10}, {5, 5, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Degrees and a vector, with the vector expected after the turn; 45 degrees takes {0, 2} to
// {1.41421, 1.41421}, keeping its length of 2.
struct RotationCase {
    float degrees;
    Vec2 in, out;
};

class ClockwiseRotationTest : public ::testing::TestWithParam<RotationCase> {};

// With y up, clockwise on screen takes +x towards -y.
TEST_P(ClockwiseRotationTest, PositiveDegreesTurnClockwise) {
    const auto& c = GetParam();
    EXPECT_THAT(AffineTransform::rotationClockwise(c.degrees).apply(c.in), VecNear(c.out, kNear));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockwiseRotationTest,
    ::testing::Values(RotationCase{90, {1, 0}, {0, -1}}, RotationCase{90, {0, 1}, {1, 0}},
                      RotationCase{180, {1, 2}, {-1, -2}}, RotationCase{-90, {1, 0}, {0, 1}},
                      RotationCase{45, {0, 2}, {1.41421f, 1.41421f}}, RotationCase{360, {3, 4}, {3, 4}}));

TEST(AffineTransformTest, ProductAppliesTheRightHandSideFirst) {
    const auto move = AffineTransform::translation(10, 0);
    const auto grow = AffineTransform::scaling(2, 3);
    // The point {1, 1} first grows to {2, 3} and then moves to {12, 3}.
    EXPECT_THAT((move * grow).apply(Vec2{1, 1}), VecNear(Vec2(12, 3), kNear));
    // Swapped, it first moves to {11, 1}, and the scaling then stretches the shift as well, giving
    // {22, 3}.
    EXPECT_THAT((grow * move).apply(Vec2{1, 1}), VecNear(Vec2(22, 3), kNear));
}

TEST(AffineTransformTest, InverseUndoesAMixedTransform) {
    // Unequal scales under a rotation make the order of the factors matter, so an inverse that
    // undoes the parts in the wrong order fails.
    const auto t = AffineTransform::translation(100, -50) * AffineTransform::rotationClockwise(30) *
                   AffineTransform::scaling(2, 0.5f);
    for (Vec2 p : {Vec2{0, 0}, Vec2{7, -3}, Vec2{-120, 44}})
        EXPECT_THAT(t.inverted().apply(t.apply(p)), VecNear(p, kNear));
}

TEST(AffineTransformTest, BoxAroundATurnedRectangleHoldsAllItsCorners) {
    // A 4 x 2 rectangle turned 90 degrees about the origin stands 2 wide and 4 tall, below the x axis.
    const Rect box = AffineTransform::rotationClockwise(90).apply(Rect{0, 0, 4, 2});
    // The corners {4, 0}, {0, 2} and {4, 2} go to {0, -4}, {2, 0} and {2, -4}, so the lowest
    // corner of the box is {0, -4}.
    EXPECT_THAT(box, RectNear(Rect(0, -4, 2, 4), kNear));
}

}  // namespace
}  // namespace engine
