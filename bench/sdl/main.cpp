#include <cstdlib>
#include <cstring>

#include "bench/sdl/MemoryProbe.h"
#include "bench/support/BenchGame.h"

int main(int argc, char** argv) {
    // The software renderer needs no display; nothing here opens a window or a sound device.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::size_t flag = std::strlen(bench::kMemoryProbeFlag);
    if (argc == 2 && std::strncmp(argv[1], bench::kMemoryProbeFlag, flag) == 0)
        return bench::runMemoryProbe(argv[1] + flag);
    return bench::runBenchmarks(argc, argv);
}
