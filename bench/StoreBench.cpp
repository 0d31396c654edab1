#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/support/CpuAndWall.h"
#include "engine/store/KeyValueStore.h"

namespace {

// One game-sized flush: ten settings, one of them changed, through the full
// write / sync / rename / folder-sync path on the real file system. The time column is wall
// time, most of it the two syncs waiting on the disk; cpu_us is this thread's CPU time of the
// same flushes, wall_us their wall time measured the same way.
void BM_StoreFlushTenKeys(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "tidynest-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        engine::KeyValueStore store(folder);
        for (int i = 0; i < 5; ++i) store.setBool("flag" + std::to_string(i), i % 2 == 0);
        for (int i = 0; i < 5; ++i) store.setFloat("level" + std::to_string(i), 0.1f * static_cast<float>(i));
        float volume = 0.0f;
        bench::CpuAndWall clocks;
        for (auto _ : state) {
            volume += 0.001f;
            store.setFloat("level0", volume);  // a clean store would skip the write
            clocks.start();
            const bool flushed = store.flush();
            clocks.stop();
            if (!flushed) {
                state.SkipWithError("flush failed");
                break;
            }
        }
        state.counters["wall_us"] =
            benchmark::Counter(clocks.wallSeconds() * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["cpu_us"] = benchmark::Counter(clocks.cpuSeconds() * 1e6, benchmark::Counter::kAvgIterations);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreFlushTenKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
