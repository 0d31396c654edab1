#pragma once
// Pictures the game will show soon without a node naming them yet (a frame animation's next
// frame), told to whatever decodes pictures ahead, and pictures it has stopped showing (the frame
// an animation moved on from), which may go once no node names them. A short list of the latest
// names, one per game (its GameContext's), main thread only: a reader that falls behind sees the
// latest, and nothing grows when no one reads.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/PictureName.h"

namespace engine {

class PictureHints {
public:
    static constexpr std::size_t kKept = 64;

    // Counts go on from the game before's, so a reader that read an earlier game (a renderer
    // that outlives it) starts at this one's beginning: what an ended game told is no hint here.
    PictureHints();
    ~PictureHints();
    PictureHints(const PictureHints&) = delete;
    PictureHints& operator=(const PictureHints&) = delete;

    void expectPicture(PictureName name) { tell(name, false); }
    void leftBehind(PictureName name) { tell(name, true); }
    // The names expected and left behind since `seen` (a count this returned before, 0 at first),
    // into `expected` and `left` (both cleared first), in the order told; returns the count to
    // pass next time.
    std::uint64_t toldSince(std::uint64_t seen, std::vector<PictureName>& expected,
                            std::vector<PictureName>& left) const;

private:
    struct Told {
        PictureName name;
        bool left = false;
    };
    void tell(PictureName name, bool left);

    std::array<Told, kKept> ring_;
    std::uint64_t start_, count_;
};

}  // namespace engine
