#include "engine/core/AssetPaths.h"

#include <cstdlib>

#include "engine/core/AssetSource.h"

namespace engine::assets {
namespace {
std::vector<std::string> defaults() {
    std::vector<std::string> out;
    if (const char* art = std::getenv("TIDYNEST_ARTWORK"); art && *art) out.emplace_back(art);
#ifdef __ANDROID__
    // The APK's assets folder, where the build packs the pictures, sounds and particle files.
    out.emplace_back("pictures");
    out.emplace_back("sounds");
    out.emplace_back("particles");
#else
    out.emplace_back(std::string(TIDYNEST_GENERATED_ASSETS) + "/pictures");
    out.emplace_back(std::string(TIDYNEST_GENERATED_ASSETS) + "/sounds");
    out.emplace_back(std::string(TIDYNEST_SOURCE_ASSETS) + "/particles");
#endif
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
