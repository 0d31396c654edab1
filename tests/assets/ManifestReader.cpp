/*
 * Parses a picture list of lines in the form name|width|height|look, and works out the paths of
 * the list and the staged assets. readManifest loads the file and hands its text to parseManifest.
 * Faulty lines do not stop the parse: they go into `problems` with their line number, and good
 * ones into `entries`, so a caller has to look at both.
 */
#include "tests/assets/ManifestReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assets_test {
namespace {

constexpr int kMaxSide = 4096;

bool parseSide(const std::string& text, int& out) {
    // Five digits at most keep the sum at or below 99999, so it cannot overflow before the range
    // test.
    if (text.empty() || text.size() > 5) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return out >= 1 && out <= kMaxSide;
}

}  // namespace

// The first of several equal names wins. The pointer leads into `entries` and is invalid once that
// vector grows or goes away.
const PictureEntry* Manifest::find(const std::string& name) const {
    for (const PictureEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::string sourceDir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("TIDYNEST_SOURCE_DIR"); dir && *dir) return dir;
    return std::filesystem::path(TIDYNEST_SOURCE_ASSETS).parent_path().string();
}

std::string manifestPath() { return sourceDir() + "/assets/pictures.txt"; }

std::string stagedAssetDir() { return TIDYNEST_STAGED_ASSETS; }

Manifest parseManifest(const std::string& text) {
    Manifest m;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::size_t a = line.find('|');
        // A missing separator passes its npos along, so testing `c` alone covers all three.
        const std::size_t b = a == std::string::npos ? a : line.find('|', a + 1);
        const std::size_t c = b == std::string::npos ? b : line.find('|', b + 1);
        PictureEntry e;
        e.lineNumber = number;
        if (c == std::string::npos) {
            m.problems.push_back("line " + std::to_string(number) + ": fewer than 4 fields: " + line);
            continue;
        }
        e.name = line.substr(0, a);
        // Everything after the third separator belongs to the look, further '|' characters
        // included.
        e.look = line.substr(c + 1);
        if (!parseSide(line.substr(a + 1, b - a - 1), e.width) ||
            !parseSide(line.substr(b + 1, c - b - 1), e.height)) {
            m.problems.push_back("line " + std::to_string(number) + ": bad width or height: " + line);
            continue;
        }
        if (e.name.empty() || e.look.empty()) {
            m.problems.push_back("line " + std::to_string(number) + ": empty name or look: " + line);
            continue;
        }
        m.entries.push_back(std::move(e));
    }
    return m;
}

Manifest readManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Manifest m;
        m.problems.push_back("cannot open " + path);
        return m;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseManifest(text.str());
}

}  // namespace assets_test
