#pragma once
// Where packaged assets are looked up by name: the real artwork folder first
// (TIDYNEST_ARTWORK), then the one staged asset folder that the build names, where every
// packaged picture, sound and particle file sits at one level under its own name (on Android the
// root of the APK's assets, named by the empty folder). The current AssetSource (AssetSource.h)
// searches these folders in order.
#include <string>
#include <vector>

namespace engine::assets {

// Folders searched in order. The default list is built from the environment and the build.
const std::vector<std::string>& searchPaths();
void setSearchPaths(std::vector<std::string> folders);
void resetSearchPaths();  // back to the default list
void prependSearchPath(const std::string& folder);

// Whether `folder` can be the real artwork folder (TIDYNEST_ARTWORK, or a runner's --artwork).
// When it cannot (it does not exist, or it is not a folder), one log line says so, the same
// whichever way it was named, and the caller leaves it out: the placeholders are used.
bool usableArtworkFolder(const std::string& folder);

// Where the current asset source finds `name` (for files, the full path of the first folder
// holding it), or "" when none does.
std::string resolve(const std::string& name);

}  // namespace engine::assets
