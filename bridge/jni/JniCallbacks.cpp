// The host's native callbacks, exported under the JNI names of the configured host class
// (declared there as static native methods). They only hand over to the main thread; the
// effects are the game's own callbacks in BridgeClass.
#include <jni.h>

#include "JniNames.h"
#include "bridge/BridgeClass.h"
#include "bridge/jni/MainThreadHandOff.h"

extern "C" JNIEXPORT void JNICALL TIDYNEST_JNI_NATIVE(callScaleMyView)(JNIEnv*, jclass, jboolean loaded) {
    handToMainThread("callScaleMyView", &callScaleMyView, loaded != JNI_FALSE);
}

extern "C" JNIEXPORT void JNICALL TIDYNEST_JNI_NATIVE(callSetRewardedVideoClosed)(JNIEnv*, jclass,
                                                                                  jboolean closed) {
    handToMainThread("callSetRewardedVideoClosed", &callSetRewardedVideoClosed, closed != JNI_FALSE);
}

extern "C" JNIEXPORT void JNICALL TIDYNEST_JNI_NATIVE(callAudioFocusChanged)(JNIEnv*, jclass, jboolean held) {
    handToMainThread("callAudioFocusChanged", &callAudioFocusChanged, held != JNI_FALSE);
}
