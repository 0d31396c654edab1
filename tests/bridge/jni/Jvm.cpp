/*
 * Runs one real JVM inside the test process and lets tests drive and question the Java test host
 * through JNI. Construction has a fixed order: start the JVM, load the host class from a class
 * loader of its own, then have that class load the game's library. After that each request looks
 * up a static Java method on the calling thread's JNIEnv, calls it, and turns a Java exception
 * into a test failure, while a set-up error aborts the process. The JVM's console output collects
 * on the side in a string behind a mutex, since threads other than the test's may print.
 */
#include "tests/bridge/jni/Jvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

#include "JvmTestPaths.h"
#include "bridge/BridgeClass.h"
#include "bridge/jni/JniLibrary.h"

namespace jvmtest {
namespace {
// Dotted, because ClassLoader.loadClass takes this form; FindClass would want slashes.
constexpr const char* kHostClassName = "org.tidynest.game.TidyNestActivity";

// Guards printed(). Both are function-local statics, so they are built on first use, whenever the
// JVM first prints.
std::mutex& printedMutex() {
    static std::mutex m;
    return m;
}
std::string& printed() {
    static std::string s;
    return s;
}

// The JVM's own console output, kept for takeJvmWarnings() and passed on to stderr.
jint JNICALL capturePrinted(FILE* stream, const char* format, va_list args) {
    // A va_list can be walked only once: the copy feeds the buffer and the original is left for
    // vfprintf below.
    va_list copy;
    va_copy(copy, args);
    // Text past 2047 characters is cut in the kept copy; the stream still gets all of it.
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    {
        std::lock_guard<std::mutex> lock(printedMutex());
        printed() += buffer;
    }
    return std::vfprintf(stream, format, args);
}

[[noreturn]] void fail(const std::string& what) {
    // Nothing in this process can work without the JVM; say why once and stop.
    std::fprintf(stderr, "JVM test set-up failed: %s\n", what.c_str());
    std::abort();
}
}  // namespace

// JNI allows one JVM per process, so all tests share this one. The thread that calls first creates
// it and is attached from then on.
Jvm& Jvm::get() {
    static Jvm jvm;
    return jvm;
}

Jvm::Jvm() {
    std::vector<JavaVMOption> options;
    // Nothing of the game's on the system class path: the host class comes from a class loader of
    // its own, as an Android app's classes do, so a thread whose FindClass falls back to the
    // system loader cannot see it.
    options.push_back({const_cast<char*>("-Djava.class.path="), nullptr});
    options.push_back({const_cast<char*>("-Xmx64m"), nullptr});
    // Leaves the process's own signals (Ctrl-C, ctest's timeout) alone.
    options.push_back({const_cast<char*>("-Xrs"), nullptr});
    // The JVM's own checks of JNI use: a call made with an exception unchecked, or a native frame
    // holding too many local references, is reported (and the worst misuse aborts).
    options.push_back({const_cast<char*>("-Xcheck:jni"), nullptr});
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capturePrinted)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    // Points into the vector, so no option may be added after this line, and the vector must
    // outlive JNI_CreateJavaVM.
    args.options = options.data();
    // An option the JVM does not know makes creation fail, instead of the tests running on
    // without, say, the JNI checks.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), &args) != JNI_OK) fail("JNI_CreateJavaVM");

    // Has to come before any staticMethod() call, which looks methods up on host_.
    host_ = loadHostClass();
    jstring path = javaString(TIDYNEST_LIBRARY);
    // Loaded by the host class and not from C++, because FindClass inside JNI_OnLoad uses the
    // loader of the class that loaded the library. That is how the library can see the host class
    // at all.
    env->CallStaticVoidMethod(host_, staticMethod("loadLibrary", "(Ljava/lang/String;)V"), path);
    if (std::string e = takePendingException(); !e.empty()) fail("loading " TIDYNEST_LIBRARY ": " + e);
    env->DeleteLocalRef(path);
    // Compares addresses: BridgeClass must be using the very link that jni_bridge holds. Recorded
    // here, straight after the load, before a test can install another.
    linkInstalledOnLoad_ = jni_bridge::hostLink() && &BridgeClass::hostLink() == jni_bridge::hostLink().get();
}

// new URLClassLoader(new URL[] {new File(classes).toURI().toURL()}).loadClass(host), as a global
// reference.
jclass Jvm::loadHostClass() {
    JNIEnv* e = env();
    // Run after the steps below because most JNI calls are not allowed while an exception is
    // pending; it also names the step that failed.
    auto check = [this](const char* step) {
        if (std::string x = takePendingException(); !x.empty()) fail(std::string(step) + ": " + x);
    };
    jclass fileClass = e->FindClass("java/io/File");
    jclass uriClass = e->FindClass("java/net/URI");
    jclass urlClass = e->FindClass("java/net/URL");
    jclass loaderClass = e->FindClass("java/net/URLClassLoader");
    check("the JDK's own classes");
    jstring folder = javaString(TIDYNEST_JAVA_CLASSES);
    jobject file =
        e->NewObject(fileClass, e->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"), folder);
    check("new File");
    // For an existing folder toURI ends the path with a slash, and URLClassLoader treats a URL as
    // a folder only with that slash; otherwise it expects a jar.
    jobject uri = e->CallObjectMethod(file, e->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    check("File.toURI");
    jobject url = e->CallObjectMethod(uri, e->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    check("URI.toURL");
    // The third argument fills each slot, so the array of one already holds the URL.
    jobjectArray urls = e->NewObjectArray(1, urlClass, url);
    check("new URL[]");
    jobject loader =
        e->NewObject(loaderClass, e->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    check("new URLClassLoader");
    jstring name = javaString(kHostClassName);
    auto local = static_cast<jclass>(e->CallObjectMethod(
        loader, e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"), name));
    check((std::string("loading ") + kHostClassName + " from " TIDYNEST_JAVA_CLASSES).c_str());
    // A local reference is good only on this thread; the global one serves all threads and keeps
    // the class loaded.
    auto global = static_cast<jclass>(e->NewGlobalRef(local));
    for (jobject ref :
         {static_cast<jobject>(local), static_cast<jobject>(name), loader, static_cast<jobject>(urls), url,
          uri, file, static_cast<jobject>(folder), static_cast<jobject>(loaderClass),
          static_cast<jobject>(urlClass), static_cast<jobject>(uriClass), static_cast<jobject>(fileClass)})
        e->DeleteLocalRef(ref);
    return global;
}

// A JNIEnv belongs to one thread, so it is fetched afresh and not stored. Threads a test starts
// must attach before they use this class.
JNIEnv* Jvm::env() const {
    void* env = nullptr;
    if (vm_->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) fail("a JNI call from a thread that is not attached");
    return static_cast<JNIEnv*>(env);
}

// A failed lookup leaves a Java exception pending, which does not matter here since fail() ends
// the process.
jmethodID Jvm::staticMethod(const char* name, const char* signature) {
    jmethodID id = env()->GetStaticMethodID(host_, name, signature);
    if (!id) fail(std::string("the Java test host has no ") + name + signature);
    return id;
}

// Returns a local reference that the caller must delete: the test's thread does not return to
// Java, which would otherwise free it.
jstring Jvm::javaString(const std::string& s) { return env()->NewStringUTF(s.c_str()); }

// Marks the test failed but lets it run on. The exception is cleared as well, so the JNI calls
// that follow are still allowed.
void Jvm::expectNoException(const char* call) {
    if (std::string e = takePendingException(); !e.empty())
        ADD_FAILURE() << "TidyNestActivity." << call << " threw " << e;
}

int Jvm::count(const std::string& method) {
    jstring name = javaString(method);
    const jint n = env()->CallStaticIntMethod(host_, staticMethod("count", "(Ljava/lang/String;)I"), name);
    expectNoException("count");
    env()->DeleteLocalRef(name);
    return n;
}

int Jvm::totalCalls() {
    const jint n = env()->CallStaticIntMethod(host_, staticMethod("totalCalls", "()I"));
    expectNoException("totalCalls");
    return n;
}

void Jvm::reset() {
    env()->CallStaticVoidMethod(host_, staticMethod("reset", "()V"));
    expectNoException("reset");
}

void Jvm::throwFrom(const std::string& method) {
    jstring name = javaString(method);
    env()->CallStaticVoidMethod(host_, staticMethod("throwFrom", "(Ljava/lang/String;)V"), name);
    expectNoException("throwFrom");
    env()->DeleteLocalRef(name);
}

void Jvm::report(bool banner, bool value) {
    env()->CallStaticVoidMethod(host_, staticMethod("report", "(ZZ)V"), banner ? JNI_TRUE : JNI_FALSE,
                                value ? JNI_TRUE : JNI_FALSE);
    expectNoException("report");
}

// Tests read the log as soon as this returns, so the Java side must wait for its worker's call to
// finish.
void Jvm::reportOnWorker(bool banner, bool value) {
    env()->CallStaticVoidMethod(host_, staticMethod("reportOnWorker", "(ZZ)V"), banner ? JNI_TRUE : JNI_FALSE,
                                value ? JNI_TRUE : JNI_FALSE);
    expectNoException("reportOnWorker");
}

void Jvm::reportAudioFocus(bool held, bool onWorker) {
    env()->CallStaticVoidMethod(host_, staticMethod("reportAudioFocus", "(ZZ)V"), held ? JNI_TRUE : JNI_FALSE,
                                onWorker ? JNI_TRUE : JNI_FALSE);
    expectNoException("reportAudioFocus");
}

// Hands over what was printed since the last call and empties the store, so a second call straight
// after returns "". Lines without WARNING or ERROR are discarded. The swap keeps the lock short;
// the filtering runs outside it.
std::string Jvm::takeJvmWarnings() {
    std::string all;
    {
        std::lock_guard<std::mutex> lock(printedMutex());
        all.swap(printed());
    }
    std::istringstream lines(all);
    std::string line, out;
    while (std::getline(lines, line))
        if (line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos)
            out += line + "\n";
    return out;
}

// Returns "" when nothing is pending, else the exception's toString() text, leaving the thread
// clear. The order matters: the exception is fetched first because clearing forgets it, and
// cleared before the lookups because they may not run with one pending.
std::string Jvm::takePendingException() {
    JNIEnv* e = env();
    if (!e->ExceptionCheck()) return "";
    jthrowable thrown = e->ExceptionOccurred();
    e->ExceptionClear();
    jclass type = e->GetObjectClass(thrown);
    jmethodID toString = e->GetMethodID(type, "toString", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(e->CallObjectMethod(thrown, toString));
    std::string out = "an exception";
    // Null when toString() gave no string; the general wording above then stands, so the result is
    // still not empty.
    if (text) {
        const char* utf = e->GetStringUTFChars(text, nullptr);
        out = utf;
        e->ReleaseStringUTFChars(text, utf);
        e->DeleteLocalRef(text);
    }
    e->DeleteLocalRef(type);
    e->DeleteLocalRef(thrown);
    return out;
}

}  // namespace jvmtest
