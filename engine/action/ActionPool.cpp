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

// Class c holds blocks of 16 c + 8 bytes: the sizes a 16-byte-granular heap with an 8-byte
// header hands out anyway (glibc's), so a block taken for the pool is the one the heap would
// have given the request, and actions lie as they would without the pool.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kHeader = 8;
constexpr std::size_t kLargest = 512;  // bigger requests go to the heap
constexpr std::size_t kClasses = kLargest / kGrain + 2;
// Blocks each free list keeps: more than a busy screen's actions, far fewer than a huge scene's.
constexpr std::size_t kKeptPerClass = 4096;

std::size_t classOf(std::size_t bytes) {
    return bytes <= kGrain + kHeader ? 1 : (bytes - kHeader + kGrain - 1) / kGrain;
}
std::size_t capacityOf(std::size_t cls) { return cls * kGrain + kHeader; }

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
        return ::operator new(capacityOf(cls));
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
