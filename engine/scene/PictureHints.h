#pragma once
// Pictures the game will show soon without a node naming them yet (a frame animation's later
// frames), told to whatever decodes pictures ahead. A short list of the latest names, main thread
// only: a reader that falls behind sees the latest, and nothing grows when no one reads.
#include <cstdint>
#include <vector>

#include "engine/scene/PictureName.h"

namespace engine::hints {

inline constexpr std::size_t kKept = 64;

void expectPicture(PictureName name);
// The names expected since `seen` (a count this returned before, 0 at first), into `out`
// (cleared first); returns the count to pass next time.
std::uint64_t expectedSince(std::uint64_t seen, std::vector<PictureName>& out);

}  // namespace engine::hints
