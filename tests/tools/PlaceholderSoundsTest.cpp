// The placeholder sounds: every sound the game's code names is in the list, and every listed
// sound was made as a real MP3 that SDL_mixer decodes, about as long as listed, unlike the rest;
// the music lasts over a minute, comes round from silence to silence and plays under the effects.
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <vector>

#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "harness/Files.h"
#include "tests/support/OffscreenFixture.h"

namespace {

struct Listed {
    std::string name;
    double seconds = 0;
};

std::vector<Listed> listedSounds() {
    std::vector<Listed> out;
    std::ifstream in(TIDYNEST_SOUND_LIST);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        Listed l;
        std::string seconds;
        std::getline(fields, l.name, '|');
        std::getline(fields, seconds, '|');
        l.seconds = std::stod(seconds);
        out.push_back(l);
    }
    return out;
}

TEST(PlaceholderSounds, ListEverySoundTheGameNames) {
    const std::filesystem::path source = TIDYNEST_SOURCE_ROOT;
    std::set<std::string> listed;
    for (const auto& l : listedSounds()) listed.insert(l.name);

    const std::regex literal("\"([^\"\\\\]+\\.mp3)\"");
    std::set<std::string> named;
    for (const char* folder : {"app", "screens", "rooms"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string text = harness::readFile(entry.path().string());
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                named.insert((*m)[1]);
        }
    }
    ASSERT_FALSE(named.empty()) << "the game names its sounds in app/, screens/ and rooms/";
    for (const auto& name : named) EXPECT_TRUE(listed.count(name)) << name << " is not in assets/sounds.txt";
}

TEST(PlaceholderSounds, AreRealDistinctMp3sOfTheirListedLength) {
    auto player = engine::sdl::SdlMixerAudioPlayer::create();  // opens the mixer on the dummy driver
    ASSERT_NE(dynamic_cast<engine::sdl::SdlMixerAudioPlayer*>(player.get()), nullptr);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    const double bytesPerSecond = rate * channels * (SDL_AUDIO_BITSIZE(format) / 8);

    std::set<std::string> contents;
    const auto sounds = listedSounds();
    ASSERT_FALSE(sounds.empty());
    for (const auto& l : sounds) {
        const std::string path = engine::assets::resolve(l.name);
        ASSERT_FALSE(path.empty()) << l.name << " was not generated";
        const std::string bytes = harness::readFile(path);
        ASSERT_GE(bytes.size(), 4u);
        const bool frameSync = static_cast<unsigned char>(bytes[0]) == 0xff && (bytes[1] & 0xe0) == 0xe0;
        EXPECT_TRUE(frameSync || bytes.rfind("ID3", 0) == 0) << l.name << " does not start like an MP3";
        contents.insert(bytes);

        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << l.name << ": " << Mix_GetError();
        // The encoder adds a little silence at each end.
        EXPECT_NEAR(chunk->alen / bytesPerSecond, l.seconds, 0.1) << l.name;
        Mix_FreeChunk(chunk);
    }
    EXPECT_EQ(contents.size(), sounds.size()) << "two sounds came out the same";
}

// The mixer's format (MIX_DEFAULT_FORMAT is 16-bit) with the loudest sample a sound may reach:
// -6 dBFS.
constexpr int kFullScale = 32767;
constexpr int kHeadroomPeak = 16422;  // 32767 * 10^(-6/20)

std::span<const Sint16> samplesOf(const Mix_Chunk* chunk) {
    return {reinterpret_cast<const Sint16*>(chunk->abuf), chunk->alen / sizeof(Sint16)};
}

TEST(PlaceholderSounds, EachPeaksAtMostSixDecibelsBelowFullScale) {
    auto player = engine::sdl::SdlMixerAudioPlayer::create();
    ASSERT_NE(dynamic_cast<engine::sdl::SdlMixerAudioPlayer*>(player.get()), nullptr);
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(nullptr, &format, nullptr), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const auto& l : listedSounds()) {
        Mix_Chunk* chunk = Mix_LoadWAV(engine::assets::resolve(l.name).c_str());
        ASSERT_NE(chunk, nullptr) << l.name << ": " << Mix_GetError();
        int peak = 0;
        for (Sint16 v : samplesOf(chunk)) peak = std::max(peak, std::abs(int{v}));
        EXPECT_LE(peak, kHeadroomPeak) << l.name;
        Mix_FreeChunk(chunk);
    }
}

// The play button starts "sparkle.mp3" and, with its burst, one of the tool bursts' sparkles, at
// the same moment: mixed the way SDL_mixer mixes its channels (each added in at full volume with
// SDL's clamping mix), no sample of any such pair reaches full scale.
TEST(PlaceholderSounds, ThePlayButtonsTwoSparklesTogetherDoNotClip) {
    auto player = engine::sdl::SdlMixerAudioPlayer::create();
    ASSERT_NE(dynamic_cast<engine::sdl::SdlMixerAudioPlayer*>(player.get()), nullptr);
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(nullptr, &format, nullptr), 0);
    auto load = [](const char* name) { return Mix_LoadWAV(engine::assets::resolve(name).c_str()); };
    Mix_Chunk* play = load("sparkle.mp3");
    ASSERT_NE(play, nullptr) << Mix_GetError();
    for (const char* burst : {"sparkle.mp3", "Sparkle68.mp3", "Sparkle72.mp3", "Sparkle77.mp3"}) {
        Mix_Chunk* other = load(burst);
        ASSERT_NE(other, nullptr) << burst << ": " << Mix_GetError();
        std::vector<Uint8> out(std::max(play->alen, other->alen), 0);
        for (const Mix_Chunk* c : {play, other})
            SDL_MixAudioFormat(out.data(), c->abuf, format, c->alen, SDL_MIX_MAXVOLUME);
        Mix_Chunk mixed{};
        mixed.abuf = out.data();
        mixed.alen = static_cast<Uint32>(out.size());
        const auto samples = samplesOf(&mixed);
        const auto atFullScale = std::count_if(samples.begin(), samples.end(),
                                               [](Sint16 v) { return std::abs(int{v}) >= kFullScale; });
        EXPECT_EQ(atFullScale, 0) << "sparkle.mp3 with " << burst;
        Mix_FreeChunk(other);
    }
    Mix_FreeChunk(play);
}

// ---- the music ----------------------------------------------------------------------------

// A sound as the mixer holds it, one channel's samples (the placeholders are mono, so every
// channel of the mixer's carries the same).
struct Decoded {
    std::vector<int> samples;
    int rate = 0;
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

Decoded decode(const std::string& name) {
    Decoded d;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&d.rate, &format, &channels) == 0 || format != AUDIO_S16SYS) return d;
    Mix_Chunk* chunk = Mix_LoadWAV(engine::assets::resolve(name).c_str());
    if (!chunk) return d;
    const auto all = samplesOf(chunk);
    for (std::size_t i = 0; i + static_cast<std::size_t>(channels) <= all.size();
         i += static_cast<std::size_t>(channels))
        d.samples.push_back(all[i]);
    Mix_FreeChunk(chunk);
    return d;
}

double rms(std::span<const int> part) {
    double sum = 0;
    for (int v : part) sum += double(v) * v;
    return part.empty() ? 0 : std::sqrt(sum / static_cast<double>(part.size()));
}

// The loudest tenth of a second: how loud a sound is while it sounds.
double loudestTenth(const Decoded& d) {
    const std::size_t window = static_cast<std::size_t>(d.rate / 10);
    const std::span<const int> all(d.samples);
    double most = 0;
    for (std::size_t at = 0; at + window <= all.size(); at += window / 2)
        most = std::max(most, rms(all.subspan(at, window)));
    return all.size() < window ? rms(all) : most;
}

class PlaceholderMusic : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = engine::sdl::SdlMixerAudioPlayer::create();
        ASSERT_NE(dynamic_cast<engine::sdl::SdlMixerAudioPlayer*>(player_.get()), nullptr);
        music = decode("bg.mp3");
        ASSERT_GT(music.rate, 0) << Mix_GetError();
        ASSERT_FALSE(music.samples.empty()) << Mix_GetError();
    }
    std::unique_ptr<engine::AudioPlayer> player_;
    Decoded music;
};

// 84 repeats of an 8 s tune in a play of eleven minutes wore on a parent's ears.
TEST_F(PlaceholderMusic, LastsOverAMinuteAndPeaksUnderSixDecibels) {
    EXPECT_GT(music.seconds(), 60.0);
    int peak = 0;
    for (int v : music.samples) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, kHeadroomPeak);
    EXPECT_GT(peak, kHeadroomPeak / 8) << "there is a tune to hear";
}

// The mixer plays the file again from its start when it ends: what sounds at the end must have
// died away and the start must rise from silence, so the join neither clicks nor cuts a note.
TEST_F(PlaceholderMusic, ComesRoundFromSilenceWithoutAJump) {
    constexpr int kSilence = 33;  // -60 dBFS
    const std::span<const int> all(music.samples);
    const std::size_t tenth = static_cast<std::size_t>(music.rate / 10);
    EXPECT_LE(rms(all.last(tenth)), kSilence) << "still sounding when it comes round";
    EXPECT_LE(std::abs(all.front()), kSilence);
    EXPECT_LE(std::abs(all.back()), kSilence);
    // Played round: the end, then the start. No step across the join, nor in the first note's
    // rise, is sharper than the steepest the tune itself takes.
    int steepest = 0;
    for (std::size_t i = tenth; i + 1 < all.size() - tenth; ++i)
        steepest = std::max(steepest, std::abs(all[i + 1] - all[i]));
    std::vector<int> round(all.end() - static_cast<std::ptrdiff_t>(tenth), all.end());
    round.insert(round.end(), all.begin(), all.begin() + static_cast<std::ptrdiff_t>(tenth));
    int steepestAtTheJoin = 0;
    for (std::size_t i = 0; i + 1 < round.size(); ++i)
        steepestAtTheJoin = std::max(steepestAtTheJoin, std::abs(round[i + 1] - round[i]));
    EXPECT_LE(steepestAtTheJoin, steepest);
}

// Heard together, the effects (taps, sparkles, the bin) stand out over the music.
TEST_F(PlaceholderMusic, PlaysUnderEveryEffect) {
    const double musicLoudness = loudestTenth(music);
    int effects = 0;
    for (const auto& l : listedSounds()) {
        if (l.name == "bg.mp3") continue;
        const Decoded effect = decode(l.name);
        ASSERT_FALSE(effect.samples.empty()) << l.name;
        EXPECT_LT(musicLoudness, loudestTenth(effect)) << l.name;
        ++effects;
    }
    EXPECT_GE(effects, 10);
}

}  // namespace
