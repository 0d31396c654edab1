/*
 * Keeps the latest kKept names in a ring that tell() writes for both kinds of hint. g_count only
 * grows, so each reader holds its own position and toldSince() gives it what came after.
 */
#include "engine/scene/PictureHints.h"

#include <algorithm>
#include <array>

namespace engine::hints {
namespace {
struct Told {
    PictureName name;
    bool left = false;
};
std::array<Told, kKept> g_ring;
std::uint64_t g_count = 0;
std::uint64_t g_gameStart = 0;  // the count when the running game began

void tell(PictureName name, bool left) {
    if (name.empty()) return;
    g_ring[g_count % kKept] = {name, left};
    ++g_count;
}
}  // namespace

void expectPicture(PictureName name) { tell(name, false); }
void leftBehind(PictureName name) { tell(name, true); }

std::uint64_t toldSince(std::uint64_t seen, std::vector<PictureName>& expected, std::vector<PictureName>& left) {
    expected.clear();
    left.clear();
    seen = std::max(seen, g_gameStart);
    // With a count of 100 and `seen` at 10, only the last 64 names remain, so reading starts at
    // 36.
    const std::uint64_t from = g_count - seen > kKept ? g_count - kKept : seen;
    for (std::uint64_t i = from; i < g_count; ++i) {
        const Told& t = g_ring[i % kKept];
        (t.left ? left : expected).push_back(t.name);
    }
    return g_count;
}

void forgetEarlierGames() { g_gameStart = g_count; }

}  // namespace engine::hints
