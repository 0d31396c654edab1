/*
 * Asks the JVM for the thread's environment first and attaches only on JNI_EDETACHED.
 * attachedHere_ carries that outcome to the destructor; on a failed path env_ stays null and there
 * is nothing to undo.
 */
#include "bridge/jni/ThreadEnv.h"

#include "engine/core/Log.h"

namespace {
constexpr jint kJniVersion = JNI_VERSION_1_6;
char kThreadName[] = "tidynest-native";
}  // namespace

ThreadEnv::ThreadEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_) return;
    void* env = nullptr;
    const jint status = vm_->GetEnv(&env, kJniVersion);
    if (status == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
        return;
    }
    if (status != JNI_EDETACHED) {
        engine::logError("JNI: GetEnv failed (%d); the host call is skipped", static_cast<int>(status));
        return;
    }
    JavaVMAttachArgs args{kJniVersion, kThreadName, nullptr};
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    const jint rc = vm_->AttachCurrentThread(&attached, &args);
#else
    const jint rc = vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args);
#endif
    if (rc != JNI_OK || !attached) {
        engine::logError("JNI: could not attach this thread to the JVM (%d); the host call is skipped",
                         static_cast<int>(rc));
        return;
    }
    env_ = attached;
    attachedHere_ = true;
}

ThreadEnv::~ThreadEnv() {
    // A ThreadEnv nested inside another on one thread finds it already attached, so its flag stays
    // false and only the outer one detaches.
    if (attachedHere_) vm_->DetachCurrentThread();
}
