// The frame loop as a device drives it: SDL's events pushed into its queue, from the loop's
// thread or another one, and what the game, the sound, the store and the screen do about them.
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/render/sdl/SdlRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFormat.h"
#include "harness/Files.h"
#include "harness/GamePlayer.h"
#include "rooms/Bathroom.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/TextureWatch.h"

namespace library_test {
namespace {

constexpr int kListening = 125;  // turns until the screen takes input (2 s and a little)

// The share of the window's pixels (or of those in `box`) that are not black.
double litShare(SDL_Renderer* renderer, const SDL_Rect* box = nullptr) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (box) {
        w = box->w;
        h = box->h;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
    if (SDL_RenderReadPixels(renderer, box, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) return 0;
    std::size_t lit = 0;
    for (Uint32 p : pixels) lit += (p & 0x00ffffffu) != 0;
    return static_cast<double>(lit) / static_cast<double>(pixels.size());
}

TEST(Loop, GoingToTheBackgroundFromAnotherThreadPausesSoundAndFramesAndFlushesTheStoreAtOnce) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(10);
    ASSERT_EQ(Mix_PlayingMusic(), 1) << "the game starts its music at launch";
    ASSERT_EQ(Mix_PausedMusic(), 0);
    g.game().store().setBool("UnsavedKey", true);  // not flushed yet

    // As Android does: the activity's thread raises the event while the loop keeps turning.
    std::atomic<bool> pushed{false};
    std::string onDiskWhenPushReturned;
    std::thread activity([&] {
        LoopGame::pushType(SDL_APP_WILLENTERBACKGROUND);
        onDiskWhenPushReturned = harness::readFile(g.game().store().filePath());
        pushed = true;
    });
    while (!pushed) g.loop().turn(10);
    activity.join();

    EXPECT_THAT(onDiskWhenPushReturned, ::testing::HasSubstr("UnsavedKey"))
        << "the store is on disk before the filter lets the activity go on";
    EXPECT_TRUE(g.loop().inBackground());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    g.loop().turn();  // the game's own pause comes at the loop's next turn
    EXPECT_TRUE(g.game().controller().isPaused());
    const auto frames = g.game().framesRun();
    g.turns(30);
    EXPECT_EQ(g.game().framesRun(), frames) << "no frame is made in the background";

    LoopGame::pushType(SDL_APP_DIDENTERFOREGROUND);
    g.turns(30);
    EXPECT_FALSE(g.loop().inBackground());
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_FALSE(g.game().controller().isPaused());
    EXPECT_EQ(g.game().framesRun(), frames + 30);
}

// The host's thread is never kept waiting for a frame: while one is under way (made slow on
// purpose here, as a large picture's decoding would), the filter still pauses the sound and
// writes what the game had set, and lets the activity go on.
TEST(Loop, GoingToTheBackgroundDuringASlowFrameReturnsAtOnceWithTheStoreFlushed) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(10);
    std::mutex m;
    std::condition_variable cv;
    bool inFrame = false, pushReturned = false, frameOver = false;
    g.target().duringFrame = [&] {
        g.game().store().setBool("SetDuringTheSlowFrame", true);  // the game's latest, not yet saved
        std::unique_lock<std::mutex> lock(m);
        inFrame = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(2), [&] { return pushReturned; });
        frameOver = true;
    };
    std::chrono::steady_clock::duration pushTook{};
    std::string onDisk;
    bool frameWasUnderWay = false;
    std::thread activity([&] {
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return inFrame; });
        }
        const auto start = std::chrono::steady_clock::now();
        LoopGame::pushType(SDL_APP_WILLENTERBACKGROUND);
        pushTook = std::chrono::steady_clock::now() - start;
        onDisk = harness::readFile(g.game().store().filePath());
        std::lock_guard<std::mutex> lock(m);
        frameWasUnderWay = !frameOver;
        pushReturned = true;
        cv.notify_all();
    });
    g.loop().turn();
    activity.join();
    g.target().duringFrame = nullptr;

    EXPECT_TRUE(frameWasUnderWay);
    EXPECT_LT(pushTook, std::chrono::milliseconds(50));
    EXPECT_THAT(onDisk, ::testing::HasSubstr("SetDuringTheSlowFrame"));
    EXPECT_EQ(Mix_PausedMusic(), 1);
    const auto frames = g.game().framesRun();
    g.turns(3);
    EXPECT_TRUE(g.game().controller().isPaused());
    EXPECT_EQ(g.game().framesRun(), frames);
}

// The game writes the store in its frames (and saves it now and then) while the host's thread
// has it flushed: every flush leaves a whole file holding at least what the game had set before
// the event was raised.
TEST(Loop, TheHostsFlushesAndTheGamesWritesInFramesShareTheStore) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(3);
    std::atomic<int> lastSet{0};
    g.target().duringFrame = [&] {
        const int n = static_cast<int>(g.game().framesRun());
        g.game().store().setFloat("FramesMade", static_cast<float>(n));
        if (n % 3 == 0) g.game().store().flush();
        lastSet = n;
    };
    std::atomic<bool> done{false};
    std::vector<std::string> faults;
    std::thread activity([&] {
        while (lastSet == 0) std::this_thread::yield();  // the game has written once
        for (int i = 0; i < 100; ++i) {
            const int before = lastSet;
            LoopGame::pushType(SDL_APP_WILLENTERBACKGROUND);
            engine::StoreEntries saved;
            std::string why;
            if (!engine::decodeStore(harness::readFile(g.game().store().filePath()), saved, why))
                faults.push_back("flush " + std::to_string(i) + ": " + why);
            else if (!saved.count("FramesMade") || std::get<float>(saved["FramesMade"]) < before)
                faults.push_back("flush " + std::to_string(i) + ": older than frame " +
                                 std::to_string(before));
            LoopGame::pushType(SDL_APP_DIDENTERFOREGROUND);
            while (lastSet == before) std::this_thread::yield();  // frames again
        }
        done = true;
    });
    while (!done) g.loop().turn();
    activity.join();
    g.target().duringFrame = nullptr;
    EXPECT_THAT(faults, ::testing::IsEmpty());
}

// What the game itself does about the host going away and coming back happens on the loop's
// thread at its next turn, in the order the events came: a finger down is cancelled, the game
// pauses, then resumes.
TEST(Loop, TheGameHearsOfTheBackgroundOnTheLoopsThreadAtItsNextTurnInOrder) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(kListening);
    LoopGame::pushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
    g.turns(1);
    ASSERT_EQ(g.target().touches.size(), 1u);
    std::thread activity([] {
        LoopGame::pushType(SDL_APP_WILLENTERBACKGROUND);
        LoopGame::pushType(SDL_APP_DIDENTERBACKGROUND);
        LoopGame::pushType(SDL_APP_WILLENTERFOREGROUND);
        LoopGame::pushType(SDL_APP_DIDENTERFOREGROUND);
    });
    activity.join();
    EXPECT_TRUE(g.target().told.empty()) << "nothing reaches the game on the host's thread";
    EXPECT_FALSE(g.game().controller().isPaused());

    g.loop().pumpEvents();
    const auto here = std::this_thread::get_id();
    EXPECT_EQ(g.target().told, (std::vector<NotingTarget::Told>{
                                   {"touch cancelled", here}, {"background", here}, {"foreground", here}}));
    EXPECT_FALSE(g.game().controller().isPaused());
    EXPECT_FALSE(g.loop().inBackground());
}

// A host that goes back and forth while the loop is busy leaves the game at most a change and
// its return to hear of, and the game ends where the host did.
TEST(Loop, BackAndForthFasterThanTheLoopTurnsLeavesTheGameWhereTheHostEnded) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(3);
    std::thread activity([] {
        for (int i = 0; i < 1000; ++i) {
            LoopGame::pushType(SDL_APP_DIDENTERBACKGROUND);
            LoopGame::pushType(SDL_APP_DIDENTERFOREGROUND);
        }
        LoopGame::pushType(SDL_APP_DIDENTERBACKGROUND);
    });
    activity.join();
    g.loop().pumpEvents();
    const auto here = std::this_thread::get_id();
    EXPECT_EQ(g.target().told, (std::vector<NotingTarget::Told>{{"background", here}}));
    EXPECT_TRUE(g.game().controller().isPaused());
    EXPECT_EQ(Mix_PausedMusic(), 1);

    g.target().told.clear();
    std::thread back([] {
        for (int i = 0; i < 1000; ++i) {
            LoopGame::pushType(SDL_APP_DIDENTERFOREGROUND);
            LoopGame::pushType(SDL_APP_DIDENTERBACKGROUND);
        }
    });
    back.join();
    g.loop().pumpEvents();
    EXPECT_EQ(g.target().told, (std::vector<NotingTarget::Told>{{"foreground", here}, {"background", here}}));
    EXPECT_TRUE(g.game().controller().isPaused());
    EXPECT_EQ(Mix_PausedMusic(), 1);
}

void pushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    LoopGame::push(e);
}

TEST(Loop, AWindowThatLosesFocusIsInTheBackgroundUntilItComesBack) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(5);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    g.turns(5);
    EXPECT_TRUE(g.loop().inBackground());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    g.turns(5);
    EXPECT_FALSE(g.loop().inBackground());
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

// Where everything on screen stands and how it is moving: what a frame would change.
std::vector<float> sceneState(const engine::ScreenController& c) {
    std::vector<float> state{static_cast<float>(c.frameCount()), static_cast<float>(c.gameTime())};
    for (const engine::Node* n : c.drawOrder())
        state.insert(state.end(),
                     {n->position().x, n->position().y, n->scaleX(), n->scaleY(), n->rotation(),
                      static_cast<float>(n->opacity()), static_cast<float>(n->numberOfRunningActions())});
    return state;
}

class LoopRedraw : public ::testing::TestWithParam<SDL_WindowEventID> {};

// A paused window that is uncovered (another window's image was on it) or mapped shows its last
// frame again; no game time passes for it, and nothing is drawn while nobody asks.
TEST_P(LoopRedraw, APausedWindowShowsItsLastFrameAgainWhenUncoveredOrShownWithoutStepping) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(30);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    g.turns(1);
    ASSERT_TRUE(g.loop().inBackground());
    const double lit = litShare(g.renderer());
    ASSERT_GT(lit, 0.5);
    const std::vector<float> before = sceneState(g.game().controller());

    // Covered by another window: what it left there stays until the game draws again.
    SDL_SetRenderDrawColor(g.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(g.renderer());
    SDL_RenderPresent(g.renderer());
    const std::uint64_t presented = g.loop().framesPresented();
    g.turns(5);
    EXPECT_EQ(litShare(g.renderer()), 0.0) << "nothing is drawn unasked in the background";
    EXPECT_EQ(g.loop().framesPresented(), presented);

    pushWindowEvent(GetParam());
    g.turns(1);
    EXPECT_EQ(g.loop().framesPresented(), presented + 1);
    EXPECT_NEAR(litShare(g.renderer()), lit, 0.01);
    EXPECT_EQ(sceneState(g.game().controller()), before) << "no frame of game time was made";
    g.turns(5);
    EXPECT_EQ(g.loop().framesPresented(), presented + 1) << "drawn once for one event";
    EXPECT_TRUE(g.loop().inBackground());
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopRedraw, ::testing::Values(SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN),
                         [](const auto& info) {
                             return std::string(info.param == SDL_WINDOWEVENT_EXPOSED ? "Exposed" : "Shown");
                         });

TEST(Loop, TerminatingFlushesTheStoreAndEndsTheRun) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(3);
    g.game().store().setBool("UnsavedKey", true);
    LoopGame::pushType(SDL_APP_TERMINATING);
    EXPECT_FALSE(g.loop().turn());
    EXPECT_THAT(harness::readFile(g.game().store().filePath()), ::testing::HasSubstr("UnsavedKey"));
}

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    bool isBack;
};

class LoopKeys : public ::testing::TestWithParam<KeyCase> {};

// On the main screen the back key ends the game.
TEST_P(LoopKeys, OnlyTheBackKeysGoBack) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(kListening);
    LoopGame::pushKeyUp(GetParam().key);
    g.turns(2);
    EXPECT_EQ(g.target().backs, GetParam().isBack ? 1 : 0);
    EXPECT_EQ(g.game().ended(), GetParam().isBack);
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopKeys,
                         ::testing::Values(KeyCase{"AndroidBack", SDLK_AC_BACK, true},
                                           KeyCase{"Escape", SDLK_ESCAPE, true},
                                           KeyCase{"Backspace", SDLK_BACKSPACE, true},
                                           KeyCase{"LetterA", SDLK_a, false},
                                           KeyCase{"Return", SDLK_RETURN, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Loop, OneFingerIsOneTouchEvenWhenSdlAlsoMakesAMouseOfIt) {
    LoopGame g({640, 480});
    ASSERT_TRUE(g.ok());
    g.turns(kListening);
    LoopGame::pushFinger(SDL_FINGERDOWN, 0.25f, 0.5f);
    LoopGame::pushMouse(SDL_MOUSEBUTTONDOWN, 160, 240, SDL_TOUCH_MOUSEID);
    LoopGame::pushFinger(SDL_FINGERMOTION, 0.5f, 0.5f);
    LoopGame::pushMouse(SDL_MOUSEMOTION, 320, 240, SDL_TOUCH_MOUSEID);
    LoopGame::pushFinger(SDL_FINGERUP, 0.5f, 0.75f);
    LoopGame::pushMouse(SDL_MOUSEBUTTONUP, 320, 360, SDL_TOUCH_MOUSEID);
    g.turns(1);
    const auto& t = g.target().touches;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(t[1].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(t[2].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(t[0].id, t[2].id);
    // Normalised finger positions are points of the game's frame.
    EXPECT_EQ(t[0].at, (engine::FramePoint{160, 240}));
    EXPECT_EQ(t[2].at, (engine::FramePoint{320, 360}));
}

TEST(Loop, ATouchInTheBackgroundIsDroppedNotDeliveredOnTheReturn) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(kListening);
    LoopGame::pushType(SDL_APP_DIDENTERBACKGROUND);
    g.turns(1);
    LoopGame::pushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
    LoopGame::pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    LoopGame::pushFinger(SDL_FINGERUP, 0.5f, 0.5f);
    LoopGame::pushMouse(SDL_MOUSEBUTTONUP, 10, 10);
    LoopGame::pushKeyUp(SDLK_AC_BACK);
    g.turns(3);
    LoopGame::pushType(SDL_APP_DIDENTERFOREGROUND);
    g.turns(3);
    EXPECT_TRUE(g.target().touches.empty());
    EXPECT_EQ(g.target().backs, 0);
    EXPECT_FALSE(g.game().ended());
}

TEST(Loop, AfterTheRenderDeviceIsLostTheNextFrameIsDrawnWithItsPictures) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(10);
    const std::size_t textures = g.loop().renderer().store().size();
    ASSERT_GT(textures, 0u);
    const double lit = litShare(g.renderer());
    ASSERT_GT(lit, 0.5) << "the main screen fills the window";

    engine::logsink::clear();
    LoopGame::pushType(SDL_RENDER_DEVICE_RESET);
    g.loop().pumpEvents();
    EXPECT_EQ(g.loop().renderer().store().size(), 0u) << "the lost textures are forgotten";
    g.turns(1);
    EXPECT_EQ(g.loop().renderer().store().size(), textures);
    EXPECT_NEAR(litShare(g.renderer()), lit, 0.05);
}

TEST(Loop, LowMemoryReleasesOnlyTheTexturesNotInUse) {
    LoopGame g;
    ASSERT_TRUE(g.ok());
    g.turns(3);
    const std::size_t inUse = g.loop().renderer().store().size();
    ASSERT_GT(inUse, 0u);
    ASSERT_NE(g.loop().renderer().streamer().texture("Indication1.png"), nullptr);  // not on this screen
    ASSERT_EQ(g.loop().renderer().store().size(), inUse + 1);
    g.turns(2);  // taken between frames, it counts as used by the frame after

    // Raised on the activity's thread, as Android does; the textures belong to the loop's.
    forgetTextureDestroyingThreads();
    std::thread activity([] { LoopGame::pushType(SDL_APP_LOWMEMORY); });
    activity.join();
    EXPECT_EQ(g.loop().renderer().store().size(), inUse + 1) << "nothing goes before the loop's turn";
    EXPECT_THAT(textureDestroyingThreads(), ::testing::IsEmpty());

    g.loop().pumpEvents();
    EXPECT_EQ(g.loop().renderer().store().size(), inUse);
    EXPECT_FALSE(g.loop().renderer().store().holds("Indication1.png"));
    EXPECT_THAT(textureDestroyingThreads(), ::testing::ElementsAre(std::this_thread::get_id()));
}

// The host is landscape: a window taller than wide shows the landscape game in a box across
// its middle, and a child can play a room through it.
TEST(Loop, APortraitWindowShowsTheLandscapeGameLetterboxedAndItsRoomsCanBeFinished) {
    LoopGame g({384, 512});
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.game().frameSize(), (engine::Size{384, 288}));
    EXPECT_EQ(g.loop().gameArea(), (engine::platform::PixelRect{0, 112, 384, 288}));
    EXPECT_EQ(g.game().controller().winSize(), (engine::Size{1024, 768}));

    g.turns(2);
    const SDL_Rect topBar{0, 0, 384, 112}, game{0, 112, 384, 288}, bottomBar{0, 400, 384, 112};
    EXPECT_EQ(litShare(g.renderer(), &topBar), 0.0);
    EXPECT_EQ(litShare(g.renderer(), &bottomBar), 0.0);
    EXPECT_GT(litShare(g.renderer(), &game), 0.9);

    // A click on a bar is not a touch.
    LoopGame::pushMouse(SDL_MOUSEBUTTONDOWN, 190, 40);
    LoopGame::pushMouse(SDL_MOUSEBUTTONUP, 190, 40);
    g.turns(1);
    EXPECT_TRUE(g.target().touches.empty());

    g.game().controller().replaceScene(Bathroom::createScene());
    g.turns(1);
    LoopPlayable playable(g);
    EXPECT_EQ(harness::cleanRoom(playable), "");
    EXPECT_FALSE(g.target().touches.empty());
}

}  // namespace
}  // namespace library_test
