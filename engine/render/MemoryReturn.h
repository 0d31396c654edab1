#pragma once
// When memory freed by pictures goes back to the system: one policy for the renderer's textures
// and decoded pictures alike. Pictures are megabytes each, decoded on one thread and freed on
// another; glibc keeps such freed pages in its heaps for reuse, so without giving them back the
// process would stay at the highest any moment reached. Bytes freed are counted as they go, and
// once a frame has ended with at least kWorthGivingBack counted, the heaps' free pages are given
// back (glibc's malloc_trim, which costs up to a millisecond; a device's allocator, not glibc,
// gives large blocks back by itself, and there this does nothing). When the system itself asks
// (low memory, a lost device), it is done at once.
#include <cstddef>
#include <cstdint>

namespace engine {

class MemoryReturn {
public:
    static constexpr std::size_t kWorthGivingBack = 1024 * 1024;

    void freed(std::size_t bytes) { pending_ += bytes; }
    // The end of a frame: gives back what the frame freed, when it is worth it.
    void endFrame();
    // Gives back now, whatever was counted.
    void now();

    std::size_t pending() const { return pending_; }
    std::uint64_t givenBack() const { return givenBack_; }  // times memory was given back

private:
    std::size_t pending_ = 0;
    std::uint64_t givenBack_ = 0;
};

}  // namespace engine
