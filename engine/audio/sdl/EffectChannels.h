#pragma once
// Which play id owns which mixer channel. Each play gets a new id (never 0); a channel belongs
// to the id that played on it last, so an older id whose channel has been reused maps to nothing
// and stopping it cannot cut off the newer effect.
#include <vector>

namespace engine::sdl {

class EffectChannels {
public:
    explicit EffectChannels(int channels)
        : owner_(static_cast<std::size_t>(channels > 0 ? channels : 0), 0) {}

    // A new id for a play that got no channel (a missing sound, every channel busy).
    unsigned int newId() {
        if (++last_ == 0) ++last_;
        return last_;
    }
    // A new id that now owns `channel`.
    unsigned int assign(int channel) {
        const unsigned int id = newId();
        if (valid(channel)) owner_[static_cast<std::size_t>(channel)] = id;
        return id;
    }
    // The channel `id` still owns, or -1.
    int channelOf(unsigned int id) const {
        if (id == 0) return -1;
        for (std::size_t c = 0; c < owner_.size(); ++c)
            if (owner_[c] == id) return static_cast<int>(c);
        return -1;
    }
    void releaseAll() { owner_.assign(owner_.size(), 0); }
    int channels() const { return static_cast<int>(owner_.size()); }

private:
    bool valid(int channel) const {
        return channel >= 0 && static_cast<std::size_t>(channel) < owner_.size();
    }

    std::vector<unsigned int> owner_;  // id per channel, 0 = none
    unsigned int last_ = 0;
};

}  // namespace engine::sdl
