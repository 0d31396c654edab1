// The audio focus callback, called by Java code as the activity's focus listener calls it: the
// game's music and effects go quiet at the next frame after a loss and come back at the next
// frame after the focus returns, never on the calling thread.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/bridge/jni/JvmBridgeFixture.h"

namespace jvmtest {
namespace {

struct FocusThread {
    const char* label;
    bool onWorker;
};
std::ostream& operator<<(std::ostream& os, const FocusThread& t) { return os << t.label; }

class AudioFocusTest : public JvmBridgeTest, public ::testing::WithParamInterface<FocusThread> {
protected:
    void SetUp() override {
        JvmBridgeTest::SetUp();
        game->advance(0.5);  // the main screen, its music at 0.8
    }
    float music() { return game->audio().backgroundMusicVolume(); }
    float effects() { return game->audio().effectsVolume(); }
};

TEST_P(AudioFocusTest, ALossSilencesTheGameAtItsNextFrameAndTheReturnBringsTheSoundBack) {
    ASSERT_FLOAT_EQ(music(), 0.8f);
    ASSERT_FLOAT_EQ(effects(), 1.0f);

    jvm->reportAudioFocus(false, GetParam().onWorker);
    EXPECT_FLOAT_EQ(music(), 0.8f) << "nothing happens on the calling thread";
    game->frame();
    EXPECT_FLOAT_EQ(music(), 0.0f);
    EXPECT_FLOAT_EQ(effects(), 0.0f);
    EXPECT_EQ(game->audio().music(), "bg.mp3") << "paused by volume, not stopped";

    jvm->reportAudioFocus(true, GetParam().onWorker);
    EXPECT_FLOAT_EQ(music(), 0.0f);
    game->frame();
    EXPECT_FLOAT_EQ(music(), 0.8f) << "what the main screen asked for";
    EXPECT_FLOAT_EQ(effects(), 1.0f);
    EXPECT_EQ(errorLines("callAudioFocusChanged"), 0);
}

INSTANTIATE_TEST_SUITE_P(Bridge, AudioFocusTest,
                         ::testing::Values(FocusThread{"FromMain", false}, FocusThread{"FromWorker", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(JvmBridgeTest, AudioFocusReportsRunInArrivalOrderWithTheOtherCallbacks) {
    game->advance(0.5);
    jvm->reportAudioFocus(false, true);
    jvm->report(true, true);
    jvm->reportAudioFocus(true, false);
    jvm->reportAudioFocus(false, true);
    game->frame();
    // The last report wins: lost.
    EXPECT_FLOAT_EQ(game->audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(game->logLinesMatching("Ratio : ").size(), 1u);
    EXPECT_EQ(errorLines("audio focus"), 3) << "each report ran, in order";
    jvm->reportAudioFocus(true, true);
    game->frame();
    EXPECT_FLOAT_EQ(game->audio().backgroundMusicVolume(), 0.8f);
}

TEST(JvmAudioFocusWithoutAGame, IsLoggedOnceAndDropped) {
    Jvm& jvm = Jvm::get();
    jvm.takeJvmWarnings();
    ASSERT_EQ(engine::ScreenController::current(), nullptr);
    const std::size_t start = engine::logsink::entries().size();
    jvm.reportAudioFocus(false, true);
    const auto& entries = engine::logsink::entries();
    ASSERT_EQ(entries.size() - start, 1u);
    EXPECT_NE(entries[start].text.find("callAudioFocusChanged(0)"), std::string::npos) << entries[start].text;
    EXPECT_NE(entries[start].text.find("dropped"), std::string::npos) << entries[start].text;

    // A game that starts later has its sound.
    harness::GameHarness game;
    game.advance(0.5);
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.8f);
    EXPECT_EQ(jvm.takeJvmWarnings(), "");
}

}  // namespace
}  // namespace jvmtest
