/*
 * Default behaviour of the application object, which reaches the controller through the game that
 * owns it.
 */
#include "engine/screen/Application.h"

#include "engine/core/Log.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"

namespace engine {

Application* Application::shared() {
    // Already null while that game is being destroyed, since its destructor clears the current
    // game before releasing the application.
    GameContext* game = GameContext::current();
    return game ? game->application() : nullptr;
}

void Application::setAnimationInterval(double seconds) {
    // Before setApplication() hands the object over, the interval is dropped, not remembered.
    if (game_) game_->controller().setAnimationInterval(seconds);
}

bool Application::openURL(const std::string& url) {
    platformLog(LogPriority::Info, "engine", "openURL(%s): no browser on this platform", url.c_str());
    return false;
}

}  // namespace engine
