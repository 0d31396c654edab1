/*
 * Assembles a GameContext from the config, then passes the loop's calls on: touches, the back key
 * and frames to the controller, background and foreground to the application. The controller's end
 * hook raises ended_, after which frame() does nothing. launch() has to come first, since its
 * initialisation hook makes the application.
 */
#include "app/GameSession.h"

#include "engine/core/Random.h"
#include "engine/input/Touch.h"
#include "engine/screen/Application.h"
#include "engine/screen/ScreenController.h"
#include "engine/store/KeyValueStore.h"

namespace app {
namespace {
engine::GameContext::Parts partsFor(const GameSession::Config& config,
                                    std::unique_ptr<engine::AudioPlayer> audio,
                                    std::shared_ptr<engine::HostLink> host) {
    // The random source first: a game's draws start from its seed.
    engine::Random::setSequence({});
    engine::Random::seed(config.seed);
    engine::GameContext::Parts parts;
    parts.windowPixels = config.window;
    parts.store = std::make_unique<engine::KeyValueStore>(config.storeFolder);
    parts.audio = std::move(audio);
    parts.host = std::move(host);
    return parts;
}
}  // namespace

// partsFor reads config_, not the moved-from parameter, which works because config_ is declared
// before game_ and so is initialised first.
GameSession::GameSession(Config config, std::unique_ptr<engine::AudioPlayer> audio,
                         std::shared_ptr<engine::HostLink> host)
    : config_(std::move(config)), game_(partsFor(config_, std::move(audio), std::move(host))) {
    game_.controller().setEndHook([this] { ended_ = true; });
}

GameSession::~GameSession() = default;

void GameSession::launch() {
    // The hold must be in place before the launch calls apply() on the store; it is lifted
    // afterwards even if no application was made.
    if (config_.launchWriteWaits) store().holdFlushes(true);
    engine_app_init(nullptr);
    if (auto* app = game_.application()) {
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
    }
    store().holdFlushes(false);
}

void GameSession::pointer(engine::TouchPhase phase, int id, engine::FramePoint p) {
    controller().handleTouch(phase, id, p);
}

void GameSession::back() { controller().handleKeyReleased(engine::keycode::kBack); }

void GameSession::enterBackground() {
    if (auto* app = game_.application()) app->applicationDidEnterBackground();
}

void GameSession::enterForeground() {
    if (auto* app = game_.application()) app->applicationWillEnterForeground();
}

void GameSession::frame() {
    if (ended_) return;
    controller().mainLoop(kFrameSeconds);
}

std::uint64_t GameSession::framesRun() const { return game_.controller().frameCount(); }

}  // namespace app
