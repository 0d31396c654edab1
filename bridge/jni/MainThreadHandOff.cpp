#include "bridge/jni/MainThreadHandOff.h"

#include "engine/core/Log.h"
#include "engine/screen/ScreenController.h"

void handToMainThread(const char* name, void (*callback)(bool), bool value) {
    auto* controller = engine::ScreenController::current();
    if (!controller) {
        engine::logError("JNI: %s(%d) arrived before the game has a screen; dropped", name, value ? 1 : 0);
        return;
    }
    controller->post([callback, value] { callback(value); });
}
