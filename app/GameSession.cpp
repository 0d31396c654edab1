#include "app/GameSession.h"

#include "app/GameApp.h"
#include "app/Globals.h"
#include "bridge/BridgeClass.h"
#include "engine/core/Random.h"
#include "engine/input/Touch.h"
#include "engine/screen/Application.h"
#include "engine/screen/ScreenController.h"
#include "engine/store/KeyValueStore.h"

namespace app {

GameSession::GameSession(Config config, engine::AudioPlayer& audio, std::shared_ptr<HostLink> host)
    : config_(std::move(config)), ownsHostLink_(host != nullptr) {
    destroyGameApp();
    resetGlobals();
    engine::Random::setSequence({});
    engine::Random::seed(config_.seed);
    store_ = std::make_unique<engine::KeyValueStore>(config_.storeFolder);
    if (host) BridgeClass::setHostLink(std::move(host));
    controller_ = std::make_unique<engine::ScreenController>(config_.window, audio, *store_);
    controller_->setEndHook([this] { ended_ = true; });
}

GameSession::~GameSession() {
    // The scenes leave while the services they reach still exist; the app goes after them.
    controller_.reset();
    destroyGameApp();
    if (ownsHostLink_) BridgeClass::setHostLink(nullptr);
    store_.reset();
}

void GameSession::launch() {
    if (config_.launchWriteWaits) store_->holdFlushes(true);
    engine_app_init(nullptr);
    if (auto* app = engine::Application::shared()) {
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
    }
    store_->holdFlushes(false);
}

void GameSession::pointer(engine::TouchPhase phase, int id, engine::Vec2 framePoint) {
    controller_->handleTouch(phase, id, framePoint);
}

void GameSession::back() { controller_->handleKeyReleased(engine::keycode::kBack); }

void GameSession::enterBackground() {
    if (auto* app = engine::Application::shared()) app->applicationDidEnterBackground();
}

void GameSession::enterForeground() {
    if (auto* app = engine::Application::shared()) app->applicationWillEnterForeground();
}

void GameSession::flushStore() { store_->flush(); }

void GameSession::applyStore() { store_->apply(); }

void GameSession::frame() {
    if (ended_) return;
    controller_->mainLoop(kFrameSeconds);
}

std::uint64_t GameSession::framesRun() const { return controller_->frameCount(); }

}  // namespace app
