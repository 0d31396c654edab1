/*
 * Sets up the view, the store and the first scene at launch, and afterwards stands between volume
 * requests and the player. A request is stored in askedMusic_ or askedEffects_ first and reaches
 * the player only while soundHeldBack() is false. Background and lost focus are separate flags, so
 * ending one while the other lasts leaves the player at 0. The free functions at the end route
 * callers to the running GameApp, which engine_app_init must have made before launch.
 */
#include "app/GameApp.h"

#include <memory>

#include "app/Globals.h"
#include "app/ScreenScene.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"
#include "engine/store/KeyValueStore.h"
#include "screens/MainScreen.h"

namespace {
constexpr float kLandscapeW = 1024, kLandscapeH = 768;
}  // namespace

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

void GameApp::initGLContextAttrs() { engine::View::setGLContextAttrs({8, 8, 8, 8, 24, 8}); }

bool GameApp::applicationDidFinishLaunching() {
    auto* controller = engine::ScreenController::current();
    if (!controller) {
        engine::logError("GameApp: launch without a screen controller; nothing to run");
        return true;
    }
    if (!controller->openGLView()) controller->setOpenGLView(engine::View::create("gameView"));

    isIphone5 = true;
    controller->setDisplayStats(false);
    controller->setProjection(engine::Projection::TwoD);
    controller->setAnimationInterval(1.0 / 60);

    // Needs the view set above. A 1136 x 640 frame takes the landscape branch; equal sides fall to
    // the portrait one, as the test is strict.
    const engine::Size window = controller->openGLView()->frameSize();
    if (window.width > window.height)
        controller->openGLView()->setDesignResolutionSize(kLandscapeW, kLandscapeH,
                                                          engine::ResolutionPolicy::ExactFit);
    else
        controller->openGLView()->setDesignResolutionSize(kLandscapeH, kLandscapeW,
                                                          engine::ResolutionPolicy::ExactFit);

    // No screen of this run is squeezed until the host reports its banner again.
    controller->store().setFloat(kAdScaleRatioKey, 1.0f);
    controller->store().apply();

    controller->audio().playBackgroundMusic("bg.mp3", true);

    // Comes last because a screen reads the squeeze ratio when it enters: started before the
    // reset, it could take the ratio a previous run stored.
    controller->runWithScene(MainScreen::createScene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    // Set ahead of the controller check, so later requests are held even when there is no
    // controller to pause.
    inBackground_ = true;
    auto* controller = engine::ScreenController::current();
    if (!controller) return;
    controller->pause();
    // Both volumes to 0, as asked for, and kept so: the focus coming back meanwhile restores 0.
    askedMusic_ = askedEffects_ = 0;
    holdSoundBack();
}

void GameApp::applicationWillEnterForeground() {
    // Cleared before the requests below, which would otherwise only be stored. If the focus is
    // still away they are stored anyway, and its return delivers the 1.0. With Music at 0 the
    // zeros from entering the background stay, so the focus coming back restores silence.
    inBackground_ = false;
    auto* controller = engine::ScreenController::current();
    if (!controller) return;
    controller->resume();
    if (Music == 1) {
        askMusicVolume(1.0f);
        askEffectsVolume(1.0f);
    }
}

void GameApp::applicationAudioFocusChanged(bool held) {
    // A repeated report changes nothing: a second "held" must not undo what was asked since.
    if (held == audioFocusHeld_) return;
    audioFocusHeld_ = held;
    engine::platformLog(engine::LogPriority::Info, "main",
                        held ? "audio focus back" : "audio focus lost: the music and effects pause");
    if (held)
        letSoundBackIfFree();
    else
        holdSoundBack();
}

void GameApp::askMusicVolume(float volume) {
    askedMusic_ = volume;
    auto* controller = engine::ScreenController::current();
    if (controller && !soundHeldBack()) controller->audio().setBackgroundMusicVolume(volume);
}

void GameApp::askEffectsVolume(float volume) {
    askedEffects_ = volume;
    auto* controller = engine::ScreenController::current();
    if (controller && !soundHeldBack()) controller->audio().setEffectsVolume(volume);
}

// Writes to the player directly and leaves the stored volumes alone. With 1.0 stored, losing the
// focus puts the player at 0; a request for 0.5 meanwhile replaces the 1.0, and
// letSoundBackIfFree() then sets 0.5.
void GameApp::holdSoundBack() {
    auto* controller = engine::ScreenController::current();
    if (!controller) return;
    controller->audio().setBackgroundMusicVolume(0);
    controller->audio().setEffectsVolume(0);
}

void GameApp::letSoundBackIfFree() {
    auto* controller = engine::ScreenController::current();
    if (!controller || soundHeldBack()) return;
    controller->audio().setBackgroundMusicVolume(askedMusic_);
    controller->audio().setEffectsVolume(askedEffects_);
}

// The cast gives null for a missing application and for one of another class; callers must handle
// both.
GameApp* sharedGameApp() { return dynamic_cast<GameApp*>(engine::Application::shared()); }

bool soundHeldBack() {
    const GameApp* app = sharedGameApp();
    return app && app->soundHeldBack();
}

void askMusicVolume(float volume) {
    if (GameApp* app = sharedGameApp()) return app->askMusicVolume(volume);
    if (auto* controller = engine::ScreenController::current())
        controller->audio().setBackgroundMusicVolume(volume);
}

void askEffectsVolume(float volume) {
    if (GameApp* app = sharedGameApp()) return app->askEffectsVolume(volume);
    if (auto* controller = engine::ScreenController::current()) controller->audio().setEffectsVolume(volume);
}

extern "C" void engine_app_init(void* /*nativeEnv*/) {
    engine::platformLog(engine::LogPriority::Debug, "main", "engine_app_init");
    engine::GameContext* game = engine::GameContext::current();
    if (!game) {
        engine::logError("engine_app_init without a game to run it; no GameApp made");
        return;
    }
    // A second GameApp would start with clear hold flags and volumes of 1.0, so a repeated call
    // leaves the first in place.
    if (game->application()) {
        engine::logError("engine_app_init called again; the game keeps its one GameApp");
        return;
    }
    game->setApplication(std::make_unique<GameApp>());
}
