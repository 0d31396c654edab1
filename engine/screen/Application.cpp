/*
 * Keeps the process-wide application pointer and supplies default answers to some of the
 * platform's requests.
 */
#include "engine/screen/Application.h"

#include "engine/core/Log.h"
#include "engine/screen/ScreenController.h"

namespace engine {
namespace {
Application* g_shared = nullptr;
}

Application::Application() {
    if (g_shared)
        logError("a second application object was created; the first stays shared");
    else
        g_shared = this;
}

Application::~Application() {
    // Destroying a second application object leaves the first one shared.
    if (g_shared == this) g_shared = nullptr;
}

Application* Application::shared() { return g_shared; }

void Application::setAnimationInterval(double seconds) {
    // Without a current controller the interval is dropped, not kept for later.
    if (auto* c = ScreenController::current()) c->setAnimationInterval(seconds);
}

bool Application::openURL(const std::string& url) {
    platformLog(LogPriority::Info, "engine", "openURL(%s): no browser on this platform", url.c_str());
    return false;
}

}  // namespace engine
