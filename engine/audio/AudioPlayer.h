#pragma once
// What the game asks of sound: looping background music with a volume, and one-shot effects
// with pitch, pan and gain that return a play id. A real play never returns id 0; stopping an
// unknown or finished id is harmless.
//
// Every call is for the main thread but setDevicePaused(), which any thread may make: the host
// pauses the sound the moment it goes to the background, from its own thread.
#include <string>

namespace engine {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;
    virtual unsigned int playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
    // Once a frame, on the main thread: what the player has to look after (music that broke off).
    virtual void update() {}
    // Any thread: holds (or lets go) everything the device plays, the music where it is and each
    // effect; volumes and play ids stay as they are. An effect started while held sounds until
    // the device is held again.
    virtual void setDevicePaused(bool /*paused*/) {}
};

}  // namespace engine
