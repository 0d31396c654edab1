#include "app/entry/Entry.h"

#include <SDL2/SDL.h>

#include <optional>
#include <random>
#include <string_view>

#include "engine/audio/LateAudioPlayer.h"
#include "engine/audio/sdl/DeviceOpening.h"
#include "engine/audio/sdl/SdlMixerAudioPlayer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/host/HostLink.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlAssetSource.h"
#include "engine/platform/Window.h"
#include "engine/render/sdl/PictureStreamer.h"
#include "engine/render/sdl/ScreenChanges.h"
#include "engine/scene/Scene.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"
#include "engine/store/KeyValueStore.h"

namespace app {

void useArtwork(const std::string& dir) {
    if (engine::assets::usableArtworkFolder(dir)) engine::assets::prependSearchPath(dir);
}

bool fullscreenWindowOn(const char* platform) { return std::string_view(platform) == "Android"; }

namespace {

using engine::platform::AppLoop;
using engine::platform::LoopTarget;
using engine::platform::Window;

// Where start-up time goes, told in one line once the sound device is open.
struct StartUpClock {
    Uint64 start = SDL_GetPerformanceCounter();
    double launched = 0, rendererMade = 0, shown = 0, written = 0;
    double now() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }
};

int noDisplay(const HostExtras* extras, const char* what, const std::string& why) {
    if (extras && extras->noDisplay)
        extras->noDisplay(why);
    else
        engine::logError("%s: %s", what, why.c_str());
    return engine::platform::kExitNoDisplay;
}

GameSession::Config gameConfig(const LaunchOptions& options, const Window& window) {
    GameSession::Config config;
    // A device's window is its screen, whatever was asked; a size given on the command line is
    // the frame, as the desktop's replay and tests rely on. The game is landscape: a window
    // taller than wide shows it letterboxed.
    const engine::Size asked = options.windowGiven ? options.window : window.size();
    config.window =
        engine::platform::landscapeFrame(asked.width > 0 && asked.height > 0 ? asked : options.window);
    config.seed = options.seed ? *options.seed : std::random_device{}();
    config.storeFolder = engine::platform::dataFolder();
    // Written (and synced) after the first present instead of before it.
    config.launchWriteWaits = true;
    return config;
}

// The game as the loop drives it, launched: the extras' target around it, or the game alone with
// the host link the library was loaded with.
std::unique_ptr<LoopTarget> makeGame(const GameSession::Config& config,
                                     std::unique_ptr<engine::AudioPlayer> audio, const HostExtras* extras) {
    if (extras && extras->makeTarget) return extras->makeTarget(config, std::move(audio));
    if (dynamic_cast<engine::NoHostLink*>(engine::loadedHostLink().get()))
        engine::platformLog(engine::LogPriority::Info, "main",
                            "no host activity: adverts and links are skipped");
    else
        engine::platformLog(engine::LogPriority::Info, "main", "host activity reached through JNI");
    auto game = std::make_unique<GameSession>(config, std::move(audio), nullptr);
    game->launch();
    return game;
}

// The pictures the first screen shows, decoded while the renderer is being made.
engine::sdl::PictureStreamer::EarlyPictures decodeFirstScreen(LoopTarget& target) {
    std::vector<engine::PictureName> names;
    const engine::Scene* first = target.game().controller().runningScene();
    if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(first)) first = fade->inScene();
    engine::sdl::picturesOf(first, engine::sdl::PictureWalk::Shown, names);
    return engine::sdl::PictureStreamer::decodeEarly(names, target.game().pictures());
}

// The sound device, on the opening's thread: its time goes on no frame.
std::unique_ptr<engine::AudioPlayer> openSoundDevice(const StartUpClock& clock) {
    const double opening = clock.now();
    auto player = engine::sdl::SdlMixerAudioPlayer::create();
    engine::platformLog(
        engine::LogPriority::Info, "main",
        "start-up: window and launch %.0f ms, renderer %.0f ms, first frame shown at %.0f ms; "
        "then the store %.0f ms; the audio device %.0f ms beside the frames",
        clock.launched, clock.rendererMade - clock.launched, clock.shown, clock.written - clock.shown,
        clock.now() - opening);
    return player;
}

// Everything from the game's making to its end, in the window given.
int runIn(Window& window, const LaunchOptions& options, const HostExtras* extras, StartUpClock& clock) {
    // The game, launched with the player its sound device is opened into later.
    auto late = std::make_unique<engine::LateAudioPlayer>();
    engine::LateAudioPlayer& sound = *late;
    std::unique_ptr<LoopTarget> target = makeGame(gameConfig(options, window), std::move(late), extras);
    if (!target) {
        engine::logError("the game could not be started");
        return 1;
    }

    // The first screen's pictures decode while the renderer is made.
    engine::sdl::PictureStreamer::EarlyPictures early = decodeFirstScreen(*target);
    clock.launched = clock.now();
    std::string why;
    if (!window.openRenderer(why)) return noDisplay(extras, "cannot make a renderer", why);
    clock.rendererMade = clock.now();
    AppLoop loop(window, *target);
    loop.renderer().streamer().adopt(std::move(early));

    // Once the first frame is shown: the launch's store write, handed to the store's writer, then
    // the sound device opened beside the frames that follow. A run that ends before its first
    // frame still writes the store.
    std::optional<engine::sdl::DeviceOpening> opening;
    AppLoop::Options run;
    run.frames = options.frames;
    run.afterFirstPresent = [&](bool presented) {
        clock.shown = clock.now();
        target->game().store().apply();
        clock.written = clock.now();
        if (presented) opening.emplace([&clock] { return openSoundDevice(clock); }, sound);
    };
    loop.run(run);
    opening.reset();  // a run that ends first waits for the device, which closes unused with the game

    if (options.screenshot.empty()) return 0;
    if (engine::platform::writeScreenshot(*target, options.screenshot)) return 0;
    engine::logError("cannot write the screenshot %s", options.screenshot.c_str());
    return engine::platform::kExitCannotWrite;
}

}  // namespace

int runGame(const LaunchOptions& options, const HostExtras* extras) {
    StartUpClock clock;
    std::string why;
    // Its renderer is made once the game has launched.
    std::unique_ptr<Window> window =
        Window::open("Tidy Nest", options.window, why, fullscreenWindowOn(SDL_GetPlatform()), false);
    if (!window) {
        const int status = noDisplay(extras, "cannot open a window", why);
        SDL_Quit();
        return status;
    }
    // Every asset through SDL_RWops: on Android it reads the APK's assets folder.
    engine::platform::useSdlAssets();
    if (!options.artwork.empty()) useArtwork(options.artwork);

    const int status = runIn(*window, options, extras, clock);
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
