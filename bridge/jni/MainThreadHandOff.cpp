#include "bridge/jni/MainThreadHandOff.h"

#include "engine/core/Log.h"
#include "engine/screen/GameContext.h"

void handToMainThread(const char* name, void (*callback)(bool), bool value) {
    // Looked up and queued in one step: the game may be ending on the main thread right now.
    // Every report is kept, in order (a false never replaces a true that is still waiting); the
    // inbox bounds how many wait and how many repeats of one are replayed.
    if (!engine::GameContext::reportToCurrent(name, callback, value))
        engine::logError(
            "JNI: %s(%d) arrived while the game has no screen (not started yet, or ending); dropped", name,
            value ? 1 : 0);
}
