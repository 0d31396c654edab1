// Effects are measured before they are decoded and kept: one that would take more PCM than an
// effect's budget (a WAV of a few kilobytes at 1 Hz, resampled for the device) is refused with
// one line and costs no memory; one that holds no sound says so, not that the channels are busy;
// music, which streams, is not held to the effects' budget.
#include <SDL2/SDL_mixer.h>

#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "tests/desktop/ChildProcess.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ProcessMemory.h"

namespace {

using namespace desktop_test;
using namespace hostile;
using engine::sdl::SdlMixerAudioPlayer;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr long kMiB = 1024 * 1024;

// The error and warning lines logged since the last clear.
std::vector<std::string> problemLines() {
    std::vector<std::string> lines;
    for (const auto& e : engine::logsink::entries())
        if (e.priority >= engine::LogPriority::Warn) lines.push_back(e.text);
    return lines;
}

class HostileSound : public ::testing::Test {
protected:
    HostileSound() {
        engine::logsink::clear();
        engine::assets::prependSearchPath(dir.path().string());
    }
    ~HostileSound() override { engine::assets::resetSearchPaths(); }

    // Plays `name` once as an effect on a mixer of its own; the lines it logged.
    std::vector<std::string> playEffect(const std::string& name) {
        auto player = SdlMixerAudioPlayer::create();
        EXPECT_NE(dynamic_cast<SdlMixerAudioPlayer*>(player.get()), nullptr)
            << "no mixer on the dummy driver";
        engine::logsink::clear();
        player->playEffect(name, false, 1.0f, 0.0f, 1.0f);
        player->playEffect(name, false, 1.0f, 0.0f, 1.0f);  // a second play: still one line
        return problemLines();
    }

    TempDir dir;
};

TEST_F(HostileSound, AnEmptyEffectIsReportedAsEmptyOnce) {
    writeBytes(dir.file("empty.wav"), wav(44100, 0));
    const auto lines = playEffect("empty.wav");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[0], HasSubstr("sound \"empty.wav\": holds no sound"));
    EXPECT_THAT(lines[0], Not(HasSubstr("busy")));
}

// An effect of 44.1 kHz mono takes four bytes a sample once made stereo 16-bit for the device:
// one exactly at the budget is played, one a second longer is refused.
TEST_F(HostileSound, AnEffectIsDecodedUpToItsBudgetAndRefusedPastIt) {
    constexpr std::uint32_t kAtBudget = SdlMixerAudioPlayer::kMaxEffectPcmBytes / 4;
    writeBytes(dir.file("long.wav"), wav(44100, kAtBudget));
    writeBytes(dir.file("longer.wav"), wav(44100, kAtBudget + 44100));
    EXPECT_THAT(playEffect("long.wav"), ::testing::IsEmpty());
    const auto lines = playEffect("longer.wav");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[0],
                HasSubstr("sound \"longer.wav\": lasts 24.8 s, 4.2 MiB decoded, more than the 4 MiB an "
                          "effect may take; playing nothing"));
}

// A few kilobytes at 1 Hz under an effect's name: hundreds of MiB once resampled, if it were
// decoded. It is refused in a child whose peak memory stays near one that plays a short tone.
TEST_F(HostileSound, ATinyWavAtOneHertzIsRefusedAndCostsNothing) {
    writeBytes(dir.file("sparkle.mp3"), wav(1, 6500));
    writeBytes(dir.file("tone.wav"), wav(44100, 22050));
    auto playInAChild = [this](const std::string& name) {
        return inAChild([this, name] {
            std::string report;
            for (const auto& line : playEffect(name)) report += line + "\n";
            return report;
        });
    };
    const ChildResult base = playInAChild("tone.wav");
    ASSERT_TRUE(base.ok);
    EXPECT_EQ(base.report, "");
    const ChildResult hostile = playInAChild("sparkle.mp3");
    ASSERT_TRUE(hostile.ok);
    EXPECT_THAT(hostile.report, HasSubstr("sound \"sparkle.mp3\": lasts 6500.0 s"));
#ifndef TIDYNEST_UNDER_ASAN
    EXPECT_LE(hostile.peakBytes - base.peakBytes, 4 * kMiB)
        << "peak " << hostile.peakBytes / kMiB << " MiB against " << base.peakBytes / kMiB << " MiB";
#endif
}

// Music streams as it plays: a minute of it, far past an effect's budget, plays.
TEST_F(HostileSound, MusicLongerThanAnEffectsBudgetStillPlays) {
    writeBytes(dir.file("long music.wav"), wav(44100, 60 * 44100));
    auto player = SdlMixerAudioPlayer::create();
    auto* mixer = dynamic_cast<SdlMixerAudioPlayer*>(player.get());
    ASSERT_NE(mixer, nullptr);
    engine::logsink::clear();
    mixer->playBackgroundMusic("long music.wav", true);
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_THAT(problemLines(), ::testing::IsEmpty());
}

}  // namespace
