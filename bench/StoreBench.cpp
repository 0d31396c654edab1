#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/support/CpuAndWall.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Runs `body` on a store of ten settings in a fresh temporary folder, removed after.
template <typename Body>
void withTenKeys(benchmark::State& state, Body body) {
    std::string folder = (std::filesystem::temp_directory_path() / "tidynest-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        engine::KeyValueStore store(folder);
        for (int i = 0; i < 5; ++i) store.setBool("flag" + std::to_string(i), i % 2 == 0);
        for (int i = 0; i < 5; ++i) store.setFloat("level" + std::to_string(i), 0.1f * static_cast<float>(i));
        body(store);
    }
    std::filesystem::remove_all(folder);
}

// One game-sized flush: ten settings, one of them changed, through the full
// write / sync / rename / folder-sync path on the real file system. The time column is wall
// time, most of it the two syncs waiting on the disk; cpu_us is this thread's CPU time of the
// same flushes, wall_us their wall time measured the same way.
void BM_StoreFlushTenKeys(benchmark::State& state) {
    withTenKeys(state, [&state](engine::KeyValueStore& store) {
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
        state.counters["cpu_us"] =
            benchmark::Counter(clocks.cpuSeconds() * 1e6, benchmark::Counter::kAvgIterations);
    });
}
BENCHMARK(BM_StoreFlushTenKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the game's thread pays for a save (apply(): the state handed to the writer), and what
// going to the background pays right after one (flush(): it waits for the writer's save under
// way, then saves what changed since). apply_us and flush_wall_us are wall times per save; the
// flush's bound is KeyValueStore::kWriterWait.
void BM_StoreApplyThenBackgroundFlush(benchmark::State& state) {
    withTenKeys(state, [&state](engine::KeyValueStore& store) {
        float volume = 0.0f;
        bench::CpuAndWall applying, flushing;
        double longestFlush = 0;
        for (auto _ : state) {
            store.setFloat("level0", volume += 0.001f);
            applying.start();
            store.apply();
            applying.stop();
            store.setFloat("level1", volume);  // changed while the writer saves
            const double before = flushing.wallSeconds();
            flushing.start();
            const bool flushed = store.flush();
            flushing.stop();
            longestFlush = std::max(longestFlush, flushing.wallSeconds() - before);
            if (!flushed) {
                state.SkipWithError("flush failed");
                break;
            }
        }
        state.counters["apply_us"] =
            benchmark::Counter(applying.wallSeconds() * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["flush_wall_us"] =
            benchmark::Counter(flushing.wallSeconds() * 1e6, benchmark::Counter::kAvgIterations);
        state.counters["flush_longest_ms"] = longestFlush * 1e3;
    });
}
BENCHMARK(BM_StoreApplyThenBackgroundFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
