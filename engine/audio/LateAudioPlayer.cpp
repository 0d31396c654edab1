/*
 * Stands in for the real player until one is taken over, then forwards calls to it. Before that,
 * the setters store the wishes that open() replays; afterwards the stored music and volumes are no
 * longer updated, and the getters ask the real player.
 */
#include "engine/audio/LateAudioPlayer.h"

namespace engine {

void LateAudioPlayer::offer(std::unique_ptr<AudioPlayer> real) {
    if (!real) return;
    std::lock_guard<std::mutex> lock(device_);
    if (!offered_) offered_ = std::move(real);
}

void LateAudioPlayer::open(std::unique_ptr<AudioPlayer> real) {
    if (real_ || !real) return;
    std::lock_guard<std::mutex> lock(device_);
    real_ = std::move(real);
    // Volumes go first, so that the music starts at the volume asked for.
    real_->setBackgroundMusicVolume(musicVolume_);
    real_->setEffectsVolume(effectsVolume_);
    if (!music_.empty()) real_->playBackgroundMusic(music_, musicLoops_);
    if (paused_) real_->setDevicePaused(true);
}

void LateAudioPlayer::setDevicePaused(bool paused) {
    // With open() under the same lock, a hold is not lost: it comes either before, and open()
    // reads paused_, or after, and finds real_ set.
    std::lock_guard<std::mutex> lock(device_);
    paused_ = paused;
    if (real_) real_->setDevicePaused(paused);
}

void LateAudioPlayer::update() {
    if (!real_) {
        std::unique_ptr<AudioPlayer> offered;
        {
            // The lock ends with this block because open() takes device_ itself, and a std::mutex
            // must not be locked twice by one thread.
            std::lock_guard<std::mutex> lock(device_);
            offered = std::move(offered_);
        }
        if (!offered) return;
        open(std::move(offered));
    }
    real_->update();
}

void LateAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    if (real_) return real_->playBackgroundMusic(file, loop);
    // A later request replaces an earlier one, so only the last music asked for starts.
    music_ = file;
    musicLoops_ = loop;
}

void LateAudioPlayer::setBackgroundMusicVolume(float volume) {
    if (real_) return real_->setBackgroundMusicVolume(volume);
    musicVolume_ = volume;
}

float LateAudioPlayer::backgroundMusicVolume() const {
    return real_ ? real_->backgroundMusicVolume() : musicVolume_;
}

unsigned int LateAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                         float gain) {
    return real_ ? real_->playEffect(file, loop, pitch, pan, gain) : 0;
}

void LateAudioPlayer::stopEffect(unsigned int id) {
    if (real_) real_->stopEffect(id);
}

void LateAudioPlayer::stopAllEffects() {
    if (real_) real_->stopAllEffects();
}

void LateAudioPlayer::setEffectsVolume(float volume) {
    if (real_) return real_->setEffectsVolume(volume);
    effectsVolume_ = volume;
}

float LateAudioPlayer::effectsVolume() const { return real_ ? real_->effectsVolume() : effectsVolume_; }

}  // namespace engine
