#pragma once
// Plays nothing but keeps the volumes and hands out ids, for runs without a sound device.
#include "engine/audio/AudioPlayer.h"

namespace engine {

class SilentAudioPlayer : public AudioPlayer {
public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void setBackgroundMusicVolume(float v) override { music_ = v; }
    float backgroundMusicVolume() const override { return music_; }
    unsigned int playEffect(const std::string&, bool, float, float, float) override { return ++lastId_; }
    void stopEffect(unsigned int) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float v) override { effects_ = v; }
    float effectsVolume() const override { return effects_; }

private:
    float music_ = 1.0f, effects_ = 1.0f;
    unsigned int lastId_ = 0;
};

}  // namespace engine
