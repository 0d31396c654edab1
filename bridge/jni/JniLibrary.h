#pragma once
// What the library keeps once a JVM has loaded it (JNI_OnLoad): the JavaVM, and the link to
// the configured host class, which JNI_OnLoad also makes the link the library was loaded with
// (engine/host/HostLink.h), so every game takes it. Both are null until then.
#include <jni.h>

#include <memory>

#include "bridge/jni/JniHostLink.h"

namespace jni_bridge {
JavaVM* javaVM();
std::shared_ptr<JniHostLink> hostLink();
// The host class path this library was built for.
const char* hostClassPath();
}  // namespace jni_bridge
