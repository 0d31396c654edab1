#include "app/entry/Entry.h"

#include <SDL2/SDL.h>

#include <random>
#include <string_view>

#include "bridge/BridgeClass.h"
#include "bridge/HostLink.h"
#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SdlAssetSource.h"

namespace app {

void useArtwork(const std::string& dir) {
    if (engine::assets::usableArtworkFolder(dir)) engine::assets::prependSearchPath(dir);
}

bool fullscreenWindowOn(const char* platform) { return std::string_view(platform) == "Android"; }

int runGame(const LaunchOptions& options, const HostExtras* extras) {
    using engine::platform::AppLoop;
    using engine::platform::Window;

    std::string why;
    // The game is landscape: a window taller than wide shows it letterboxed.
    std::unique_ptr<Window> window =
        Window::open("Tidy Nest", options.window, why, fullscreenWindowOn(SDL_GetPlatform()));
    if (!window) {
        if (extras && extras->noDisplay)
            extras->noDisplay(why);
        else
            engine::logError("cannot open a window: %s", why.c_str());
        SDL_Quit();
        return engine::platform::kExitNoDisplay;
    }
    // Every asset through SDL_RWops: on Android it reads the APK's assets folder.
    engine::platform::useSdlAssets();
    if (!options.artwork.empty()) useArtwork(options.artwork);

    int status = 1;
    {
        std::unique_ptr<engine::AudioPlayer> audio = engine::sdl::SdlMixerAudioPlayer::create();
        GameSession::Config config;
        // A device's window is its screen, whatever was asked; a size given on the command line
        // is the frame, as the desktop's replay and tests rely on.
        const engine::Size asked = options.windowGiven ? options.window : window->size();
        config.window =
            engine::platform::landscapeFrame(asked.width > 0 && asked.height > 0 ? asked : options.window);
        config.seed = options.seed ? *options.seed : std::random_device{}();
        config.storeFolder = engine::platform::dataFolder();

        std::unique_ptr<engine::platform::LoopTarget> target;
        if (extras && extras->makeTarget) {
            target = extras->makeTarget(config, *audio);
        } else {
            if (dynamic_cast<NoHostLink*>(&BridgeClass::hostLink()))
                engine::platformLog(engine::LogPriority::Info, "main",
                                    "no host activity: adverts and links are skipped");
            else
                engine::platformLog(engine::LogPriority::Info, "main", "host activity reached through JNI");
            auto game = std::make_unique<GameSession>(config, *audio, nullptr);
            game->launch();
            target = std::move(game);
        }
        if (target) {
            AppLoop loop(*window, *target);
            status = loop.run({options.frames, options.screenshot});
        } else {
            engine::logError("the game could not be started");
        }
    }
    window.reset();
    SDL_Quit();
    return status;
}

}  // namespace app

// SDL's Android activity looks this up in the last library it loads and calls it on its game
// thread; the desktop runner's main calls runGame() the same way.
extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
    app::LaunchOptions options;
    std::string error;
    if (!app::parseLaunchOptions(argc, argv, options, error)) {
        engine::logError("tidynest: %s", error.c_str());
        return app::kExitUsage;
    }
    return app::runGame(options);
}
