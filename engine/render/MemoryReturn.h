#pragma once
// When memory freed by pictures goes back to the system: one policy for the renderer's textures
// and decoded pictures alike. Pictures are megabytes each, decoded on one thread and freed on
// another; glibc keeps such freed pages in its heaps for reuse, so without giving them back the
// process would stay at the highest any moment reached. Bytes freed are counted as they go, and
// once a frame, between frames, when at least kWorthGivingBack has been counted, the heaps' free
// pages are given back (glibc's malloc_trim, which costs up to a millisecond; a device's
// allocator, not glibc, gives large blocks back by itself, and there this does nothing). "Between
// frames" is after the releases a frame starts with (a screen change's, a frame animation's frame
// left behind) and before it makes anything new, so that what a frame makes never comes on top of
// what it has just let go of. When the system itself asks (low memory, a lost device), it is done
// at once.
#include <cstddef>
#include <cstdint>

namespace engine {

class MemoryReturn {
public:
    static constexpr std::size_t kWorthGivingBack = 1024 * 1024;

    void freed(std::size_t bytes) { pending_ += bytes; }
    // Between frames: gives back what was freed since, when it is worth it.
    void betweenFrames();
    // Gives back now, whatever was counted.
    void now();

    std::size_t pending() const { return pending_; }
    std::uint64_t givenBack() const { return givenBack_; }  // times memory was given back

private:
    std::size_t pending_ = 0;
    std::uint64_t givenBack_ = 0;
};

}  // namespace engine
