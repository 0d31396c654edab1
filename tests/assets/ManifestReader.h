#pragma once
// Reads assets/pictures.txt for the guard tests: name|width|height|look, '#' comment lines.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace assets_test {

struct PictureEntry {
    std::string name;
    int width = 0;
    int height = 0;
    std::string look;  // kind|colour|shape, the generator's business
    int lineNumber = 0;
    engine::Size size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

struct Manifest {
    std::vector<PictureEntry> entries;
    std::vector<std::string> problems;  // one line per malformed manifest line
    const PictureEntry* find(const std::string& name) const;
};

// The repository root: TIDYNEST_SOURCE_DIR when ctest sets it, else the one this build came from.
std::string sourceDir();
std::string manifestPath();
// The staged asset folder: every packaged picture, sound and particle file at one level.
std::string stagedAssetDir();

Manifest parseManifest(const std::string& text);
Manifest readManifest(const std::string& path);

}  // namespace assets_test
