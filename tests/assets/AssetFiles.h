#pragma once
// Where the asset tests find the repository's assets and the staged folder, and the picture
// manifest as the placeholder generator reads it (tools/placeholder/Manifest.h, the one reader),
// its pictures with their sizes in the engine's terms.
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "tools/placeholder/Manifest.h"

namespace art {
inline void PrintTo(const ManifestError& e, std::ostream* os) {
    *os << "line " << e.lineNumber << ": " << e.message;
}
}  // namespace art

namespace assets_test {

struct PictureEntry : art::Picture {
    engine::Size size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

struct Manifest {
    std::vector<PictureEntry> entries;
    std::vector<art::ManifestError> problems;  // one per line that is not a picture
    const PictureEntry* find(const std::string& name) const;
};

Manifest readManifest(const std::string& path);

// The repository root: TIDYNEST_SOURCE_DIR when ctest sets it, else the one this build came from.
std::string sourceDir();
std::string manifestPath();
// The staged asset folder: every packaged picture, sound and particle file at one level.
std::string stagedAssetDir();

}  // namespace assets_test
