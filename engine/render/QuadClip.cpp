/*
 * Cuts rectangles and convex polygons to the output, moving texture coordinates along with the cut
 * edges. An axis-aligned rectangle needs only its two corners moved; a polygon goes through
 * clipAgainst once for each side of the output, each pass reading what the last one wrote.
 */
#include "engine/render/QuadClip.h"

#include <algorithm>

namespace engine {
namespace {

ClipVertex between(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// One edge of Sutherland and Hodgman's clipper: keeps the side where inside(p) >= 0, with
// inside linear along every edge.
template <class Inside>
int clipAgainst(const ClipVertex* in, int n, ClipVertex* out, Inside inside) {
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const float da = inside(a), db = inside(b);
        if (da >= 0) out[kept++] = a;
        // The signs differ, so the divisor is not zero: da = 3 and db = -1 cut at t = 3/4. A
        // vertex exactly on the edge counts as inside and may come out twice.
        if ((da >= 0) != (db >= 0)) out[kept++] = between(a, b, da / (da - db));
    }
    return kept;
}

}  // namespace

bool clipRectangle(ClipVertex& tl, ClipVertex& br, float width, float height) {
    const float x0 = std::max(tl.x, 0.0f), x1 = std::min(br.x, width);
    const float y0 = std::max(tl.y, 0.0f), y1 = std::min(br.y, height);
    // Also turns away an empty or reversed rectangle, which keeps q - p below above zero.
    if (x0 >= x1 || y0 >= y1) return false;
    const auto at = [](float from, float to, float p, float q, float x) {
        return from + (to - from) * ((x - p) / (q - p));
    };
    // Worked out from the uncut corners, before either moves: x from -50 to 150 with u from 0 to
    // 1, cut to a width of 100, gives u 0.25 and 0.75.
    const float u0 = at(tl.u, br.u, tl.x, br.x, x0), u1 = at(tl.u, br.u, tl.x, br.x, x1);
    const float v0 = at(tl.v, br.v, tl.y, br.y, y0), v1 = at(tl.v, br.v, tl.y, br.y, y1);
    // Edges already inside keep their exact coordinates.
    if (x0 != tl.x) tl.x = x0, tl.u = u0;
    if (x1 != br.x) br.x = x1, br.u = u1;
    if (y0 != tl.y) tl.y = y0, tl.v = v0;
    if (y1 != br.y) br.y = y1, br.v = v1;
    return true;
}

int clipPolygon(const ClipVertex* in, int count, float width, float height, ClipVertex* out) {
    // Each pass over a convex polygon adds at most one vertex, hence the four spare places.
    ClipVertex a[kMostClippedVertices + 4], b[kMostClippedVertices + 4];
    int n = std::min(count, kMostClippedVertices);
    std::copy(in, in + n, a);
    n = clipAgainst(a, n, b, [](const ClipVertex& p) { return p.x; });
    n = clipAgainst(b, n, a, [width](const ClipVertex& p) { return width - p.x; });
    n = clipAgainst(a, n, b, [](const ClipVertex& p) { return p.y; });
    n = clipAgainst(b, n, a, [height](const ClipVertex& p) { return height - p.y; });
    if (n < 3) return 0;
    std::copy(a, a + n, out);
    return n;
}

}  // namespace engine
