#include "engine/core/AssetPaths.h"

#include <cstdlib>

#include "engine/core/AssetSource.h"

namespace engine::assets {
namespace {
std::vector<std::string> defaults() {
    std::vector<std::string> out;
    if (const char* art = std::getenv("TIDYNEST_ARTWORK"); art && *art) out.emplace_back(art);
    // The staged asset folder the build names; empty on Android, where it is the root of the
    // APK's assets, which SDL_RWops reads by bare name.
    out.emplace_back(TIDYNEST_ASSET_ROOT);
    return out;
}
std::vector<std::string>& paths() {
    static std::vector<std::string> p = defaults();
    return p;
}
}  // namespace

const std::vector<std::string>& searchPaths() { return paths(); }
void setSearchPaths(std::vector<std::string> folders) {
    paths() = std::move(folders);
    bumpGeneration();
}
void resetSearchPaths() {
    paths() = defaults();
    bumpGeneration();
}
void prependSearchPath(const std::string& folder) {
    paths().insert(paths().begin(), folder);
    bumpGeneration();
}

std::string resolve(const std::string& name) { return source().locate(name); }

}  // namespace engine::assets
