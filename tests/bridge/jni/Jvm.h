#pragma once
// One real JVM for the whole test process (a process can create only one), made on first use:
// the Java test host, loaded by a class loader of its own (as an Android app's classes are, so
// only the loader that loaded the library sees it), and libtidynest.so from the build tree,
// loaded by the host class itself as an Android activity loads it, so JNI_OnLoad runs and the
// natives bind.
//
// The thread that first calls get() becomes the JVM's main thread; the tests use it as the
// game's main thread too.
#include <jni.h>

#include <string>

namespace jvmtest {

class Jvm {
public:
    static Jvm& get();

    JavaVM* vm() const { return vm_; }
    JNIEnv* env() const;  // the calling thread's; it must be attached
    // Whether, right after loading, BridgeClass's host link was the one JNI_OnLoad made.
    bool linkWasInstalledOnLoad() const { return linkInstalledOnLoad_; }

    // ---- the Java test host (org/tidynest/game/TidyNestActivity) ----
    int count(const std::string& method);  // calls that reached `method`
    int totalCalls();
    void reset();  // forgets the calls; nothing throws
    void throwFrom(const std::string& method);
    // The host calling one of the game's natives (banner: callScaleMyView, else
    // callSetRewardedVideoClosed), on the calling thread or on a new Java worker thread.
    void report(bool banner, bool value);
    void reportOnWorker(bool banner, bool value);
    // The host reporting the audio focus (callAudioFocusChanged), here or on a Java worker thread.
    void reportAudioFocus(bool held, bool onWorker);

    // What the JVM printed since the last call (its -Xcheck:jni warnings about JNI misuse come
    // this way), lines that say WARNING or ERROR only.
    std::string takeJvmWarnings();

    // A Java exception left pending on this thread by the last JNI call, described (and
    // cleared), or "" when there is none.
    std::string takePendingException();

private:
    Jvm();
    jclass loadHostClass();
    jmethodID staticMethod(const char* name, const char* signature);
    jstring javaString(const std::string& s);
    void expectNoException(const char* call);

    JavaVM* vm_ = nullptr;
    jclass host_ = nullptr;  // global reference
    bool linkInstalledOnLoad_ = false;
};

}  // namespace jvmtest
