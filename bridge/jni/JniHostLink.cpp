#include "bridge/jni/JniHostLink.h"

#include <utility>

#include "bridge/jni/ThreadEnv.h"
#include "engine/core/Log.h"

namespace {
// Throwable.toString() of `thrown`, for the log line; a fallback if even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string text = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    jstring s = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (s) {
        if (const char* utf = env->GetStringUTFChars(s, nullptr)) {
            text = utf;
            env->ReleaseStringUTFChars(s, utf);
        }
        env->DeleteLocalRef(s);
    }
    if (type) env->DeleteLocalRef(type);
    return text;
}
}  // namespace

JniHostLink::JniHostLink(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {
    ThreadEnv env(vm_);
    if (!env) return;
    jclass local = env->FindClass(classPath_.c_str());
    if (!local) {
        // A missing host class leaves NoClassDefFoundError pending; the calls are skipped silently.
        env->ExceptionClear();
        return;
    }
    hostClass_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

JniHostLink::~JniHostLink() {
    if (!hostClass_ || !vm_) return;
    // Only from a thread that is attached already: attaching at process exit, while the JVM may be
    // going down, is worse than leaving one global reference behind.
    void* env = nullptr;
    if (vm_->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) static_cast<JNIEnv*>(env)->DeleteGlobalRef(hostClass_);
}

void JniHostLink::callStaticVoid(const std::string& method, const std::string& signature) {
    if (!hostClass_) return;
    ThreadEnv env(vm_);
    if (!env) return;
    jmethodID id = env->GetStaticMethodID(hostClass_, method.c_str(), signature.c_str());
    if (!id) {
        // NoSuchMethodError is pending; left there it would fail the thread's next JNI call.
        env->ExceptionClear();
        return;
    }
    env->CallStaticVoidMethod(hostClass_, id);
    if (!env->ExceptionCheck()) return;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    const std::string what = describe(env.get(), thrown);
    env->DeleteLocalRef(thrown);
    engine::logError("JNI: host method %s%s threw %s; the game carries on", method.c_str(), signature.c_str(),
                     what.c_str());
}
