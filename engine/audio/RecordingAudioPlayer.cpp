/*
 * Appends an entry to one list for each play, stop and volume call, and beside it keeps the
 * current state: the music, the volumes and the effects still sounding. The queries read one or
 * the other.
 */
#include "engine/audio/RecordingAudioPlayer.h"

#include <algorithm>

namespace engine {
namespace {
// Fills the fields most calls share; pitch, pan and loop keep their defaults unless the caller
// sets them.
RecordingAudioPlayer::Call call(const char* what, const std::string& file, unsigned int id, float value) {
    RecordingAudioPlayer::Call c;
    c.what = what;
    c.file = file;
    c.id = id;
    c.value = value;
    return c;
}
}  // namespace

void RecordingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicLoop_ = loop;
    Call c = call("music", file, 0, 0);
    c.loop = loop;
    calls_.push_back(c);
}

void RecordingAudioPlayer::setBackgroundMusicVolume(float v) {
    music_ = v;
    calls_.push_back(call("musicVolume", {}, 0, v));
}

unsigned int RecordingAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                              float gain) {
    // Counted up before use, so the first id is 1.
    const unsigned int id = ++lastId_;
    sounding_[id] = file;
    Call c = call("play", file, id, gain);
    c.pitch = pitch;
    c.pan = pan;
    c.loop = loop;
    calls_.push_back(c);
    return id;
}

void RecordingAudioPlayer::stopEffect(unsigned int id) {
    // An unknown id erases nothing, but the call is still recorded.
    sounding_.erase(id);
    calls_.push_back(call("stop", {}, id, 0));
}

void RecordingAudioPlayer::stopAllEffects() {
    sounding_.clear();
    calls_.push_back(call("stopAll", {}, 0, 0));
}

void RecordingAudioPlayer::setEffectsVolume(float v) {
    effects_ = v;
    calls_.push_back(call("effectsVolume", {}, 0, v));
}

std::vector<std::string> RecordingAudioPlayer::playedEffects() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.what == "play") out.push_back(c.file);
    return out;
}

std::vector<std::string> RecordingAudioPlayer::soundingEffects() const {
    std::vector<std::string> out;
    // The map is ordered by id and ids rise with each play, which gives play order.
    for (const auto& [id, file] : sounding_) out.push_back(file);
    return out;
}

int RecordingAudioPlayer::countPlayed(const std::string& file) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const Call& c) { return c.what == "play" && c.file == file; }));
}

// Empties just the record: sounding effects, volumes, music and the id counter stay.
void RecordingAudioPlayer::clear() { calls_.clear(); }

}  // namespace engine
