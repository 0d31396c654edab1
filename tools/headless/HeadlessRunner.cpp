/*
 * Carries one headless run from preparing folders to the exit status. run() makes the screenshots
 * folder and a throwaway store, builds a session on them, and gives it to playWholeGame() wrapped
 * in a SessionPlayable, with a FileCamera beside it. The tour's outcome and the camera's lists
 * then feed the contact sheet, the printed report and the exit status. The engine's log sink is
 * shared state: its length at the start is kept as an index, so the log file and the error lines
 * cover this run alone.
 */
#include "tools/headless/HeadlessRunner.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "desktop/Runners.h"
#include "desktop/Session.h"
#include "desktop/StandInHost.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/platform/WindowFrame.h"
#include "tools/headless/ContactSheet.h"
#include "tools/headless/FileCamera.h"
#include "tools/headless/SessionPlayable.h"

namespace headless {
namespace fs = std::filesystem;
namespace {

// A store of its own for the run, so the player starts from a fresh game and leaves the
// person's saved one alone.
class FreshStore {
public:
    FreshStore() {
        // mkdtemp overwrites the X's in the buffer it is given, so it works on the string's own
        // characters and `pattern` then holds the real folder name. On failure path_ stays empty,
        // which run() tests for and the destructor takes as nothing to remove.
        std::string pattern = (fs::temp_directory_path() / "tidynest-headless-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~FreshStore() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Pictures of an earlier run would mix with this run's numbers.
void removeEarlierShots(const fs::path& dir) {
    // The whole name has to match: 07-main-screen.png is removed, while Kitchen.png or 7-main.png
    // stays.
    static const std::regex shot("[0-9]{2,}-[a-z0-9-]+\\.png");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && (std::regex_match(name, shot) || name == kContactSheet))
            fs::remove(entry.path(), ec);
    }
}

bool writeLog(const std::string& path, std::size_t from) {
    std::ofstream out(path, std::ios::trunc);
    const auto& entries = engine::logsink::entries();
    for (std::size_t i = from; i < entries.size(); ++i)
        if (!entries[i].platform) out << entries[i].text << '\n';
    // Closing flushes what is still buffered, so a write that fails only at that point is seen by
    // fail() below, as is a file that never opened.
    out.close();
    if (out.fail()) engine::logError("cannot write the log to %s", path.c_str());
    return !out.fail();
}

// Simulated time, not time on the clock: at 60 frames a second, 2892 frames give "48.2 s".
std::string seconds(std::uint64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames) * desktop::Session::kFrameSeconds);
    return text;
}

// A line per room and one for the whole run on stdout; files not written and errors at the
// edges (a missing picture, say), which the framework log does not hold, on stderr.
void report(const std::string& program, const TourOutcome& tour, const FileCamera& camera, double wallSeconds,
            const std::string& sheet, const std::string& log, std::size_t logFrom) {
    for (const RoomOutcome& room : tour.rooms) std::printf("%s\n", summaryLine(room).c_str());
    if (!tour.problem.empty()) std::printf("%s: %s\n", program.c_str(), tour.problem.c_str());
    std::size_t completed = 0;
    for (const RoomOutcome& room : tour.rooms) completed += room.completed;
    std::printf("%s: %zu of %zu rooms complete, %s of play in %.1f s; %zu pictures, %s, %s\n",
                program.c_str(), completed, tour.rooms.size(), seconds(tour.frames).c_str(), wallSeconds,
                camera.shots().size(), sheet.c_str(), log.c_str());
    for (const std::string& file : camera.unwritten())
        std::fprintf(stderr, "%s: could not write %s\n", program.c_str(), file.c_str());
    const auto& entries = engine::logsink::entries();
    for (std::size_t i = logFrom; i < entries.size(); ++i)
        if (entries[i].platform && entries[i].priority >= engine::LogPriority::Error)
            std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), entries[i].tag.c_str(),
                         entries[i].text.c_str());
}

}  // namespace

std::string summaryLine(const RoomOutcome& room) {
    if (room.completed) return room.room + ": complete after " + seconds(room.frames) + " of play";
    if (room.reached) return room.room + ": NOT complete: " + room.problem;
    return room.room + ": not reached";
}

// An incomplete tour outranks an unwritten file: when both happen, the status is
// kExitRoomNotCompleted.
int exitStatus(const TourOutcome& tour, bool everythingWritten) {
    if (!tour.allComplete()) return kExitRoomNotCompleted;
    return everythingWritten ? 0 : desktop::kExitCannotWrite;
}

int run(const desktop::Options& options, const std::string& program) {
    // The log goes to its file; the terminal gets a line per room (and the log too if asked).
    engine::logsink::setEcho(options.verbose);
    const std::size_t logFrom = engine::logsink::entries().size();
    const fs::path dir = options.screenshotsDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "%s: cannot make the screenshots folder %s\n", program.c_str(), dir.c_str());
        return desktop::kExitCannotWrite;
    }
    removeEarlierShots(dir);
    // Declared before the session and so destroyed after it: the folder still exists while the
    // session is torn down. The early returns below clean it up as well.
    FreshStore store;
    if (store.path().empty()) {
        std::fprintf(stderr, "%s: cannot make a temporary folder for the game's store\n", program.c_str());
        return desktop::kExitCannotWrite;
    }
    if (!options.artwork.empty()) desktop::useArtwork(options.artwork);

    const auto started = std::chrono::steady_clock::now();
    desktop::Session::Config config;
    config.window = engine::platform::landscapeFrame(options.window);  // the game is landscape
    config.seed = options.seed.value_or(kSeed);
    config.storeFolder = store.path();
    config.artwork = options.artwork.empty() ? std::string() : fs::absolute(options.artwork).string();
    desktop::Session session(config, std::make_unique<engine::SilentAudioPlayer>(),
                             std::make_shared<desktop::StandInHost>(config.window, nullptr));
    bool written = true;
    if (!options.recordFile.empty()) written = session.record(options.recordFile);
    std::printf("%s: playing every room headless at %gx%g (seed %u); pictures into %s\n", program.c_str(),
                config.window.width, config.window.height, config.seed, dir.c_str());
    // Stdout is buffered when it goes to a pipe or file; without the flush this line could stay
    // unseen until the tour is over.
    std::fflush(stdout);
    session.launch();

    SessionPlayable game(session);
    FileCamera camera(session, dir.string());
    const TourOutcome tour = playWholeGame(game, camera);
    session.finish();

    const std::string sheet = (dir / kContactSheet).string(), log = (dir / kLogFile).string();
    // Each writer is called on the left of &&, so an earlier failure cannot skip it: the log is
    // still written when the sheet fails, and a false once set stays false.
    written = writeContactSheet(camera.shots(), config.window, sheet) && written;
    written = camera.unwritten().empty() && written;
    written = writeLog(log, logFrom) && written;

    // Counted from before the session is built until the sheet and log are written, so it covers
    // more than the play itself.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report(program, tour, camera, wall, sheet, log, logFrom);
    return exitStatus(tour, written);
}

}  // namespace headless
