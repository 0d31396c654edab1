#pragma once
// What the soak tests read of the process: its resident memory and its heap in use, and whether
// AddressSanitizer (TIDYNEST_UNDER_ASAN) or ThreadSanitizer is in, whose own allocators make
// memory figures meaningless.
#include <unistd.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TIDYNEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDYNEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TIDYNEST_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TIDYNEST_UNDER_TSAN 1
#endif
#endif

namespace harness {

// Resident memory the process allocated (anonymous pages: heap, stacks, pixels), in bytes, from
// /proc/self/statm; negative when it cannot be read. Pages of mapped files (the libraries) are
// left out: how many of them a process has resident follows what other processes have in the
// page cache (the kernel maps cached neighbours of a faulting page), not what the game holds, and
// under a loaded test run it moved the total by several megabytes from one game to the next.
inline long residentBytes() {
    long pages = 0, resident = 0, fileBacked = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld %ld", &pages, &resident, &fileBacked) != 3) resident = -1;
        std::fclose(f);
    }
    return resident < 0 ? -1 : (resident - fileBacked) * ::sysconf(_SC_PAGESIZE);
}

// Bytes the process holds from malloc (in use in every arena, and the chunks it mapped on their
// own), from glibc's own figures; negative where they are not kept. Unlike resident memory it
// leaves out what is not the program's: under qemu-user the process's pages are the emulator's
// too, whose own heap grows with the code it translates and the guest's mappings.
inline long heapInUseBytes() {
#if defined(__GLIBC__) && !defined(TIDYNEST_UNDER_ASAN) && !defined(TIDYNEST_UNDER_TSAN)
    // (Under a sanitizer's own allocator glibc's figures would stand still.)
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>(m.uordblks + m.hblkhd);
#else
    return -1;
#endif
}

}  // namespace harness
