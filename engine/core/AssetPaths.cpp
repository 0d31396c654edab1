#include "engine/core/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

namespace engine::assets {
namespace {
std::vector<std::string> defaults() {
    std::vector<std::string> out;
    if (const char* art = std::getenv("TIDYNEST_ARTWORK"); art && *art) out.emplace_back(art);
    out.emplace_back(std::string(TIDYNEST_GENERATED_ASSETS) + "/pictures");
    out.emplace_back(std::string(TIDYNEST_GENERATED_ASSETS) + "/sounds");
    out.emplace_back(std::string(TIDYNEST_SOURCE_ASSETS) + "/particles");
    return out;
}
std::vector<std::string>& paths() {
    static std::vector<std::string> p = defaults();
    return p;
}
}  // namespace

std::vector<std::string> searchPaths() { return paths(); }
void setSearchPaths(std::vector<std::string> folders) { paths() = std::move(folders); }
void resetSearchPaths() { paths() = defaults(); }
void prependSearchPath(const std::string& folder) { paths().insert(paths().begin(), folder); }

std::string resolve(const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    for (const auto& folder : paths()) {
        std::filesystem::path p = std::filesystem::path(folder) / name;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

}  // namespace engine::assets
