#pragma once
// A player whose device opens after the game has started (opening one takes a while, longer
// when there is none): until open() it plays nothing and remembers the music asked for and both
// volumes; open() hands them to the real player, so the music starts when the device opens.
// Effects asked for before then are not played (id 0, no play).
#include <memory>
#include <string>

#include "engine/audio/AudioPlayer.h"

namespace engine {

class LateAudioPlayer : public AudioPlayer {
public:
    // Takes `real` over; a second call is ignored.
    void open(std::unique_ptr<AudioPlayer> real);
    bool isOpen() const { return real_ != nullptr; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override;
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override;
    void update() override;

private:
    std::unique_ptr<AudioPlayer> real_;
    std::string music_;
    bool musicLoops_ = false;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
};

}  // namespace engine
