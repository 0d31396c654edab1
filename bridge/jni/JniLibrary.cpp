#include "bridge/jni/JniLibrary.h"

#include "JniNames.h"
#include "engine/host/HostLink.h"

namespace {
struct Loaded {
    JavaVM* vm = nullptr;
    std::shared_ptr<JniHostLink> link;
};
Loaded& loaded() {
    static Loaded l;
    return l;
}
}  // namespace

namespace jni_bridge {
JavaVM* javaVM() { return loaded().vm; }
std::shared_ptr<JniHostLink> hostLink() { return loaded().link; }
const char* hostClassPath() { return TIDYNEST_HOST_CLASS; }
}  // namespace jni_bridge

// Runs on the thread that loads the library (on Android the activity's, in System.loadLibrary),
// so the host class is resolved here, with the loader that can see it.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    loaded().vm = vm;
    loaded().link = std::make_shared<JniHostLink>(vm, TIDYNEST_HOST_CLASS);
    engine::setLoadedHostLink(loaded().link);
    return JNI_VERSION_1_6;
}
