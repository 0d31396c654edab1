/*
 * Keeps one process-wide list of search folders, built from the environment and the build the
 * first time it is asked for. Changes to the list go through the functions here, and each bumps
 * the asset generation so that caches keyed by name look again. Finding a name is left to the
 * current asset source.
 */
#include "engine/core/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/AssetSource.h"
#include "engine/core/Log.h"

namespace engine::assets {
namespace {
std::vector<std::string> defaults() {
    std::vector<std::string> out;
    if (const char* art = std::getenv("TIDYNEST_ARTWORK"); art && *art && usableArtworkFolder(art))
        out.emplace_back(art);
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
    // Goes ahead of the folders already listed, so its files win over others of the same name.
    paths().insert(paths().begin(), folder);
    bumpGeneration();
}

bool usableArtworkFolder(const std::string& folder) {
    std::error_code ec;
    const auto st = std::filesystem::status(folder, ec);
    const char* problem = nullptr;
    // Owns the text that problem points to in the unreadable case, so it must outlive the log
    // call.
    std::string why;
    // Tested before ec, because a missing path can set the error code too and would then get the
    // wrong message.
    if (st.type() == std::filesystem::file_type::not_found) {
        problem = "does not exist";
    } else if (ec) {
        why = "cannot be read (" + ec.message() + ")";
        problem = why.c_str();
    } else if (st.type() != std::filesystem::file_type::directory) {
        problem = "is not a folder";
    }
    if (!problem) return true;
    logError("artwork folder \"%s\" %s; the placeholder pictures and sounds are used", folder.c_str(), problem);
    return false;
}

std::string resolve(const std::string& name) { return source().locate(name); }

}  // namespace engine::assets
