#include <cstdlib>

#include "bench/support/BenchGame.h"

int main(int argc, char** argv) {
    // The software renderer needs no display; nothing here opens a window or a sound device.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return bench::runBenchmarks(argc, argv);
}
