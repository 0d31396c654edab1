/*
 * Picks the store's folder by trying three sources in turn, and logs an error only when it falls
 * to the last.
 */
#include "engine/platform/DataFolder.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine::platform {

std::string dataFolder() {
    if (std::string dir = KeyValueStore::chosenFolder(); !dir.empty()) return dir;
    // No organisation folder: the desktop keeps the folder it always had.
    if (char* pref = SDL_GetPrefPath("", kAppFolderName)) {
        std::string folder = pref;
        // SDL allocated the path, so it is copied first and then freed; the trim leaves a lone "/"
        // whole.
        SDL_free(pref);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    const std::string fallback = KeyValueStore::defaultFolder();
    logError("store: SDL has no writable folder for the game (%s); using %s", SDL_GetError(),
             fallback.c_str());
    return fallback;
}

}  // namespace engine::platform
