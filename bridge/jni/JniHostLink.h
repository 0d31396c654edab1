#pragma once
// The host link over JNI: each call looks up a static method of the host class by name and
// signature and calls it, from whatever thread the game calls on.
//
// - The host class is resolved once, when the link is made, with the class loader of the
//   making thread, and kept as a global reference. Make it where the host's classes are
//   visible: in JNI_OnLoad, whose FindClass uses the loader of the class that loaded the
//   library. (On Android a native thread's FindClass only sees the system classes.) A class
//   that cannot be found is remembered, and every call is then skipped.
// - A method that cannot be found is skipped silently, with the lookup's exception cleared, so
//   the next JNI call on the thread still works.
// - An exception thrown by the host method is cleared and logged with one line; the game goes on.
// - A thread that is not attached to the JVM is attached for the call and detached after it.
// - Local references made along the way are released before returning.
#include <jni.h>

#include <string>

#include "engine/host/HostLink.h"

class JniHostLink : public engine::HostLink {
public:
    JniHostLink(JavaVM* vm, std::string classPath);
    ~JniHostLink() override;
    JniHostLink(const JniHostLink&) = delete;
    JniHostLink& operator=(const JniHostLink&) = delete;

    void callStaticVoid(const std::string& method, const std::string& signature) override;

    const std::string& classPath() const { return classPath_; }
    bool foundHostClass() const { return hostClass_ != nullptr; }

private:
    JavaVM* vm_;
    std::string classPath_;
    jclass hostClass_ = nullptr;  // global reference; set once, in the constructor
};
