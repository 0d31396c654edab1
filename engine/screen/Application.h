#pragma once
// The application object: the platform creates one through the native-library initialisation
// hook and calls it at launch and when the game goes to the background and comes back.
#include <string>

#include "engine/screen/View.h"

namespace engine {

class Application {
public:
    Application();  // registers itself as the shared application
    virtual ~Application();
    static Application* shared();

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
};

}  // namespace engine

// The native-library initialisation hook. The platform calls it once, with its native
// environment (JNIEnv* on Android, null elsewhere); the game defines it and creates its
// application object there.
extern "C" void engine_app_init(void* nativeEnv);
