#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

// One game-sized flush: ten settings, one of them changed, through the full
// write / sync / rename / folder-sync path on the real file system.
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
        for (auto _ : state) {
            volume += 0.001f;
            store.setFloat("level0", volume);  // a clean store would skip the write
            if (!store.flush()) {
                state.SkipWithError("flush failed");
                break;
            }
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreFlushTenKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
