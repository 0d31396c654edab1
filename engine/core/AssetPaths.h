#pragma once
// Where packaged assets are looked up by name: the real artwork folder first
// (TIDYNEST_ARTWORK), then the generated placeholders and the files shipped in assets/.
#include <string>
#include <vector>

namespace engine::assets {

// Folders searched in order. The default list is built from the environment and the build.
std::vector<std::string> searchPaths();
void setSearchPaths(std::vector<std::string> folders);
void resetSearchPaths();  // back to the default list
void prependSearchPath(const std::string& folder);

// Full path of the first folder holding `name`, or "" when none does.
std::string resolve(const std::string& name);

}  // namespace engine::assets
