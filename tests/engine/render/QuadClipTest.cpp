// Quads cut to the output: what lies inside keeps its exact coordinates, what reaches past an
// edge stops at it with the texture coordinates the edge crosses, and what lies outside is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/QuadClip.h"

namespace {

using engine::ClipVertex;

struct RectCase {
    const char* label;
    ClipVertex tl, br;
    bool left;
    ClipVertex wantTl, wantBr;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.label; }

class ClipRectangle : public ::testing::TestWithParam<RectCase> {};

TEST_P(ClipRectangle, StopsAtTheOutputsEdges) {
    RectCase c = GetParam();
    ASSERT_EQ(engine::clipRectangle(c.tl, c.br, 100, 50), c.left);
    if (!c.left) return;
    for (auto [got, want] : {std::pair{c.tl, c.wantTl}, std::pair{c.br, c.wantBr}}) {
        EXPECT_FLOAT_EQ(got.x, want.x);
        EXPECT_FLOAT_EQ(got.y, want.y);
        EXPECT_FLOAT_EQ(got.u, want.u);
        EXPECT_FLOAT_EQ(got.v, want.v);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, ClipRectangle,
    ::testing::Values(
        RectCase{"Inside", {10, 5, 0, 0}, {90, 45, 1, 1}, true, {10, 5, 0, 0}, {90, 45, 1, 1}},
        // A background twice the output's width, centred: its middle half shows.
        RectCase{
            "WiderBothWays", {-50, 0, 0, 0}, {150, 50, 1, 1}, true, {0, 0, 0.25f, 0}, {100, 50, 0.75f, 1}},
        RectCase{"PastTheBottomRight",
                 {50, 25, 0, 0},
                 {150, 75, 1, 1},
                 true,
                 {50, 25, 0, 0},
                 {100, 50, 0.5f, 0.5f}},
        // A huge picture (a 16384-pixel claim, scaled up): only the output's share of it remains.
        RectCase{"Huge",
                 {-100000, -100000, 0, 0},
                 {100000, 100000, 1, 1},
                 true,
                 {0, 0, 0.5f, 0.5f},
                 {100, 50, 0.5005f, 0.50025f}},
        RectCase{"MirroredTextureCoordinates",
                 {-100, 0, 1, 0},
                 {100, 50, 0, 1},
                 true,
                 {0, 0, 0.5f, 0},
                 {100, 50, 0, 1}},
        RectCase{"WhollyLeftOfIt", {-30, 0, 0, 0}, {-1, 50, 1, 1}, false, {}, {}},
        RectCase{"WhollyBelowIt", {0, 50, 0, 0}, {100, 80, 1, 1}, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// A quad turned 45 degrees about the output's top-left corner: its texture coordinates are an
// affine function of the position, so every vertex of the cut polygon must lie inside the output
// and carry the texture coordinates that function gives there.
TEST(ClipPolygon, CutsATurnedQuadKeepingItsTextureMapping) {
    const float s = 60;
    const auto uvAt = [s](float x, float y) {
        // Inverse of the turn: u along (1, 1)/sqrt 2, v along (-1, 1)/sqrt 2, both over the side.
        return std::pair{(x + y) / std::sqrt(2.0f) / s, (y - x) / std::sqrt(2.0f) / s};
    };
    const float d = s / std::sqrt(2.0f);
    const ClipVertex quad[4] = {{0, 0, 0, 0}, {d, d, 1, 0}, {0, 2 * d, 1, 1}, {-d, d, 0, 1}};
    ClipVertex out[engine::kMostClippedVertices];
    const int n = engine::clipPolygon(quad, 4, 100, 50, out);
    ASSERT_GE(n, 3);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(out[i].x, 0);
        EXPECT_LE(out[i].x, 100);
        EXPECT_GE(out[i].y, 0);
        EXPECT_LE(out[i].y, 50);
        const auto [u, v] = uvAt(out[i].x, out[i].y);
        EXPECT_NEAR(out[i].u, u, 1e-4) << i;
        EXPECT_NEAR(out[i].v, v, 1e-4) << i;
    }
    ClipVertex far[4];
    for (int i = 0; i < 4; ++i) far[i] = {quad[i].x + 1000, quad[i].y, quad[i].u, quad[i].v};
    EXPECT_EQ(engine::clipPolygon(far, 4, 100, 50, out), 0) << "outside: nothing left";
    const ClipVertex inside[4] = {{10, 10, 0, 0}, {20, 10, 1, 0}, {20, 20, 1, 1}, {10, 20, 0, 1}};
    EXPECT_EQ(engine::clipPolygon(inside, 4, 100, 50, out), 4);
}

}  // namespace
