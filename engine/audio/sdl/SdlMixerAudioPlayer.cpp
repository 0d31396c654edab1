#include "engine/audio/sdl/SdlMixerAudioPlayer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/audio/decode/EffectDecoder.h"
#include "engine/core/AssetSource.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
bool g_open = false;  // SDL_mixer is one per process
// Music that breaks off again this soon after a start would be started again every frame.
constexpr std::uint64_t kShortestPlayMs = 1000;

int mixVolume(float unit) {
    return static_cast<int>(std::lround(std::clamp(unit, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// pan -1 (left) .. 1 (right); the far side fades out, the near side stays full.
void setPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255 * (pan > 0 ? 1 - pan : 1)));
    const auto right = static_cast<Uint8>(std::lround(255 * (pan < 0 ? 1 + pan : 1)));
    Mix_SetPanning(channel, left, right);
}

// ALSA prints its own lines to stderr when SDL probes or opens a device that is not there (eight
// of them on a machine without a sound card), ahead of the one line the game writes. SDL reports
// the failure to us anyway, so ALSA's handler is silenced while the mixer owns the device, when
// the library is present; it is put back once SDL's audio threads are gone.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    void begin() {
#ifndef __ANDROID__  // no ALSA library there
        if (library_) return;
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (library_) setHandler(&quietAlsaError);
#endif
    }
    void end() {
        if (!library_) return;
        setHandler(nullptr);  // ALSA's default: print to stderr
        dlclose(library_);
        library_ = nullptr;
    }

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void setHandler(Handler h) {
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(library_, "snd_lib_error_set_handler")))
            set(h);
    }
    void* library_ = nullptr;
};
QuietAlsa g_quietAlsa;

// The format the mixer opened, which every effect is converted to.
audio::PcmFormat deviceFormat() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return {};
    return {rate, format, channels};
}

}  // namespace

std::unique_ptr<AudioPlayer> SdlMixerAudioPlayer::create() {
    if (g_open) {
        logError("sound: the mixer is already in use; this player stays silent");
        return std::make_unique<SilentAudioPlayer>();
    }
    g_quietAlsa.begin();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("sound: no audio device (%s); the game plays silently", SDL_GetError());
        g_quietAlsa.end();
        return std::make_unique<SilentAudioPlayer>();
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        logError("sound: this SDL_mixer cannot decode MP3 (%s); sounds may stay silent", Mix_GetError());
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        logError("sound: cannot open the audio device (%s); the game plays silently", SDL_GetError());
        Mix_Quit();
        // SDL's ALSA device watcher makes one last scan of the devices as it stops.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_quietAlsa.end();
        return std::make_unique<SilentAudioPlayer>();
    }
    Mix_AllocateChannels(kChannels);
    g_open = true;
    return std::unique_ptr<AudioPlayer>(new SdlMixerAudioPlayer());
}

SdlMixerAudioPlayer::SdlMixerAudioPlayer() : gain_(kChannels, 1.0f) {}

SdlMixerAudioPlayer::~SdlMixerAudioPlayer() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_quietAlsa.end();
    g_open = false;
}

void SdlMixerAudioPlayer::reportOnce(const std::string& file, const std::string& problem) {
    if (reported_.insert(file).second)
        logError("sound \"%s\": %s; playing nothing", file.c_str(), problem.c_str());
}

void SdlMixerAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_HaltMusic();
    musicFile_ = file;
    musicLoops_ = loop;
    musicBrokeTold_ = false;
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    // The music streams from its bytes as it plays, so they stay until the next music.
    musicBytes_.clear();
    std::string location;
    if (!assets::readAsset(file, musicBytes_, kMaxSoundBytes, &location))
        return reportOnce(file, location.empty() ? "not found" : "cannot be read");
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) return reportOnce(file, std::string("cannot decode: ") + Mix_GetError());
    Mix_VolumeMusic(mixVolume(musicVolume_));
    musicStartedMs_ = SDL_GetTicks64();
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        reportOnce(file, std::string("cannot play: ") + Mix_GetError());
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void SdlMixerAudioPlayer::update() {
    // Looping music only stops by itself when its decoder gives up on the stream; the game never
    // halts it but to play other music. (Asked here rather than told by SDL_mixer's finished hook,
    // which its audio thread calls only after the music has stopped: a turn between the two would
    // see silence with nothing to do.)
    if (!music_ || !musicLoops_ || Mix_PlayingMusic()) return;
    const std::uint64_t now = SDL_GetTicks64();
    if (now - musicStartedMs_ < kShortestPlayMs) {
        logError("music \"%s\" breaks off again within a second of starting; the game plays on without music",
                 musicFile_.c_str());
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return;
    }
    if (!std::exchange(musicBrokeTold_, true))
        logError(
            "music \"%s\" broke off (its stream is damaged); it starts again from the beginning each time",
            musicFile_.c_str());
    musicStartedMs_ = now;
    if (Mix_PlayMusic(music_, -1) != 0) reportOnce(musicFile_, std::string("cannot play: ") + Mix_GetError());
}

void SdlMixerAudioPlayer::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

bool SdlMixerAudioPlayer::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }

Mix_Chunk* SdlMixerAudioPlayer::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    if (reported_.count(file)) return nullptr;
    std::vector<unsigned char> bytes;
    std::string location;
    if (!assets::readAsset(file, bytes, kMaxSoundBytes, &location)) {
        reportOnce(file, location.empty() ? "not found" : "cannot be read");
        return nullptr;
    }
    // An effect is decoded whole and kept, a chunk at a time up to its budget.
    audio::DecodedEffect decoded =
        audio::decodeEffect(bytes.data(), bytes.size(), deviceFormat(), kMaxEffectPcmBytes);
    std::vector<unsigned char>().swap(bytes);  // the file's bytes go before the chunk is made
    if (decoded.outcome != audio::DecodedEffect::Outcome::Decoded) {
        reportOnce(file, decoded.problem);
        return nullptr;
    }
    Mix_Chunk* c = Mix_QuickLoad_RAW(decoded.pcm.get(), static_cast<Uint32>(decoded.bytes));
    if (!c) {
        reportOnce(file, std::string("cannot play: ") + Mix_GetError());
        return nullptr;
    }
    c->allocated = 1;  // the chunk owns the PCM from here: Mix_FreeChunk frees it
    decoded.pcm.release();
    chunks_[file] = c;
    return c;
}

void SdlMixerAudioPlayer::applyVolume(int channel) {
    Mix_Volume(channel, mixVolume(gain_[static_cast<std::size_t>(channel)] * effectsVolume_));
}

unsigned int SdlMixerAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                             float gain) {
    if (pitch != 1.0f && !pitchReported_) {
        pitchReported_ = true;
        platformLog(LogPriority::Warn, "engine", "sound: pitch %.2f is not supported; effects play at 1.0",
                    static_cast<double>(pitch));
    }
    Mix_Chunk* c = chunk(file);
    if (!c) return ids_.newId();
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        if (Mix_Playing(-1) >= kChannels)
            platformLog(LogPriority::Warn, "engine", "sound \"%s\": every channel is busy; skipped",
                        file.c_str());
        else
            platformLog(LogPriority::Warn, "engine", "sound \"%s\": cannot play (%s); skipped", file.c_str(),
                        Mix_GetError());
        return ids_.newId();
    }
    gain_[static_cast<std::size_t>(channel)] = std::clamp(gain, 0.0f, 1.0f);
    applyVolume(channel);
    setPan(channel, pan);
    return ids_.assign(channel);
}

void SdlMixerAudioPlayer::stopEffect(unsigned int id) {
    const int channel = ids_.channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioPlayer::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlMixerAudioPlayer::setDevicePaused(bool paused) {
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

void SdlMixerAudioPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (int c = 0; c < kChannels; ++c) applyVolume(c);
}

}  // namespace engine::sdl
