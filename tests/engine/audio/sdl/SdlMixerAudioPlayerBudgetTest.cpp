// Effects are measured before they are decoded and kept: one that would take more PCM than an
// effect's budget (a WAV of a few kilobytes at 1 Hz, resampled for the device) is refused with
// one line and costs no memory; one that holds no sound says so, not that the channels are busy;
// music, which streams, is not held to the effects' budget.
#include <SDL2/SDL_mixer.h>

#include <random>

#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LyingSounds.h"
#include "tests/support/OffscreenFixture.h"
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

    // Plays `name` as playEffect() does, in a child: its lines, one a line, and its peak memory.
    ChildResult playInAChild(const std::string& name) {
        return inAChild([this, name] {
            std::string report;
            for (const auto& line : playEffect(name)) report += line + "\n";
            return report;
        });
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

// A WAV's header decides what SDL's loader allocates: one whose data chunk claims more than the
// file holds, or whose samples are compressed (a block may claim any number of them), is refused
// before it is loaded, with one line, in a child that stays near one playing a short tone.
struct DamagedWav {
    const char* label;
    std::size_t at;       // the byte patched
    std::uint32_t value;  // 32 bits, little-endian, from `at`
    unsigned width;       // bytes patched
    const char* line;
};
void PrintTo(const DamagedWav& w, std::ostream* os) { *os << w.label; }

class DamagedWavTest : public HostileSound, public ::testing::WithParamInterface<DamagedWav> {};

TEST_P(DamagedWavTest, IsRefusedBeforeItIsLoaded) {
    Bytes bytes = wav(44100, 4410);
    for (unsigned i = 0; i < GetParam().width; ++i)
        bytes[GetParam().at + i] = static_cast<unsigned char>(GetParam().value >> (8 * i));
    writeBytes(dir.file("tree tap.mp3"), bytes);
    writeBytes(dir.file("tone.wav"), wav(44100, 4410));
    const ChildResult base = playInAChild("tone.wav");
    ASSERT_TRUE(base.ok);
    EXPECT_EQ(base.report, "");
    const ChildResult damaged = playInAChild("tree tap.mp3");
    ASSERT_TRUE(damaged.ok);
    EXPECT_EQ(damaged.report,
              std::string("sound \"tree tap.mp3\": ") + GetParam().line + "; playing nothing\n");
#ifndef TIDYNEST_UNDER_ASAN
    EXPECT_LE(damaged.peakBytes - base.peakBytes, 4 * kMiB)
        << "peak " << damaged.peakBytes / kMiB << " MiB against " << base.peakBytes / kMiB << " MiB";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, DamagedWavTest,
    ::testing::Values(
        DamagedWav{"DataChunkClaimingFourGigabytes", 40, 0xFFFFFF00u, 4,
                   "cannot decode: its \"data\" chunk claims 4294967040 bytes, more than the file "
                   "holds"},
        DamagedWav{"RateOfSixMegahertz", 24, 6430528, 4,
                   "cannot decode: its rate, 6430528 Hz, is not a sound's (4000 to 384000 Hz)"},
        DamagedWav{"CompressedSamples", 20, 2, 2,
                   "cannot decode: a WAV of format 0x0002 (effects are MP3, or WAV of plain PCM or "
                   "float samples)"}),
    [](const auto& info) { return std::string(info.param.label); });

// Files that lie about their length are decoded until the budget is reached, not as far as they
// claim, and refused there with one line naming the file (an Ogg, whatever it claims, is refused
// unread): in a child whose peak memory stays within the file's bytes and the budget of one that
// plays a short honest effect.
struct LyingSound {
    const char* label;
    lying_sounds::Bytes (*make)();
    const char* line;  // the one line, as a regular expression
};
void PrintTo(const LyingSound& s, std::ostream* os) { *os << s.label; }

class LyingSoundTest : public HostileSound, public ::testing::WithParamInterface<LyingSound> {};

TEST_P(LyingSoundTest, IsRefusedWithOneLineInBoundedMemory) {
    std::size_t lyingSize = 0;
    {  // not held while the children run
        const lying_sounds::Bytes lyingBytes = GetParam().make();
        lyingSize = lyingBytes.size();
        writeBytes(dir.file("put in dust bin.mp3"), lyingBytes);
    }
    writeBytes(dir.file("honest.mp3"), lying_sounds::mp3ClaimingTwoFrames(20 * lying_sounds::kMp3FrameBytes));
    const ChildResult base = playInAChild("honest.mp3");
    ASSERT_TRUE(base.ok);
    EXPECT_EQ(base.report, "");
    const ChildResult lying = playInAChild("put in dust bin.mp3");
    ASSERT_TRUE(lying.ok);
    EXPECT_THAT(lying.report, ::testing::MatchesRegex(std::string("sound \"put in dust bin\\.mp3\": ") +
                                                      GetParam().line + "; playing nothing\n"));
#ifndef TIDYNEST_UNDER_ASAN
    // The file's own bytes (read whole, as every asset is) and the budget's PCM, not what it
    // would decode to (166 MB for the MP3).
    const long bound =
        static_cast<long>(lyingSize) + static_cast<long>(SdlMixerAudioPlayer::kMaxEffectPcmBytes) + 4 * kMiB;
    EXPECT_LE(lying.peakBytes - base.peakBytes, bound)
        << "peak " << lying.peakBytes / kMiB << " MiB against " << base.peakBytes / kMiB << " MiB";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, LyingSoundTest,
    ::testing::Values(
        LyingSound{"Mp3WhoseXingFrameClaimsTwoFrames",
                   [] { return lying_sounds::mp3ClaimingTwoFrames(15u << 20); },
                   "decodes to more than the 4 MiB an effect may take \\(stopped after 23\\.8 s of "
                   "it\\)"},
        LyingSound{"OggWhoseLastPageClaimsOneSecond", &lying_sounds::oggClaimingOneSecond,
                   "is Ogg, which effects are not decoded from \\(MP3 or WAV only\\)"}),
    [](const auto& info) { return std::string(info.param.label); });

// `frames` of silence (26 ms each), 4 KiB of garbage the decoder gives up on, and 40 frames more.
lying_sounds::Bytes damagedMusic(std::size_t frames) {
    lying_sounds::Bytes music = lying_sounds::mp3ClaimingTwoFrames(frames * lying_sounds::kMp3FrameBytes);
    std::mt19937 random(5);
    for (int i = 0; i < 4096; ++i) music.push_back(static_cast<unsigned char>(random()));
    const lying_sounds::Bytes tail = lying_sounds::mp3ClaimingTwoFrames(40 * lying_sounds::kMp3FrameBytes);
    music.insert(music.end(), tail.begin(), tail.end());
    return music;
}

// Looping music whose stream is damaged in the middle is told once and goes on from its
// beginning each time it breaks off (the child hears its first part again and again).
TEST_F(HostileSound, DamagedMusicIsToldOnceAndStartsAgain) {
    // Breaks off after two seconds of sound, well past the second within which music that breaks
    // off is given up, however fast a loaded machine's dummy driver takes it.
    writeBytes(dir.file("damaged.mp3"), damagedMusic(80));
    auto player = SdlMixerAudioPlayer::create();
    auto* mixer = dynamic_cast<SdlMixerAudioPlayer*>(player.get());
    ASSERT_NE(mixer, nullptr);
    engine::logsink::clear();
    mixer->playBackgroundMusic("damaged.mp3", true);
    // Frames for five seconds of play: the stream breaks off after about two.
    bool brokeOff = false;
    for (int frame = 0; frame < 300; ++frame) {
        SDL_Delay(16);
        brokeOff = brokeOff || !mixer->isMusicPlaying();
        mixer->update();
        EXPECT_TRUE(mixer->isMusicPlaying()) << "at frame " << frame;
    }
    EXPECT_TRUE(brokeOff) << "the decoder took the damage in its stride: the test shows nothing";
    const auto lines = problemLines();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0],
              "music \"damaged.mp3\" broke off (its stream is damaged); it starts again from the beginning "
              "each time");
}

// Music that breaks off within a second of its start would be started again every frame: it is
// given up with one line, and the game plays on without music.
TEST_F(HostileSound, MusicThatBreaksOffAtOnceIsGivenUp) {
    writeBytes(dir.file("damaged.mp3"), damagedMusic(8));  // breaks off after a fifth of a second
    auto player = SdlMixerAudioPlayer::create();
    auto* mixer = dynamic_cast<SdlMixerAudioPlayer*>(player.get());
    ASSERT_NE(mixer, nullptr);
    engine::logsink::clear();
    mixer->playBackgroundMusic("damaged.mp3", true);
    for (int frame = 0; frame < 90; ++frame) {
        SDL_Delay(16);
        mixer->update();
    }
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_THAT(problemLines(),
                ::testing::ElementsAre("music \"damaged.mp3\" breaks off again within a second of "
                                       "starting; the game plays on without music"));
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
