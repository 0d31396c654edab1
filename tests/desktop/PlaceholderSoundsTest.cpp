// The placeholder sounds: every sound the game's code names is in the list, and every listed
// sound was made as a real MP3 that SDL_mixer decodes, about as long as listed, unlike the rest.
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
#include "tests/desktop/DesktopFixture.h"

namespace {

// One row of the sound list, cut at its '|' marks: the first field is the name to resolve as an
// asset, the second its length.
struct Listed {
    std::string name;
    double seconds = 0;
};

// Gives the rows in file order, so "tap.mp3|0.25|x" becomes {tap.mp3, 0.25} and later fields are
// ignored. A list that cannot be opened gives an empty vector, not an error.
std::vector<Listed> listedSounds() {
    std::vector<Listed> out;
    std::ifstream in(TIDYNEST_SOUND_LIST);
    for (std::string line; std::getline(in, line);) {
        // A blank line would otherwise reach std::stod with no number in it, and that throws.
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

// An unreadable file comes back as an empty string. Binary mode keeps the bytes exact, which the
// comparison of whole MP3s below relies on.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PlaceholderSounds, ListEverySoundTheGameNames) {
    const std::filesystem::path source = TIDYNEST_SOURCE_ROOT;
    std::set<std::string> listed;
    for (const auto& l : listedSounds()) listed.insert(l.name);

    // Group 1 is a whole quoted literal. A name put together at run time, such as "Sparkle" + n +
    // ".mp3", is not matched, since at least one character must stand between the opening quote
    // and the dot.
    const std::regex literal("\"([^\"\\\\]+\\.mp3)\"");
    std::set<std::string> named;
    for (const char* folder : {"app", "screens", "rooms"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string text = fileBytes(entry.path().string());
            // The iterator points into text and literal, so both must be named objects that
            // outlive the loop.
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
    // 44100 Hz stereo at 16 bits makes 44100 * 2 * 2 = 176400 bytes a second, so a chunk of 88200
    // bytes lasts 0.5 s.
    const double bytesPerSecond = rate * channels * (SDL_AUDIO_BITSIZE(format) / 8);

    std::set<std::string> contents;
    const auto sounds = listedSounds();
    ASSERT_FALSE(sounds.empty());
    for (const auto& l : sounds) {
        const std::string path = engine::assets::resolve(l.name);
        ASSERT_FALSE(path.empty()) << l.name << " was not generated";
        const std::string bytes = fileBytes(path);
        ASSERT_GE(bytes.size(), 4u);
        // An MP3 frame opens with eleven set bits: 0xff, then a byte whose top three bits are set,
        // as in 0xfb. The cast matters where char is signed, since 0xff would then compare as -1.
        const bool frameSync = static_cast<unsigned char>(bytes[0]) == 0xff && (bytes[1] & 0xe0) == 0xe0;
        EXPECT_TRUE(frameSync || bytes.rfind("ID3", 0) == 0) << l.name << " does not start like an MP3";
        contents.insert(bytes);

        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << l.name << ": " << Mix_GetError();
        // The encoder adds a little silence at each end.
        EXPECT_NEAR(chunk->alen / bytesPerSecond, l.seconds, 0.1) << l.name;
        Mix_FreeChunk(chunk);
    }
    // A set keeps one copy of identical contents, so two equal files, or a row listed twice, make
    // it smaller than the list.
    EXPECT_EQ(contents.size(), sounds.size()) << "two sounds came out the same";
}

// The mixer's format (MIX_DEFAULT_FORMAT is 16-bit) with the loudest sample a sound may reach:
// -6 dBFS.
constexpr int kFullScale = 32767;
// 32767 * 0.50119 = 16422.4, rounded down. Two such peaks add up to 32844, still above full scale,
// so sounds played together need a test of their own.
constexpr int kHeadroomPeak = 16422;  // 32767 * 10^(-6/20)

// A view, not a copy: it is valid as long as the chunk's buffer. alen counts bytes, so 8 bytes
// give 4 samples. The caller must know that the format is 16-bit.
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
        // Zero is silence in signed 16-bit; the longer sound sets the length, and its tail plays
        // on alone.
        std::vector<Uint8> out(std::max(play->alen, other->alen), 0);
        for (const Mix_Chunk* c : {play, other})
            SDL_MixAudioFormat(out.data(), c->abuf, format, c->alen, SDL_MIX_MAXVOLUME);
        // Borrows the vector's memory so that samplesOf can read it; Mix_FreeChunk must not be
        // given this chunk.
        Mix_Chunk mixed{};
        mixed.abuf = out.data();
        mixed.alen = static_cast<Uint32>(out.size());
        const auto samples = samplesOf(&mixed);
        // The clamping mix turns 20000 + 15000 = 35000 into 32767, so a clipped sum shows up as a
        // sample at the limit.
        const auto atFullScale = std::count_if(samples.begin(), samples.end(),
                                               [](Sint16 v) { return std::abs(int{v}) >= kFullScale; });
        EXPECT_EQ(atFullScale, 0) << "sparkle.mp3 with " << burst;
        Mix_FreeChunk(other);
    }
    Mix_FreeChunk(play);
}

}  // namespace
