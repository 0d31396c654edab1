/*
 * Adapts the generator's manifest reader to the asset tests and locates the folders they read.
 */
#include "tests/assets/AssetFiles.h"

#include <cstdlib>
#include <filesystem>

namespace assets_test {

// The first of duplicate names wins; the pointer is good only while this manifest lives and its
// entries stay unchanged.
const PictureEntry* Manifest::find(const std::string& name) const {
    for (const PictureEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

Manifest readManifest(const std::string& path) {
    art::Manifest read = art::readManifest(path);
    Manifest m;
    for (art::Picture& p : read.entries) m.entries.push_back({std::move(p)});
    m.problems = std::move(read.problems);
    return m;
}

std::string sourceDir() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("TIDYNEST_SOURCE_DIR"); dir && *dir) return dir;
    return std::filesystem::path(TIDYNEST_SOURCE_ASSETS).parent_path().string();
}

std::string manifestPath() { return sourceDir() + "/assets/pictures.txt"; }

std::string stagedAssetDir() { return TIDYNEST_STAGED_ASSETS; }

}  // namespace assets_test
