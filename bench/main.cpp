/*
 * Passes the command line to runBenchmarks and exits with its result.
 */
#include "bench/support/BenchGame.h"

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
