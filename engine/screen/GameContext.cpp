#include "engine/screen/GameContext.h"

#include <atomic>
#include <mutex>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/host/HostLink.h"
#include "engine/screen/Application.h"
#include "engine/screen/ScreenController.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {
// The current game. It is set and cleared under g_currentMutex, and the posts from other threads
// hold that lock while they queue, so a game that is ending waits for a post in progress and is
// never reached by a later one.
std::atomic<GameContext*> g_current{nullptr};
std::mutex g_currentMutex;

std::unique_ptr<AudioPlayer> orSilent(std::unique_ptr<AudioPlayer> audio) {
    return audio ? std::move(audio) : std::make_unique<SilentAudioPlayer>();
}
}  // namespace

GameContext::GameContext(Parts parts)
    : store_(std::move(parts.store)),
      audio_(orSilent(std::move(parts.audio))),
      host_(parts.host ? std::move(parts.host) : loadedHostLink()),
      inbox_(*audio_, *store_),
      controller_(std::make_unique<ScreenController>(*this, parts.windowPixels)),
      presence_(std::make_shared<GameContext*>(this)) {
    // Last, so that another thread posts only to a whole game.
    std::lock_guard<std::mutex> lock(g_currentMutex);
    if (g_current) logError("a second game replaces the first; there should be one per process");
    g_current = this;
}

GameContext::~GameContext() {
    // First, so that no other thread queues anything from here on, and no node reaches the game
    // while it is taken apart (the scenes' nodes leave and go just below).
    {
        std::lock_guard<std::mutex> lock(g_currentMutex);
        if (g_current == this) g_current = nullptr;
    }
    *presence_ = nullptr;
    controller_.reset();
    application_.reset();
}

GameContext* GameContext::current() { return g_current; }

GameContext::Presence GameContext::currentPresence() {
    GameContext* game = g_current;
    return game ? game->presence_ : nullptr;
}

bool GameContext::postToCurrent(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(g_currentMutex);
    GameContext* game = g_current;
    if (!game) return false;
    game->inbox_.post(std::move(task));
    return true;
}

bool GameContext::reportToCurrent(const char* name, void (*apply)(bool), bool value) {
    std::lock_guard<std::mutex> lock(g_currentMutex);
    GameContext* game = g_current;
    if (!game) return false;
    game->inbox_.report(name, apply, value);
    return true;
}

void GameContext::setHost(std::shared_ptr<HostLink> host) {
    host_ = host ? std::move(host) : std::make_shared<NoHostLink>();
}

void GameContext::setApplication(std::unique_ptr<Application> app) {
    if (!app) return;
    if (application_) {
        logError("a second application object was created; the first stays shared");
        return;
    }
    application_ = std::move(app);
    application_->game_ = this;
}

}  // namespace engine
