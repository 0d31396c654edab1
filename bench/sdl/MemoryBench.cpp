// Peak memory with each screen's pictures decoded (see MemoryProbe.h), and of the game booted
// headless with nothing drawn, as VmHWM and VmRSS in MiB. One run each: the figure is a size,
// not a time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "bench/sdl/MemoryProbe.h"
#include "bench/support/BusyScreens.h"

namespace {

// Set from the first measurement on 15 x AMD EPYC (headless 9.7 MiB; with pictures decoded
// 21.6 MiB for the main screen, 31.7 MiB for the level screen and its four curtain frames,
// 24.1 MiB for the largest room), with half as much again for room.
constexpr const char* kHeadlessTarget = "target VmHWM < 16 MiB";
constexpr const char* kScreenTarget = "target VmHWM < 48 MiB";

std::string thisExecutable() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

void BM_PeakMemory(benchmark::State& state, std::string screen) {
    std::string command = thisExecutable();
    command.insert(command.begin(), '\'');
    command.append("' ").append(bench::kMemoryProbeFlag).append(screen);
    long hwm = -1, rss = -1;
    for (auto _ : state) {
        FILE* probe = ::popen(command.c_str(), "r");
        if (!probe) break;
        if (std::fscanf(probe, "%ld %ld", &hwm, &rss) != 2) hwm = rss = -1;
        ::pclose(probe);
    }
    if (hwm < 0 || rss < 0) {
        state.SkipWithError(("the memory probe for " + screen + " gave no figures").c_str());
        return;
    }
    state.SetLabel(screen == bench::kHeadlessProbe ? kHeadlessTarget : kScreenTarget);
    state.counters["VmHWM_MiB"] = static_cast<double>(hwm) / 1024;
    state.counters["VmRSS_MiB"] = static_cast<double>(rss) / 1024;
}

const bool registered = [] {
    std::vector<std::string> names{bench::kHeadlessProbe};
    for (const auto& s : bench::busyScreens()) names.push_back(s.name);
    for (const auto& name : names)
        benchmark::RegisterBenchmark(("BM_PeakMemory/" + name).c_str(), BM_PeakMemory, name)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
