#pragma once
// What of a quad lies on the output, so that no draw call reaches far outside the window: a quad
// of a huge picture (a refused one's header, a background scaled past the edges) is cut to the
// output before any renderer sees it, its texture coordinates cut with it. SDL's software
// renderer would otherwise stretch an overflowing picture through a temporary surface as large as
// the whole rectangle, every frame. A picture's quad is a parallelogram, over which texture
// coordinates vary linearly, so cutting its edges keeps every pixel where it was.
namespace engine {

struct ClipVertex {
    float x = 0, y = 0;  // output pixels, origin top-left
    float u = 0, v = 0;  // texture coordinates
};

// An axis-aligned rectangle given by its corners (top-left and bottom-right, with the texture
// coordinates there), cut to [0, width] x [0, height]; false when nothing of it is left.
bool clipRectangle(ClipVertex& topLeft, ClipVertex& bottomRight, float width, float height);

// The convex polygon `in` of `count` vertices cut to [0, width] x [0, height], into `out`, which
// must hold count + 4 vertices; returns how many it holds (0: nothing is left, else at least 3).
inline constexpr int kMostClippedVertices = 8;  // of a quad
int clipPolygon(const ClipVertex* in, int count, float width, float height, ClipVertex* out);

}  // namespace engine
