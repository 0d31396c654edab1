#include "desktop/Replayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace desktop {
namespace {
namespace fs = std::filesystem;

constexpr const char* kFolderPrefix = "tidynest-replay-";
constexpr const char* kOwnerLock = "owner.lock";
// A folder without a lock file is someone's only if it was made a moment ago.
constexpr auto kUnownedFolderAge = std::chrono::hours(1);

// Folders of replays that were killed: ours (same user), named as replays name them, and either
// with a lock file nobody holds or with none at all and old.
void removeFoldersOfKilledReplays() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) return;
    int removed = 0;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path folder = it->path();
        struct stat st {};
        if (folder.filename().string().rfind(kFolderPrefix, 0) != 0 || ::lstat(folder.c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        bool orphaned = false;
        const int lock = ::open((folder / kOwnerLock).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (lock >= 0) {
            orphaned = ::flock(lock, LOCK_EX | LOCK_NB) == 0;  // nobody holds it: its replay is gone
            ::close(lock);
        } else if (errno == ENOENT) {
            const auto age =
                std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime);
            orphaned = age > kUnownedFolderAge;
        }
        std::error_code removeError;
        if (orphaned && fs::remove_all(folder, removeError) > 0 && !removeError) ++removed;
    }
    if (removed > 0)
        engine::platformLog(engine::LogPriority::Info, "replay",
                            "removed %d folder(s) left in %s by replays that were stopped (%s*)", removed,
                            temp.c_str(), kFolderPrefix);
}

std::string makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / (std::string(kFolderPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        const std::string fallback = (fs::temp_directory_path() / "tidynest-replay").string();
        engine::logError("cannot make a folder of its own for the replay's store; using %s",
                         fallback.c_str());
        return fallback;
    }
    return pattern;
}

// Held until the replay ends (or its process dies, which lets go of it).
int lockAsOwner(const std::string& folder) {
    const int fd =
        ::open((fs::path(folder) / kOwnerLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock file nobody holds would mark this live folder as a killed replay's; without it
        // the folder is safe for an hour.
        ::close(fd);
        ::unlink((fs::path(folder) / kOwnerLock).c_str());
        return -1;
    }
    return fd;
}
}  // namespace

Replayer::Replayer(Recording recording)
    : recording_(std::move(recording)), storeFolder_((removeFoldersOfKilledReplays(), makeTempFolder())) {
    ownerLock_ = lockAsOwner(storeFolder_);
    if (!recording_.storeLines.empty()) {
        std::ofstream out(std::filesystem::path(storeFolder_) / "store.txt", std::ios::binary);
        for (const auto& line : recording_.storeLines) out << line << '\n';
    }
    Session::Config config;
    config.window = recording_.window;
    config.seed = recording_.seed;
    config.storeFolder = storeFolder_;
    config.artwork = recording_.artwork;
    // A replay never opens the browser: links are only logged.
    session_ = std::make_unique<Session>(config, std::make_unique<engine::SilentAudioPlayer>(),
                                         std::make_shared<StandInHost>(recording_.window, nullptr));
}

Replayer::~Replayer() {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(storeFolder_, ec);
    if (ownerLock_ >= 0) ::close(ownerLock_);
}

std::uint64_t Replayer::endFrame() const {
    if (recording_.endFrame) return *recording_.endFrame;
    return recording_.events.empty() ? 0 : recording_.events.back().frame;
}

bool Replayer::reachedEnd() const {
    return next_ == recording_.events.size() && session_->framesRun() >= endFrame();
}

void Replayer::run(std::optional<std::uint64_t> maxFrames) {
    session_->launch();
    const auto& events = recording_.events;
    auto feed = [&] {
        while (next_ < events.size() && events[next_].frame <= session_->framesRun())
            session_->apply(events[next_++]);
    };
    while (!session_->ended() && session_->framesRun() < endFrame()) {
        if (maxFrames && session_->framesRun() >= *maxFrames) return;
        feed();
        session_->frame();
    }
    // Inputs that came after the last frame, just before the session closed.
    if (!session_->ended()) feed();
}

}  // namespace desktop
