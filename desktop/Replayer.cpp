#include "desktop/Replayer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace desktop {
namespace {
std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tidynest-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        const std::string fallback = (std::filesystem::temp_directory_path() / "tidynest-replay").string();
        engine::logError("cannot make a folder of its own for the replay's store; using %s",
                         fallback.c_str());
        return fallback;
    }
    return pattern;
}
}  // namespace

Replayer::Replayer(Recording recording) : recording_(std::move(recording)), storeFolder_(makeTempFolder()) {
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
    session_ =
        std::make_unique<Session>(config, audio_, std::make_shared<StandInHost>(recording_.window, nullptr));
}

Replayer::~Replayer() {
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(storeFolder_, ec);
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
