#include "bridge/jni/MainThreadHandOff.h"

#include "engine/core/Log.h"
#include "engine/screen/ScreenController.h"

void handToMainThread(const char* name, void (*callback)(bool), bool value) {
    // Looked up and queued in one step: the game may be ending on the main thread right now.
    // Each callback reports the host's latest state, so one still waiting is replaced: a host
    // that calls faster than frames run, or while the game is in the background, queues at
    // most one task per callback.
    if (!engine::ScreenController::postLatestToCurrent(reinterpret_cast<const void*>(callback),
                                                       [callback, value] { callback(value); }))
        engine::logError(
            "JNI: %s(%d) arrived while the game has no screen (not started yet, or ending); dropped", name,
            value ? 1 : 0);
}
