#pragma once
// Records every call, for tests. An effect counts as sounding from its play until it is stopped
// (by id or all at once); tests read what was played, stopped and what is still sounding.
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"

namespace engine {

class RecordingAudioPlayer : public AudioPlayer {
public:
    struct Call {
        std::string what;  // "music", "musicVolume", "play", "stop", "stopAll", "effectsVolume"
        std::string file;
        unsigned int id = 0;
        float value = 0;  // volume, or gain for a play
        float pitch = 0, pan = 0;
        bool loop = false;
    };

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float v) override;
    float backgroundMusicVolume() const override { return music_; }
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    float effectsVolume() const override { return effects_; }
    void setDevicePaused(bool paused) override { devicePaused_ = paused; }

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> playedEffects() const;    // file names in play order
    std::vector<std::string> soundingEffects() const;  // still sounding, in play order
    int countPlayed(const std::string& file) const;
    const std::string& music() const { return musicFile_; }
    bool musicLooping() const { return musicLoop_; }
    bool devicePaused() const { return devicePaused_; }
    void clear();

private:
    std::vector<Call> calls_;
    std::map<unsigned int, std::string> sounding_;
    float music_ = 1.0f, effects_ = 1.0f;
    std::string musicFile_;
    bool musicLoop_ = false;
    unsigned int lastId_ = 0;
    std::atomic<bool> devicePaused_ = false;  // any thread
};

}  // namespace engine
