// The game's calls into a real Java host through the JNI link.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <thread>

#include "JvmTestPaths.h"
#include "bridge/BridgeClass.h"
#include "bridge/jni/JniHostLink.h"
#include "bridge/jni/JniLibrary.h"
#include "tests/bridge/jni/JvmBridgeFixture.h"

namespace jvmtest {
namespace {

// The library was loaded once, when Jvm was constructed, so these checks read what that load left
// behind. The class path must equal the build setting, because the exported callback names are
// built for that same class.
TEST_F(JvmBridgeTest, LoadingTheLibraryKeepsTheVmAndLinksTheConfiguredHostClass) {
    EXPECT_EQ(jni_bridge::javaVM(), jvm->vm());
    auto link = jni_bridge::hostLink();
    EXPECT_EQ(link->classPath(), TIDYNEST_HOST_CLASS_SETTING);
    EXPECT_TRUE(link->foundHostClass());
    EXPECT_TRUE(jvm->linkWasInstalledOnLoad());
}

// ---- each host method, once per request ----

struct HostMethod {
    // Used both as the Java method name given to count() and as the test's name suffix, so it must
    // be a valid gtest name: letters and digits.
    const char* name;
    void (*request)();
};
std::ostream& operator<<(std::ostream& os, const HostMethod& m) { return os << m.name; }

class HostMethodTest : public JvmBridgeTest, public ::testing::WithParamInterface<HostMethod> {};

// The per-method count and the total are compared together: 1 and 1, then 2 and 2. A request that
// also reached another host method would raise the total above the count, and one that worked just
// the first time would stay at 1.
TEST_P(HostMethodTest, IsReachedOncePerRequestAndNothingElseIs) {
    const HostMethod m = GetParam();
    m.request();
    EXPECT_EQ(jvm->count(m.name), 1);
    EXPECT_EQ(jvm->totalCalls(), 1);
    m.request();
    EXPECT_EQ(jvm->count(m.name), 2);
    EXPECT_EQ(jvm->totalCalls(), 2);
    EXPECT_EQ(jvm->takePendingException(), "");
}

INSTANTIATE_TEST_SUITE_P(Bridge, HostMethodTest,
                         ::testing::Values(HostMethod{"openURL", &BridgeClass::openURL},
                                           HostMethod{"openRateUs", &BridgeClass::openRateUs},
                                           HostMethod{"ShowFullScreenAd", &BridgeClass::ShowFullScreenAd},
                                           HostMethod{"ShowRewardedVideo", &BridgeClass::ShowRewardedVideo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JvmBridgeTest, TheRewardedVideoIsAskedForAfterTheClosedFlagIsReset) {
    game->store().setBool("isVideoClosed", true);
    BridgeClass::ShowRewardedVideo();
    EXPECT_EQ(jvm->count("ShowRewardedVideo"), 1);
    EXPECT_TRUE(game->store().has("isVideoClosed"));
    // The fallback passed here is true, so false can only come from a stored value. A key that had
    // been erased instead of reset would read true and fail.
    EXPECT_FALSE(game->store().getBool("isVideoClosed", true));
}

// ---- what cannot be found is skipped, and leaves nothing pending ----

struct Unreachable {
    const char* label;
    const char* classPath;  // null: the link JNI_OnLoad made
    const char* method;
    const char* signature;
};
std::ostream& operator<<(std::ostream& os, const Unreachable& u) { return os << u.label; }

class UnreachableTest : public JvmBridgeTest, public ::testing::WithParamInterface<Unreachable> {};

// Rows with a class path build a link of their own on the test's thread; rows without one use the
// installed link, so their failure lies in the method lookup and not in the class.
TEST_P(UnreachableTest, IsSkippedSilentlyAndTheNextCallStillWorks) {
    const Unreachable u = GetParam();
    std::shared_ptr<JniHostLink> link = jni_bridge::hostLink();
    if (u.classPath) link = std::make_shared<JniHostLink>(jvm->vm(), u.classPath);
    // Checked before the call as well, so an exception left by making the link is told apart from
    // one left by callStaticVoid. Taking it also clears it, which keeps the second check
    // independent.
    EXPECT_EQ(jvm->takePendingException(), "");
    link->callStaticVoid(u.method, u.signature);
    EXPECT_EQ(jvm->takePendingException(), "");
    // The total covers all host methods, so a call that landed on the wrong one would show here
    // too.
    EXPECT_EQ(jvm->totalCalls(), 0);
    EXPECT_EQ(logEntriesSinceSetUp(), 0u);

    // A pending exception would make this lookup fail (or abort under -Xcheck:jni).
    BridgeClass::openURL();
    EXPECT_EQ(jvm->count("openURL"), 1);
}

// The first three rows fail at the class, the last three at the method. JNI class lookup wants
// slashes, so the dotted name finds nothing. A static lookup matches name and signature together,
// so "(Z)V" misses openURL's "()V", and toString is missed because it exists but is not static.
INSTANTIATE_TEST_SUITE_P(
    Bridge, UnreachableTest,
    ::testing::Values(Unreachable{"WrongClassPath", "org/tidynest/game/NoSuchActivity", "openURL", "()V"},
                      Unreachable{"DottedClassPath", "org.tidynest.game.TidyNestActivity", "openURL", "()V"},
                      // The right class, resolved on a thread whose FindClass cannot see the app's
                      // classes: the reason the library resolves it in JNI_OnLoad.
                      Unreachable{"ClassOutOfThisThreadsSight", TIDYNEST_HOST_CLASS_SETTING, "openURL",
                                  "()V"},
                      Unreachable{"MissingMethod", nullptr, "openStore", "()V"},
                      Unreachable{"WrongSignature", nullptr, "openURL", "(Z)V"},
                      Unreachable{"InstanceMethodOnly", nullptr, "toString", "()Ljava/lang/String;"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- a host method that throws ----

TEST_F(JvmBridgeTest, AHostMethodThatThrowsIsLoggedOnceAndTheGameCarriesOn) {
    jvm->throwFrom("ShowFullScreenAd");
    BridgeClass::ShowFullScreenAd();
    // Empty means the link had already cleared the exception itself; left pending, it would spoil
    // the next JNI call on this thread.
    EXPECT_EQ(jvm->takePendingException(), "");
    EXPECT_EQ(jvm->count("ShowFullScreenAd"), 1);
    EXPECT_EQ(errorLines("ShowFullScreenAd", "told to throw"), 1);

    const auto frames = game->controller().frameCount();
    game->advance(0.5);
    // Half a second of play is 30 frames at 60 a second, so the exception cost the game no frame.
    EXPECT_EQ(game->controller().frameCount(), frames + 30);
    BridgeClass::openURL();
    EXPECT_EQ(jvm->count("openURL"), 1);

    jvm->throwFrom("");
    BridgeClass::ShowFullScreenAd();
    EXPECT_EQ(jvm->count("ShowFullScreenAd"), 2);
    // Still 1 while the count has risen to 2: the second call went through without throwing, and
    // the earlier error was not logged again.
    EXPECT_EQ(errorLines("ShowFullScreenAd"), 1);
}

TEST_F(JvmBridgeTest, ManyCallsOnOneThreadLeaveNoLocalReferencesBehind) {
    // The game's thread never returns to Java, so anything not released here would pile up;
    // -Xcheck:jni reports a frame that holds more local references than it planned for.
    jvm->throwFrom("openRateUs");
    // Each round takes the three ways a call can end: a normal return, a host method that throws,
    // and a method that is not found. JNI promises a native frame room for 16 local references, so
    // even one leaked per round would pass that long before round 40.
    for (int i = 0; i < 40; ++i) {
        BridgeClass::openURL();
        BridgeClass::openRateUs();
        BridgeClass::hostLink().callStaticVoid("openStore", "()V");
    }
    EXPECT_EQ(jvm->count("openURL"), 40);
    EXPECT_EQ(jvm->count("openRateUs"), 40);
    EXPECT_EQ(jvm->takePendingException(), "");
}

// ---- calls from other threads ----

struct CallingThread {
    const char* label;
    // When true the thread attaches and detaches itself, and the bridge must leave that attachment
    // alone.
    bool attachedBefore;
};
std::ostream& operator<<(std::ostream& os, const CallingThread& t) { return os << t.label; }

class CallingThreadTest : public JvmBridgeTest, public ::testing::WithParamInterface<CallingThread> {};

TEST_P(CallingThreadTest, ReachesTheHostAndLeavesTheThreadAttachedAsItWas) {
    const bool attachedBefore = GetParam().attachedBefore;
    JavaVM* vm = jvm->vm();
    // -1 is neither JNI_OK (0) nor JNI_EDETACHED (-2), so a value the thread failed to write
    // cannot pass the check on before.
    jint before = -1, after = -1;
    std::thread caller([&] {
        void* env = nullptr;
        if (attachedBefore) vm->AttachCurrentThread(&env, nullptr);
        // GetEnv reports whether the thread is attached without attaching it, so measuring does
        // not disturb what is measured.
        before = vm->GetEnv(&env, JNI_VERSION_1_6);
        BridgeClass::openRateUs();
        after = vm->GetEnv(&env, JNI_VERSION_1_6);
        // A native thread that attached itself has to detach before it exits.
        if (attachedBefore) vm->DetachCurrentThread();
    });
    // Joining comes before the reads because before and after are plain variables written by the
    // other thread.
    caller.join();
    EXPECT_EQ(before, attachedBefore ? JNI_OK : JNI_EDETACHED);
    EXPECT_EQ(jvm->count("openRateUs"), 1);
    // Covers both rows: an attachment the bridge made for its call has been undone, and one the
    // caller made is still there for its later JNI use.
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Bridge, CallingThreadTest,
                         ::testing::Values(CallingThread{"NotAttached", false},
                                           CallingThread{"AlreadyAttached", true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace jvmtest
