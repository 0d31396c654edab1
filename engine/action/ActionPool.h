#pragma once
// Storage for actions and their lists of steps, kept for reuse: a game builds small actions all
// the time (a hint's fade every few seconds, a press animation per touch), and taking each from
// the heap would make steady frames allocate. A block that an action gives back goes to the free
// list of its size class and serves the next action of that size; only when a list is empty is
// a new block taken from the heap, so the actions built with a scene lie beside their nodes as
// the heap placed them. Each list keeps a bounded number of blocks; the rest go back to the heap.
// Main thread only, like the scene graph. Under AddressSanitizer the pool hands every request
// to the heap, so a use after free is still caught.
#include <cstddef>
#include <new>

namespace engine::actionpool {

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

// A standard allocator over the pool, for the containers inside actions.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(actionpool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { actionpool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace engine::actionpool
