#include "engine/scene/PictureHints.h"

#include <array>

namespace engine::hints {
namespace {
std::array<PictureName, kKept> g_ring;
std::uint64_t g_count = 0;
}  // namespace

void expectPicture(PictureName name) {
    if (name.empty()) return;
    g_ring[g_count % kKept] = name;
    ++g_count;
}

std::uint64_t expectedSince(std::uint64_t seen, std::vector<PictureName>& out) {
    out.clear();
    const std::uint64_t from = g_count - seen > kKept ? g_count - kKept : seen;
    for (std::uint64_t i = from; i < g_count; ++i) out.push_back(g_ring[i % kKept]);
    return g_count;
}

}  // namespace engine::hints
