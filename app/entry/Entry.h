#pragma once
// The game's entry: SDL_main, which SDL's Android activity calls on its game thread, and which
// the desktop runner reaches through runGame() with its own additions. Both run the same loop,
// and start up in the same order (runGame() reads as that order).
#include <functional>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "engine/platform/LoopTarget.h"

namespace engine {
class AudioPlayer;
}

namespace app {

inline constexpr int kExitUsage = 64;  // a bad command line

// What a host program other than a device adds around the game.
struct HostExtras {
    // Makes and launches what the loop drives around a fresh game (the desktop's stand-in host
    // and recorder), with the game's player. Null on failure, which ends the run with status 1.
    std::function<std::unique_ptr<engine::platform::LoopTarget>(const GameSession::Config&,
                                                                std::unique_ptr<engine::AudioPlayer>)>
        makeTarget;
    // Told why no window could be opened (the run then ends with kExitNoDisplay).
    std::function<void(const std::string& why)> noDisplay;
};

// Whether the game's window is fullscreen on the platform SDL_GetPlatform() names: on Android,
// so that SDL hides the status and navigation bars while the game runs; elsewhere a window.
bool fullscreenWindowOn(const char* platform);

// Puts DIR first in the asset search; a path that is not a folder is reported and left out.
void useArtwork(const std::string& dir);

// One whole run: window, sound, store, host link, the game and the frame loop until it ends.
// The host link is the JNI one when a JVM loaded the library, the extras' own when given, else
// none (said in one log line). Start-up, in order: the window (without its renderer), the assets
// through SDL, the game made and launched (its launch's store write held back), the first
// screen's pictures decoding while the renderer is made, the frame loop; once the first frame is
// shown, the store written and the sound device opened beside the frames that follow (the music
// starts then). Returns the process exit status.
int runGame(const LaunchOptions& options, const HostExtras* extras = nullptr);

}  // namespace app
