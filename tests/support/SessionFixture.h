#pragma once
// The game booted the way the desktop runner boots it (a Session with the stand-in host), in a
// fresh store folder and without sound, for tests that tap frame pixels and let frames pass.
#include <memory>
#include <string>
#include <vector>

#include "desktop/Session.h"
#include "desktop/StandInHost.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/View.h"
#include "tests/support/OffscreenFixture.h"

namespace desktop_test {

inline constexpr engine::Size kWindow{1136, 640};

// Where a node's content centre is drawn, in frame pixels: the point a finger presses.
inline engine::FramePoint framePointOf(const engine::ScreenController& c, const engine::Node* node) {
    const engine::Size s = node->contentSize();
    return c.designToFrame(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

inline void tap(desktop::Session& s, engine::FramePoint p) {
    s.pointer(engine::TouchPhase::Began, 0, p);
    s.frame();
    s.pointer(engine::TouchPhase::Ended, 0, p);
}

inline void frames(desktop::Session& s, int n) {
    for (int i = 0; i < n; ++i) s.frame();
}

// The running scene's screen layer as T, or null.
template <class T>
T* screenAs(desktop::Session& s) {
    engine::Scene* scene = s.controller().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* t = dynamic_cast<T*>(child.get())) return t;
    return nullptr;
}

// Framework-log lines from `from` (an index into the log) on.
inline std::vector<std::string> frameworkLinesSince(std::size_t from) {
    std::vector<std::string> out;
    const auto& e = engine::logsink::entries();
    for (std::size_t i = from; i < e.size(); ++i)
        if (!e[i].platform) out.push_back(e[i].text);
    return out;
}

inline int countLines(std::size_t from, const std::string& prefix) {
    int n = 0;
    for (const auto& line : frameworkLinesSince(from)) n += line.rfind(prefix, 0) == 0;
    return n;
}

class HostedGame {
public:
    explicit HostedGame(desktop::StandInHost::Opener opener = nullptr, engine::Size window = kWindow) {
        engine::logsink::clear();
        desktop::Session::Config config;
        config.window = window;
        config.seed = 7;
        config.storeFolder = dir_.file("store");
        host_ = std::make_shared<desktop::StandInHost>(window, std::move(opener));
        session_ =
            std::make_unique<desktop::Session>(config, std::make_unique<engine::SilentAudioPlayer>(), host_);
        session_->launch();
    }

    desktop::Session& session() { return *session_; }
    desktop::StandInHost& host() { return *host_; }
    void frames(int n) { desktop_test::frames(*session_, n); }
    void tap(engine::FramePoint p) { desktop_test::tap(*session_, p); }
    // Touch-ended lines of the game's screens: each one a touch the game received.
    int touchesSeen() const { return countLines(0, "pos["); }

private:
    TempDir dir_;
    std::shared_ptr<desktop::StandInHost> host_;
    std::unique_ptr<desktop::Session> session_;
};

}  // namespace desktop_test
