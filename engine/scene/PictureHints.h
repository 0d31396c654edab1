#pragma once
// Pictures the game will show soon without a node naming them yet (a frame animation's next
// frame), told to whatever decodes pictures ahead, and pictures it has stopped showing (the frame
// an animation moved on from), which may go once no node names them. A short list of the latest
// names, main thread only: a reader that falls behind sees the latest, and nothing grows when no
// one reads.
#include <cstdint>
#include <vector>

#include "engine/scene/PictureName.h"

namespace engine::hints {

inline constexpr std::size_t kKept = 64;

void expectPicture(PictureName name);
void leftBehind(PictureName name);
// The names expected and left behind since `seen` (a count this returned before, 0 at first),
// into `expected` and `left` (both cleared first), in the order told; returns the count to pass
// next time.
std::uint64_t toldSince(std::uint64_t seen, std::vector<PictureName>& expected, std::vector<PictureName>& left);
// A new game begins: what an ended one told (in this process, as on Android when the activity
// comes back) is no hint for it; readers that had seen more keep their counts.
void forgetEarlierGames();

}  // namespace engine::hints
