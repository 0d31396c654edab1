#pragma once
// The game's application object: launch (design resolution, wide layout, advert ratio reset,
// background music, the main screen), and the audio on background and foreground.
//
// The sound is held back (music and effects at volume 0) while the game is in the background
// and while another app has the audio focus. The volumes the game asks for meanwhile (a screen
// built, the sound switch, the return from the background) are kept and wait. Coming back from
// the background asks for both at 1.0 when the sound is switched on (Music == 1) and for nothing
// otherwise; the focus coming back gives the player what the game asked for last.
#include "app/Volumes.h"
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
    // The volumes the game asks for: set on the player now unless the sound is held back, and
    // kept for when it is let back.
    void askMusicVolume(float volume);
    void askEffectsVolume(float volume);

private:
    void holdSoundBack();
    void letSoundBackIfFree();

    bool inBackground_ = false;
    bool audioFocusHeld_ = true;                     // the host reports a loss; until then the sound is ours
    float askedMusic_ = 1.0f, askedEffects_ = 1.0f;  // the player's own until a screen asks
};

// The running game's GameApp, made by the initialisation hook (the game owns it from then on);
// null before the hook ran.
GameApp* sharedGameApp();
