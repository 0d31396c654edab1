#pragma once
// Sound through SDL_mixer: the music stream loops with its own volume; effects play once (or
// loop) on mixer channels with pan and gain, each play id bound to its channel so that stopping
// one id stops that effect alone. Effects play at pitch 1.0 (the only pitch the game uses).
// Effects are decoded on first use and kept, with the same decoder on every host, a chunk at a
// time: one that decodes to more PCM than an effect's budget (whatever it says of its length),
// or that holds no sound, is refused. Music streams as it plays and is not decoded ahead. A missing, refused
// or undecodable sound is reported once and plays nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/sdl/EffectChannels.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class SdlMixerAudioPlayer : public AudioPlayer {
public:
    static constexpr int kChannels = 32;
    // A sound file larger than this is read no further: the game's longest music is a few MiB.
    static constexpr std::size_t kMaxSoundBytes = 64u * 1024u * 1024u;
    // PCM bytes one effect may decode to in the device's format: 23.8 s at 44.1 kHz, 16-bit
    // stereo. The game's longest effect lasts a few seconds; a hostile one (a WAV of a few
    // kilobytes at 1 Hz, resampled) would otherwise take hundreds of MiB for the whole session.
    static constexpr std::uint64_t kMaxEffectPcmBytes = 4u * 1024u * 1024u;

    // The mixer on the audio device SDL picks (SDL_AUDIODRIVER chooses the driver). Without a
    // usable device: one log line and a silent player, so the game goes on.
    static std::unique_ptr<AudioPlayer> create();
    ~SdlMixerAudioPlayer() override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void update() override;
    // SDL_mixer takes the audio device's lock for these, so any thread may call it.
    void setDevicePaused(bool paused) override;

    // The mixer channel an id plays on, or -1 once the channel has gone to a newer play.
    int channelOf(unsigned int id) const { return ids_.channelOf(id); }
    bool isMusicPlaying() const;

private:
    SdlMixerAudioPlayer();
    Mix_Chunk* chunk(const std::string& file);
    void applyVolume(int channel);
    // Once per name: a sound that cannot be played.
    void reportOnce(const std::string& file, const std::string& problem);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reported_;
    _Mix_Music* music_ = nullptr;
    std::vector<unsigned char> musicBytes_;  // what music_ streams from
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    std::vector<float> gain_;  // per channel
    EffectChannels ids_{kChannels};
    bool pitchReported_ = false;
    std::string musicFile_;
    bool musicLoops_ = false;
    bool musicBrokeTold_ = false;
    std::uint64_t musicStartedMs_ = 0;
};

}  // namespace engine::sdl
