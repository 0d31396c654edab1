#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"

int main(int argc, char** argv) {
    bench::quietLogs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
