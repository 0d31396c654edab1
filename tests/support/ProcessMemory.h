#pragma once
// What the soak tests read of the process: its resident memory, and whether AddressSanitizer
// is in (TIDYNEST_UNDER_ASAN), whose own allocator makes memory figures meaningless.
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define TIDYNEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDYNEST_UNDER_ASAN 1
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

}  // namespace harness
