#pragma once
// Where the game keeps its store on this device: TIDYNEST_DATA_DIR when set, else SDL's
// per-app writable folder (on Android the app's internal storage; on the desktop
// $XDG_DATA_HOME/tidynest, where earlier desktop builds kept it too).
#include <string>

namespace engine::platform {

inline constexpr const char* kAppFolderName = "tidynest";

std::string dataFolder();

}  // namespace engine::platform
