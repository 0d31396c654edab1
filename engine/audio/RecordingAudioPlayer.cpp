#include "engine/audio/RecordingAudioPlayer.h"

#include <algorithm>

namespace engine {

void RecordingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicLoop_ = loop;
    calls_.push_back({"music", file, 0, 0, 0, 0, loop});
}

void RecordingAudioPlayer::setBackgroundMusicVolume(float v) {
    music_ = v;
    calls_.push_back({"musicVolume", {}, 0, v});
}

unsigned int RecordingAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                              float gain) {
    const unsigned int id = ++lastId_;
    sounding_[id] = file;
    calls_.push_back({"play", file, id, gain, pitch, pan, loop});
    return id;
}

void RecordingAudioPlayer::stopEffect(unsigned int id) {
    sounding_.erase(id);
    calls_.push_back({"stop", {}, id});
}

void RecordingAudioPlayer::stopAllEffects() {
    sounding_.clear();
    calls_.push_back({"stopAll"});
}

void RecordingAudioPlayer::setEffectsVolume(float v) {
    effects_ = v;
    calls_.push_back({"effectsVolume", {}, 0, v});
}

std::vector<std::string> RecordingAudioPlayer::playedEffects() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.what == "play") out.push_back(c.file);
    return out;
}

std::vector<std::string> RecordingAudioPlayer::soundingEffects() const {
    std::vector<std::string> out;
    for (const auto& [id, file] : sounding_) out.push_back(file);
    return out;
}

int RecordingAudioPlayer::countPlayed(const std::string& file) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const Call& c) { return c.what == "play" && c.file == file; }));
}

void RecordingAudioPlayer::clear() { calls_.clear(); }

}  // namespace engine
