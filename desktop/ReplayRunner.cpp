/*
 * Plays a recording back and turns the outcome into an exit code: read the file, settle the
 * artwork, run the Replayer, then write the screenshot if one was asked for.
 */
#include <cstdio>
#include <filesystem>

#include "desktop/Replayer.h"
#include "desktop/Runners.h"
#include "engine/core/Log.h"

namespace desktop {

int runReplay(const Options& options, const std::string& program) {
    // The replay's store is a folder of its own, gone when it ends: the log is the terminal's.
    engine::logsink::setEchoForAPerson(!options.verbose);
    Recording recording;
    std::string error;
    if (!readRecording(options.replayFile, recording, error)) {
        std::fprintf(stderr, "%s: cannot replay: %s\n", program.c_str(), error.c_str());
        return kExitBadInput;
    }
    // The command line's folder wins over the recorded one, and either is applied before the
    // Replayer builds its session.
    if (!options.artwork.empty()) {
        useArtwork(options.artwork);
    } else if (!recording.artwork.empty()) {
        // With ec, a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(recording.artwork, ec)) {
            useArtwork(recording.artwork);
        } else {
            std::fprintf(
                stderr,
                "%s: the recording was played with the artwork in %s, which is not here; the pictures' "
                "sizes may differ, so the replay may go another way (give --artwork DIR)\n",
                program.c_str(), recording.artwork.c_str());
        }
    }
    if (!recording.endFrame)
        std::fprintf(stderr,
                     "%s: the recording has no end line (the session did not close cleanly); replaying up "
                     "to its last input\n",
                     program.c_str());

    // The recording is moved out here, so its end has to be asked of the replayer from now on.
    Replayer replayer(std::move(recording));
    replayer.run(options.frames);
    Session& session = replayer.session();
    // With --frames 300 on a recording that ends at frame 1200 this reads 300 of 1200, unless the
    // game ended itself sooner.
    std::fprintf(stderr, "%s: replayed %llu of %llu frames of %s%s\n", program.c_str(),
                 static_cast<unsigned long long>(session.framesRun()),
                 static_cast<unsigned long long>(replayer.endFrame()), options.replayFile.c_str(),
                 session.ended() ? "; the game ended itself" : "");
    if (!options.screenshot.empty() && !engine::platform::writeScreenshot(session, options.screenshot))
        return kExitCannotWrite;
    return 0;
}

}  // namespace desktop
