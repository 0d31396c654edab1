#include "app/entry/Entry.h"

#include <SDL2/SDL.h>

#include <random>
#include <string_view>

#include "bridge/BridgeClass.h"
#include "bridge/HostLink.h"
#include "engine/audio/LateAudioPlayer.h"
#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SdlAssetSource.h"
#include "engine/render/sdl/PictureStreamer.h"
#include "engine/render/sdl/ScreenChanges.h"
#include "engine/scene/Scene.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"

namespace app {

void useArtwork(const std::string& dir) {
    if (engine::assets::usableArtworkFolder(dir)) engine::assets::prependSearchPath(dir);
}

bool fullscreenWindowOn(const char* platform) { return std::string_view(platform) == "Android"; }

namespace {

// The pictures the first screen shows, decoded while the renderer is being made.
engine::sdl::PictureStreamer::EarlyPictures decodeFirstScreen(const engine::platform::LoopTarget& target) {
    std::vector<engine::PictureName> names;
    const engine::Scene* first = target.controller().runningScene();
    if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(first)) first = fade->inScene();
    engine::sdl::picturesOf(first, engine::sdl::PictureWalk::Shown, names);
    return engine::sdl::PictureStreamer::decodeEarly(names);
}

double msSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int runGame(const LaunchOptions& options, const HostExtras* extras) {
    using engine::platform::AppLoop;
    using engine::platform::Window;

    const Uint64 start = SDL_GetPerformanceCounter();
    std::string why;
    // The game is landscape: a window taller than wide shows it letterboxed. Its renderer is
    // made once the game has launched, while the first screen's pictures decode.
    std::unique_ptr<Window> window =
        Window::open("Tidy Nest", options.window, why, fullscreenWindowOn(SDL_GetPlatform()), false);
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
        // The audio device opens after the first frame is on screen; the music starts then.
        auto audio = std::make_unique<engine::LateAudioPlayer>();
        GameSession::Config config;
        // A device's window is its screen, whatever was asked; a size given on the command line
        // is the frame, as the desktop's replay and tests rely on.
        const engine::Size asked = options.windowGiven ? options.window : window->size();
        config.window =
            engine::platform::landscapeFrame(asked.width > 0 && asked.height > 0 ? asked : options.window);
        config.seed = options.seed ? *options.seed : std::random_device{}();
        config.storeFolder = engine::platform::dataFolder();
        // Written (and synced) after the first present instead of before it.
        config.launchWriteWaits = true;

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
            engine::sdl::PictureStreamer::EarlyPictures early = decodeFirstScreen(*target);
            const double launched = msSince(start);
            const bool rendered = window->openRenderer(why);
            const double rendererMade = msSince(start);
            if (rendered) {
                AppLoop loop(*window, *target);
                loop.renderer().streamer().adopt(std::move(early));
                double shown = 0, written = 0;
                const auto afterFirstPresent = [&](bool) {
                    shown = msSince(start);
                    target->applyStore();
                    written = msSince(start);
                };
                // On the opening thread: the device's time goes on no frame.
                const auto openSound = [&]() -> std::unique_ptr<engine::AudioPlayer> {
                    const double opening = msSince(start);
                    auto player = engine::sdl::SdlMixerAudioPlayer::create();
                    // Where start-up time goes, in one line.
                    engine::platformLog(engine::LogPriority::Info, "main",
                                        "start-up: window and launch %.0f ms, renderer %.0f ms, first frame "
                                        "shown at %.0f ms; then the store %.0f ms; the audio device %.0f ms "
                                        "beside the frames",
                                        launched, rendererMade - launched, shown, written - shown,
                                        msSince(start) - opening);
                    return player;
                };
                const auto soundOpened = [&](std::unique_ptr<engine::AudioPlayer> player) {
                    audio->open(std::move(player));
                };
                status =
                    loop.run({options.frames, options.screenshot, afterFirstPresent, openSound, soundOpened});
            } else if (extras && extras->noDisplay) {
                extras->noDisplay(why);
                status = engine::platform::kExitNoDisplay;
            } else {
                engine::logError("cannot make a renderer: %s", why.c_str());
                status = engine::platform::kExitNoDisplay;
            }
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
