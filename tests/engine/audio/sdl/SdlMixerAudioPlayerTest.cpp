// The SDL_mixer backend on SDL's dummy audio driver, which plays in real time into nothing, so
// Mix_Playing tells which channels sound. Looping effects keep their channels busy for as long
// as a test looks.
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using engine::sdl::SdlMixerAudioPlayer;

// A mono 16-bit WAV of a sine tone.
void writeTone(const std::string& path, double seconds, double hz) {
    // At this rate the fixture's half-second tones come to 11025 samples, so each file carries
    // 22050 bytes of sound.
    constexpr std::uint32_t kRate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(path, std::ios::binary);
    // The value goes out byte for byte as it lies in memory, which gives the low byte first that
    // WAV expects only on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, and each sample adds 2. For 11025 samples that is 22086.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second: one channel of two-byte samples at 22050 Hz gives 44100.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hz * i / kRate))));
}

class Mixer : public ::testing::Test {
protected:
    // The files and the search path must be in place before a test names a sound, and the folder
    // goes in front so that its own tones are found first. The cast gives null when create()
    // answers with another kind of player.
    Mixer() {
        engine::logsink::clear();
        engine::assets::prependSearchPath(dir.path().string());
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) writeTone(dir.file(name), 0.5, 440);
        player = SdlMixerAudioPlayer::create();
        mixer = dynamic_cast<SdlMixerAudioPlayer*>(player.get());
    }
    // The player goes first, while the sound files still exist: members are destroyed only after
    // this body, and the folder is the last of them because it is declared first.
    ~Mixer() override {
        player.reset();
        engine::assets::resetSearchPaths();
    }
    // The check sits here because a fatal assertion cannot stop a test from within a constructor;
    // failing in SetUp keeps the test body from using a null mixer.
    void SetUp() override { ASSERT_NE(mixer, nullptr) << "no mixer on the dummy audio driver"; }

    unsigned int loop(const std::string& file, float gain = 1.0f) {
        return mixer->playEffect(file, true, 1.0f, 0.0f, gain);
    }
    // The sign check matters: Mix_Playing(-1) counts the busy channels of the whole mixer, so an
    // id without a channel would seem to sound whenever another effect plays.
    bool sounding(unsigned int id) const {
        const int channel = mixer->channelOf(id);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    desktop_test::TempDir dir;
    std::unique_ptr<engine::AudioPlayer> player;
    // A second view of the object that player owns, needed for channelOf, which the tests call on
    // the concrete type.
    SdlMixerAudioPlayer* mixer = nullptr;
};

TEST_F(Mixer, StoppingOneEffectLeavesTheOthersPlaying) {
    const unsigned int a = loop("a.wav"), b = loop("b.wav"), c = loop("c.wav");
    // A set drops duplicates, so three entries prove that no two effects share a channel.
    const std::set<int> channels = {mixer->channelOf(a), mixer->channelOf(b), mixer->channelOf(c)};
    ASSERT_EQ(channels.size(), 3u);
    ASSERT_TRUE(sounding(a) && sounding(b) && sounding(c));

    // Read before the stop, since a stopped id no longer leads to its channel.
    const int bChannel = mixer->channelOf(b);
    mixer->stopEffect(b);
    EXPECT_EQ(Mix_Playing(bChannel), 0);
    EXPECT_TRUE(sounding(a));
    EXPECT_TRUE(sounding(c));
}

TEST_F(Mixer, AStaleIdWhoseChannelWasReusedStopsNothing) {
    const unsigned int old = loop("a.wav");
    const int channel = mixer->channelOf(old);
    mixer->stopEffect(old);
    const unsigned int fresh = loop("b.wav");
    ASSERT_EQ(mixer->channelOf(fresh), channel);  // the mixer hands out the lowest free channel
    EXPECT_EQ(mixer->channelOf(old), -1);

    mixer->stopEffect(old);
    EXPECT_TRUE(sounding(fresh));
}

TEST_F(Mixer, StopAllSilencesEveryEffect) {
    const unsigned int a = loop("a.wav"), b = loop("b.wav");
    mixer->stopAllEffects();
    EXPECT_FALSE(sounding(a));
    EXPECT_FALSE(sounding(b));
    // With -1 the mixer returns how many channels are playing, so this also catches a sound that
    // belongs to neither id.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Mixer, IdsAreNeverZeroAndNeverRepeatEvenForSoundsThatCannotPlay) {
    std::set<unsigned int> ids;
    for (const char* name : {"a.wav", "no-such-sound.mp3", "b.wav", "no-such-sound.mp3"})
        ids.insert(mixer->playEffect(name, false, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.count(0u), 0u);
    int lines = 0;
    for (const auto& e : engine::logsink::entries())
        lines += e.text.find("sound \"no-such-sound.mp3\": not found") != std::string::npos;
    // The missing name was asked for twice, yet it is reported once.
    EXPECT_EQ(lines, 1);
    mixer->stopEffect(*ids.begin());  // harmless on a finished or unknown id
    mixer->stopEffect(123456u);
}

TEST_F(Mixer, GainAndEffectsVolumeSetTheChannelVolume) {
    const unsigned int id = loop("a.wav", 0.5f);
    const int channel = mixer->channelOf(id);
    // A volume of -1 asks without changing anything. MIX_MAX_VOLUME is 128, so a gain of 0.5 gives
    // 64, and an effects volume of 0.5 on top of it gives 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    mixer->setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);  // a playing effect follows at once
    mixer->setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    EXPECT_FLOAT_EQ(mixer->effectsVolume(), 0.0f);
}

TEST_F(Mixer, MusicLoopsTheGeneratedMp3WithItsVolume) {
    mixer->playBackgroundMusic("bg.mp3", true);
    EXPECT_TRUE(mixer->isMusicPlaying()) << "bg.mp3 from the placeholder sounds should decode and play";
    mixer->setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_FLOAT_EQ(mixer->backgroundMusicVolume(), 0.5f);
}

TEST_F(Mixer, MissingMusicIsReportedAndPlaysNothing) {
    mixer->playBackgroundMusic("no-such-music.mp3", true);
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_TRUE(engine::logsink::contains("sound \"no-such-music.mp3\": not found"));
}

TEST(MixerWithoutDevice, FallsBackToSilenceWithOneLine) {
    engine::logsink::clear();
    // Copied into a string at once, because a later setenv may invalidate the pointer that the
    // environment lookup returned.
    const std::string was = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The driver name matters only during this call. The variable is put back before the first
    // assertion, which could otherwise leave the test early and pass the bad driver on to later
    // tests.
    auto player = SdlMixerAudioPlayer::create();
    ::setenv("SDL_AUDIODRIVER", was.c_str(), 1);
    ASSERT_NE(player, nullptr);
    EXPECT_NE(dynamic_cast<engine::SilentAudioPlayer*>(player.get()), nullptr);
    int lines = 0;
    for (const auto& e : engine::logsink::entries()) lines += e.text.find("silently") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_NE(player->playEffect("a.wav", false, 1, 0, 1), 0u);  // the game goes on
}

}  // namespace
