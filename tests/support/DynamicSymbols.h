#pragma once
// The symbols a shared library defines in its dynamic table, read with nm, as "TYPE NAME"
// (e.g. "T JNI_OnLoad").
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace harness {

inline std::set<std::string> definedDynamicSymbols(const std::string& nm, const std::string& library) {
    std::set<std::string> symbols;
    const std::string command = nm + " -D --defined-only '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) symbols.insert(type + " " + name);
    }
    pclose(pipe);
    return symbols;
}

}  // namespace harness
