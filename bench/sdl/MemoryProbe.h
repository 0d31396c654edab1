#pragma once
// Peak memory of the game with one screen's pictures decoded, measured in a process of its own
// so that nothing else the benchmarks did counts: the benchmark starts this executable again
// with kMemoryProbeFlag, and that process boots the game, brings the screen to its busiest
// moment, draws it offscreen at 1024 x 768 (decoding every picture it shows) and prints
// VmHWM and VmRSS from /proc/self/status.
#include <string>

namespace bench {

inline constexpr const char* kMemoryProbeFlag = "--memory-probe=";
// The probe that boots the game headless and draws nothing.
inline constexpr const char* kHeadlessProbe = "headless";

// Runs the probe for `screen` (a busy screen's name, or kHeadlessProbe) and prints
// "<VmHWM kB> <VmRSS kB>"; the process's exit status.
int runMemoryProbe(const std::string& screen);

}  // namespace bench
