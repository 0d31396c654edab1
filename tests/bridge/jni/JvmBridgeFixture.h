#pragma once
// A game booted headless, with the host link that JNI_OnLoad made (the harness gives it a
// recording one), and the Java host's records cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bridge/BridgeClass.h"
#include "bridge/jni/JniLibrary.h"
#include "engine/core/Log.h"
#include "harness/GameHarness.h"
#include "tests/bridge/jni/Jvm.h"

namespace jvmtest {

class JvmBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        jvm = &Jvm::get();
        jvm->reset();
        jvm->takeJvmWarnings();
        game = std::make_unique<harness::GameHarness>();
        ASSERT_NE(jni_bridge::hostLink(), nullptr);
        game->game().setHost(jni_bridge::hostLink());
        logStart = engine::logsink::entries().size();
    }
    void TearDown() override {
        jvm->reset();
        game.reset();
        // -Xcheck:jni reports JNI misuse (an exception left unchecked, a leaked local reference)
        // as a warning and carries on; here it fails the test.
        EXPECT_EQ(jvm->takeJvmWarnings(), "");
    }

    // Error lines (the platform log) since set-up that contain every fragment given.
    int errorLines(const std::string& a, const std::string& b = "") const {
        int n = 0;
        const auto& e = engine::logsink::entries();
        for (std::size_t i = logStart; i < e.size(); ++i)
            if (e[i].platform && e[i].text.find(a) != std::string::npos &&
                e[i].text.find(b) != std::string::npos)
                ++n;
        return n;
    }
    std::size_t logEntriesSinceSetUp() const { return engine::logsink::entries().size() - logStart; }

    Jvm* jvm = nullptr;
    std::unique_ptr<harness::GameHarness> game;
    std::size_t logStart = 0;
};

}  // namespace jvmtest
