#pragma once
// A whole file's bytes, for the programs around the game (tests, tools, benchmarks) that read
// back what a run wrote: its log, its store, its pictures. Empty when it cannot be read.
#include <fstream>
#include <iterator>
#include <string>

namespace harness {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace harness
