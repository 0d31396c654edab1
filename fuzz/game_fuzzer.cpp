// libFuzzer target: the whole game under a stream of device inputs (see GameDriver). At exit it
// says which screens the run reached, so a CI log shows that the seeds still lead everywhere.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/GameDriver.h"

namespace {
std::unique_ptr<fuzzing::GameDriver> g_driver;

// The store is written on every launch; keep it in memory when the machine allows.
std::string storeFolder() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return (base / ("tidynest-fuzz-" + std::to_string(::getpid()))).string();
}

void report() {
    if (!g_driver) return;
    std::fprintf(stderr, "fuzz_game: %s\n", g_driver->tally().summary().c_str());
    std::error_code ec;
    std::filesystem::remove_all(storeFolder(), ec);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::logsink::setEcho(false);
    g_driver = std::make_unique<fuzzing::GameDriver>(storeFolder());
    std::atexit(report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_driver->run(data, size);
    return 0;
}
