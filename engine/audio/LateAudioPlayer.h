#pragma once
// A player whose device opens after the game has started (opening one takes a while, longer
// when there is none). Until it is open it plays nothing and remembers the music asked for, both
// volumes and whether the device is held; the player that opens it is offered from any thread
// (the opening's own, engine/audio/sdl/DeviceOpening.h) and taken over on the main thread at its
// next update(), which hands it all of that: the music starts when the device opens, paused if
// the host has gone to the background meanwhile. Effects asked for before then are not played
// (id 0, no play).
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioPlayer.h"

namespace engine {

class LateAudioPlayer : public AudioPlayer {
public:
    // Any thread: the opened player, taken over at the next update(). One offered after the
    // first is dropped (closed unused) when this player goes.
    void offer(std::unique_ptr<AudioPlayer> real);
    // Main thread: takes `real` over now; a second call is ignored.
    void open(std::unique_ptr<AudioPlayer> real);
    bool isOpen() const { return real_ != nullptr; }  // main thread

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override;
    unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override;
    void update() override;
    void setDevicePaused(bool paused) override;

private:
    // The hand-over and the device's hold: the host's thread holds the device while the main
    // thread may be taking the player over.
    mutable std::mutex device_;
    std::unique_ptr<AudioPlayer> offered_;  // under device_
    bool paused_ = false;                   // under device_
    // Set on the main thread under device_; read there freely, elsewhere under device_.
    std::unique_ptr<AudioPlayer> real_;
    std::string music_;
    bool musicLoops_ = false;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
};

}  // namespace engine
