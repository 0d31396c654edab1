/*
 * Puts a folder first in the asset search path; the error_code overload makes a failed lookup
 * false instead of throwing.
 */
#include <filesystem>

#include "desktop/Runners.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"

namespace desktop {

void useArtwork(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        engine::logError("artwork folder \"%s\" not found; the placeholders are used", dir.c_str());
    engine::assets::prependSearchPath(dir);
}

}  // namespace desktop
