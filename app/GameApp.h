#pragma once
// The game's application object: launch (design resolution, wide layout, advert ratio reset,
// background music, the main screen), and the audio on background and foreground.
//
// The sound is held back (music and effects at volume 0) while the game is in the background
// and while another app has the audio focus. It comes back (both at 1.0) only when neither holds
// any more, and only with the sound switched on (Music == 1): the same rule for both.
#include "engine/screen/Application.h"

class GameApp : public engine::Application {
public:
    GameApp();
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationAudioFocusChanged(bool held) override;
    void initGLContextAttrs() override;

    // In the background, or without the audio focus: nothing may raise the volumes now.
    bool soundHeldBack() const { return inBackground_ || !audioFocusHeld_; }

private:
    void holdSoundBack();
    void letSoundBackIfFree();

    bool inBackground_ = false;
    bool audioFocusHeld_ = true;  // the host reports a loss; until then the sound is ours
};

// Whether the one GameApp holds the sound back (false when there is none).
bool soundHeldBack();

// The one GameApp of the process, made by the initialisation hook; null before it ran.
GameApp* sharedGameApp();
// Destroys it (tests and the desktop runner end their run this way).
void destroyGameApp();
