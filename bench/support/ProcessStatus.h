#pragma once
// Figures of this process from /proc/self/status, read without allocating.
#include <cstdio>
#include <cstring>

namespace bench {

// The value of a "Key:   1234 kB" line (VmHWM, VmRSS), in kB; -1 when absent or unreadable.
inline long statusKiB(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    const std::size_t n = std::strlen(key);
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, n) == 0 && line[n] == ':' && std::sscanf(line + n + 1, "%ld", &kib) == 1) break;
        kib = -1;
    }
    std::fclose(f);
    return kib;
}

}  // namespace bench
