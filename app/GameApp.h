#pragma once
// The game's application object: launch (design resolution, wide layout, advert ratio reset,
// background music, the main screen), and the audio on background and foreground.
#include "engine/screen/Application.h"

class GameApp : public engine::Application {
public:
    GameApp();
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// The one GameApp of the process, made by the initialisation hook; null before it ran.
GameApp* sharedGameApp();
// Destroys it (tests and the desktop runner end their run this way).
void destroyGameApp();
