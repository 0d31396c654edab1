#pragma once
// The application object: the game makes one in the native-library initialisation hook and
// hands it to the running game (GameContext::setApplication), which owns it from then on; the
// platform calls it at launch and when the game goes to the background and comes back.
#include <string>

#include "engine/screen/View.h"

namespace engine {

class GameContext;

class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The current game's application (the front the game code calls), or null.
    static Application* shared();
    // The game that owns it; null until it is handed over.
    GameContext* game() const { return game_; }

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The host says whether the app may make sound now (another app's call or voice prompt takes
    // it away); nothing by default.
    virtual void applicationAudioFocusChanged(bool /*held*/) {}

    // Inherited by games unchanged.
    virtual void setAnimationInterval(double seconds);
    virtual std::string currentLanguage() const { return "en"; }
    virtual std::string targetPlatform() const { return "desktop"; }
    virtual std::string version() const { return "1.0"; }
    virtual bool openURL(const std::string& url);
    virtual void applicationScreenSizeChanged(int /*width*/, int /*height*/) {}

private:
    friend class GameContext;
    GameContext* game_ = nullptr;
};

}  // namespace engine

// The native-library initialisation hook. The platform calls it once, with its native
// environment (JNIEnv* on Android, null elsewhere); the game defines it and creates its
// application object there.
extern "C" void engine_app_init(void* nativeEnv);
