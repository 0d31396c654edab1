/*
 * Keeps the latest hints in a ring indexed by a running count: tell() writes at the count modulo
 * kKept, and toldSince() replays what lies between a reader's count and the current one.
 */
#include "engine/scene/PictureHints.h"

#include <algorithm>

namespace engine {
namespace {
std::uint64_t g_toldInEarlierGames = 0;  // main thread only
}  // namespace

PictureHints::PictureHints() : start_(g_toldInEarlierGames), count_(g_toldInEarlierGames) {}

// The larger count wins, so when two games overlap the one ending last cannot turn the total back.
PictureHints::~PictureHints() { g_toldInEarlierGames = std::max(g_toldInEarlierGames, count_); }

void PictureHints::tell(PictureName name, bool left) {
    if (name.empty()) return;
    ring_[count_ % kKept] = {name, left};
    ++count_;
}

std::uint64_t PictureHints::toldSince(std::uint64_t seen, std::vector<PictureName>& expected,
                                      std::vector<PictureName>& left) const {
    expected.clear();
    left.clear();
    if (seen < start_ || seen > count_) seen = start_;
    // A reader more than kKept behind skips to the oldest name still held: with count_ 100 and
    // seen 10, reading starts at 36.
    const std::uint64_t from = count_ - seen > kKept ? count_ - kKept : seen;
    for (std::uint64_t i = from; i < count_; ++i) {
        const Told& t = ring_[i % kKept];
        (t.left ? left : expected).push_back(t.name);
    }
    return count_;
}

}  // namespace engine
