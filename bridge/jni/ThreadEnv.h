#pragma once
// The calling thread's JNI environment for the length of one call into Java. A thread that is
// not attached to the JVM (a plain native thread) is attached here and detached again at the
// end; a thread that was already attached (a Java thread, or one the host attached) is left as
// it was, since detaching it would pull the ground from under its owner.
#include <jni.h>

class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm);
    ~ThreadEnv();
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    // Null when the thread could not be attached (logged).
    JNIEnv* get() const { return env_; }
    JNIEnv* operator->() const { return env_; }
    explicit operator bool() const { return env_ != nullptr; }
    bool attachedHere() const { return attachedHere_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};
