#pragma once
// Plays a recording back without a window: a fresh store holding what the recorded one held,
// the recorded seed and window, no sound, and each input fed before the frame it came before.
// The run ends where the recording ends (or where the game ended itself).
//
// The fresh store lives in a folder of its own, "tidynest-replay-XXXXXX" in the system's temporary
// folder, removed when the replay ends. While the replay runs it holds a lock on the file
// "owner.lock" in that folder; a replay that was killed leaves its folder with nobody holding the
// lock, and the next replay removes it (with one line). A folder without that file (made by an
// older build, or by a replay killed in its first instant) is removed once it is an hour old.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "desktop/Recording.h"
#include "desktop/Session.h"

namespace desktop {

class Replayer {
public:
    explicit Replayer(Recording recording);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // Launches the game and runs to the end of the recording, or `maxFrames` frames at most.
    void run(std::optional<std::uint64_t> maxFrames = std::nullopt);

    // The frame the recording ends on (the last input's frame when it has no end line).
    std::uint64_t endFrame() const;
    bool reachedEnd() const;
    Session& session() { return *session_; }
    const Recording& recording() const { return recording_; }

private:
    Recording recording_;
    std::string storeFolder_;
    int ownerLock_ = -1;  // descriptor of storeFolder_/owner.lock, locked while the replay runs
    std::unique_ptr<Session> session_;
    std::size_t next_ = 0;
};

}  // namespace desktop
