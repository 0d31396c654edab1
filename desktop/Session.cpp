#include "desktop/Session.h"

#include "desktop/HostOverlayView.h"
#include "engine/screen/ScreenController.h"
#include "engine/store/FileLayer.h"
#include "engine/store/KeyValueStore.h"

namespace desktop {

Session::Session(Config config, std::unique_ptr<engine::AudioPlayer> audio, std::shared_ptr<StandInHost> host)
    : config_(std::move(config)),
      host_(std::move(host)),
      game_({config_.window, config_.seed, config_.storeFolder}, std::move(audio), host_) {}

Session::~Session() = default;

bool Session::record(const std::string& path) {
    // The store as loaded: a replay starts from the same locks and advert state. Read as the store
    // reads it (nothing but a regular file of a store's size); none is an empty store.
    std::string storeText;
    engine::defaultFileLayer()->readFile(store().filePath(), storeText, engine::KeyValueStore::kMaxFileBytes);
    return recording_.open(path, config_.seed, config_.window, config_.artwork, storeText);
}

void Session::launch() { game_.launch(); }

void Session::note(InputEvent e) {
    // The stamp is the number of frames already run. An input noted after 10 frames carries 10,
    // and the replayer feeds it back once 10 frames have run, before it runs the next.
    e.frame = framesRun();
    if (recording_.isOpen()) recording_.add(e);
}

void Session::pointer(engine::TouchPhase phase, int id, engine::FramePoint p) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.phase = phase;
    e.id = id;
    e.point = p;
    note(e);

    // A touch belongs to whoever it began on, to its end: an overlay that opens under a finger
    // already on the game leaves that finger to the game.
    bool toHost = false;
    if (phase == engine::TouchPhase::Began) {
        toHost = host_->takesTouchAt(p);
        touchIsHosts_[id] = toHost;
    } else if (auto it = touchIsHosts_.find(id); it != touchIsHosts_.end()) {
        toHost = it->second;
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled)
            touchIsHosts_.erase(it);
    }
    if (toHost)
        host_->touch(phase, p);
    else
        game_.pointer(phase, id, p);
}

void Session::key(int code) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.code = code;
    note(e);
    if (code == engine::keycode::kBack && host_->takesBackKey())
        host_->backKey();
    else
        game_.controller().handleKeyReleased(code);
}

void Session::enterBackground() {
    InputEvent e;
    e.kind = InputEvent::Kind::Background;
    note(e);
    game_.enterBackground();
}

void Session::enterForeground() {
    InputEvent e;
    e.kind = InputEvent::Kind::Foreground;
    note(e);
    game_.enterForeground();
}

void Session::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Pointer:
            pointer(e.phase, e.id, e.point);
            break;
        case InputEvent::Kind::Key:
            key(e.code);
            break;
        case InputEvent::Kind::Background:
            enterBackground();
            break;
        case InputEvent::Kind::Foreground:
            enterForeground();
            break;
    }
}

void Session::frame() {
    // Once the game has ended neither it nor the host advances, so the host's frame counts stop as
    // well.
    if (ended()) return;
    game_.frame();
    host_->tick(framesRun(), store());
}

void Session::drawOver(SDL_Renderer* renderer) { drawHostOverlay(renderer, *host_); }

void Session::finish() {
    // Writes the frame count as the recording's end, which lets a replay run on past the last
    // input.
    if (recording_.isOpen()) recording_.end(framesRun());
}

}  // namespace desktop
