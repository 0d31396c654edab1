#include "engine/action/ActionPool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define TIDYNEST_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDYNEST_POOL_OFF 1
#endif
#endif

namespace engine::actionpool {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 512;  // bigger requests go to the heap
constexpr std::size_t kClasses = kLargest / kGrain;
// Blocks each free list keeps: more than a busy screen's actions, far fewer than a huge scene's.
constexpr std::size_t kKeptPerClass = 4096;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::array<FreeBlock*, kClasses> free{};
    std::array<std::size_t, kClasses> kept{};

    void* take(std::size_t cls) {
        if (FreeBlock* b = free[cls]) {
            free[cls] = b->next;
            --kept[cls];
            return b;
        }
        return ::operator new((cls + 1) * kGrain);
    }

    void give(void* block, std::size_t cls) {
        if (kept[cls] >= kKeptPerClass) return ::operator delete(block);
        auto* b = static_cast<FreeBlock*>(block);
        b->next = free[cls];
        free[cls] = b;
        ++kept[cls];
    }
};

// Never destroyed: an action held by a static object may be released after any static pool
// would have gone at exit.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

std::size_t classOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

}  // namespace

void* allocate(std::size_t bytes) {
#ifndef TIDYNEST_POOL_OFF
    if (bytes <= kLargest) return pool().take(classOf(bytes));
#endif
    return ::operator new(bytes);
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
#ifndef TIDYNEST_POOL_OFF
    if (bytes <= kLargest) return pool().give(block, classOf(bytes));
#endif
    ::operator delete(block);
}

}  // namespace engine::actionpool
