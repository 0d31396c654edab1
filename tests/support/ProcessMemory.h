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

// Resident memory in bytes, from /proc/self/statm; negative when it cannot be read.
inline long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

}  // namespace harness
