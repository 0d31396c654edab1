// Start-up through the game's entry: the launch's store write and the audio device wait until
// the first frame is on screen; the store is written at once, the device opens beside the frames
// that follow; going to the background before that still writes the store.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "app/entry/Entry.h"
#include "engine/audio/LateAudioPlayer.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/audio/sdl/DeviceOpening.h"
#include "engine/store/KeyValueStore.h"
#include "harness/Files.h"
#include "tests/support/LoopFixture.h"

namespace library_test {
namespace {

bool audioOpen() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// What the entry's loop drives, with a look at the store file and the sound at each frame.
class WatchedStart : public app::GameSession {
public:
    WatchedStart(const app::GameSession::Config& config, std::unique_ptr<engine::AudioPlayer> audio,
                 std::function<void(int frame, WatchedStart&)> look)
        : app::GameSession(config, std::move(audio), nullptr), look_(std::move(look)) {
        launch();
    }
    void frame() override {
        look_(++frames_, *this);
        app::GameSession::frame();
    }
    bool ended() const override { return endsAtOnce || app::GameSession::ended(); }

    bool endsAtOnce = false;  // over before the loop's first frame
    std::string storeFile() const { return config().storeFolder + "/store.txt"; }
    app::GameSession& session() { return *this; }
    // The entry's player, whose device opens on a thread of its own: told open on the loop's
    // thread once it is handed over (asking SDL_mixer meanwhile would race the opening).
    bool soundHandedOver() {
        const auto* late = dynamic_cast<const engine::LateAudioPlayer*>(&game().audio());
        return late && late->isOpen();
    }

private:
    std::function<void(int, WatchedStart&)> look_;
    int frames_ = 0;
};

// Runs the entry in a 640 x 480 window over dummy drivers, storing in `dir`, with the target
// `extras` makes; for `frames` frames, or until the target ends the game.
int runEntryWith(const desktop_test::TempDir& dir, std::optional<std::uint64_t> frames,
                 const app::HostExtras& extras) {
    setDummyDrivers();
    ::setenv("TIDYNEST_DATA_DIR", dir.file("data").c_str(), 1);
    app::LaunchOptions options;
    options.window = {640, 480};
    options.windowGiven = true;
    options.seed = 5;
    options.frames = frames;
    const int status = app::runGame(options, &extras);
    ::unsetenv("TIDYNEST_DATA_DIR");
    return status;
}

// Runs the entry for `frames` frames, `look` called before each of the game's frames.
int runEntry(const desktop_test::TempDir& dir, std::uint64_t frames,
             std::function<void(int, WatchedStart&)> look) {
    app::HostExtras extras;
    extras.makeTarget = [&](const app::GameSession::Config& config,
                            std::unique_ptr<engine::AudioPlayer> audio) {
        return std::make_unique<WatchedStart>(config, std::move(audio), look);
    };
    return runEntryWith(dir, frames, extras);
}

TEST(StartUp, TheLaunchsStoreWriteComesRightAfterTheFirstFrameIsShownAndTheSoundSoonAfter) {
    desktop_test::TempDir dir;
    std::vector<std::string> store;
    std::vector<bool> sound, music;
    const int status = runEntry(dir, 30, [&](int frame, WatchedStart& s) {
        // Handed to the store's writer after the first present: the loop does not wait for it,
        // this look does.
        if (frame == 2) {
            EXPECT_TRUE(s.session().store().waitForWriter());
        }
        store.push_back(harness::readFile(s.storeFile()));
        sound.push_back(s.soundHandedOver());
        music.push_back(s.soundHandedOver() && audioOpen() && Mix_PlayingMusic());
    });
    ASSERT_EQ(status, 0);
    ASSERT_EQ(store.size(), 30u);
    EXPECT_EQ(store[0].find("AdScaleRatio"), std::string::npos) << "nothing written before the first present";
    EXPECT_FALSE(sound[0]) << "the device opens after the first present";
    EXPECT_NE(store[1].find("AdScaleRatio"), std::string::npos) << "on disk before the second frame";
    const auto opened = std::find(sound.begin(), sound.end(), true);
    ASSERT_NE(opened, sound.end()) << "the device opens while the game plays";
    const std::size_t at = static_cast<std::size_t>(opened - sound.begin());
    EXPECT_TRUE(music[at]) << "the music asked for at launch starts as the device opens";
    EXPECT_FLOAT_EQ(engine::KeyValueStore(dir.file("data")).getFloat("AdScaleRatio"), 1.0f);
}

// A device can take long to open (a tenth of a second where there is none): the frames go on
// meanwhile, and its player is handed over on the loop's thread.
TEST(StartUp, FramesGoOnWhileTheSoundDeviceOpens) {
    setDummyDrivers();
    std::string why;
    auto window = engine::platform::Window::open("test", {640, 480}, why);
    ASSERT_NE(window, nullptr) << why;
    desktop_test::TempDir dir;
    std::mutex m;
    std::condition_variable framed;
    int frames = 0;  // under m
    {
        app::GameSession::Config config;
        config.window = {640, 480};
        config.seed = 5;
        config.storeFolder = dir.file("data");
        auto late = std::make_unique<engine::LateAudioPlayer>();
        engine::LateAudioPlayer& sound = *late;
        WatchedStart game(config, std::move(late), [&](int frame, WatchedStart&) {
            const std::lock_guard<std::mutex> lock(m);
            frames = frame;
            framed.notify_all();
        });
        engine::platform::AppLoop loop(*window, game);
        engine::platform::AppLoop::Options options;
        options.frames = 60;
        bool waitedInVain = false;
        int openedAfter = -1, handedOverAt = -1;
        std::thread::id handedOverOn;
        // The player the device opens, told when the game takes it over (and sets its volumes).
        struct Opened : engine::SilentAudioPlayer {
            std::function<void(engine::AudioPlayer*)> taken;
            void setBackgroundMusicVolume(float volume) override {
                if (taken) std::exchange(taken, nullptr)(this);
                engine::SilentAudioPlayer::setBackgroundMusicVolume(volume);
            }
        };
        std::optional<engine::sdl::DeviceOpening> opening;
        // As the entry does: the device opens once the first frame is on screen.
        options.afterFirstPresent = [&](bool presented) {
            if (!presented) return;
            opening.emplace(
                [&]() -> std::unique_ptr<engine::AudioPlayer> {
                    std::unique_lock<std::mutex> lock(m);
                    // Ready only once the loop has drawn ten frames more: a loop that waited for
                    // the device would draw none.
                    const int from = frames;
                    waitedInVain =
                        !framed.wait_for(lock, std::chrono::seconds(20), [&] { return frames >= from + 10; });
                    openedAfter = frames;
                    auto player = std::make_unique<Opened>();
                    player->taken = [&](engine::AudioPlayer* handedOver) {
                        handedOverOn = std::this_thread::get_id();
                        const std::lock_guard<std::mutex> held(m);
                        handedOverAt = frames;
                        EXPECT_NE(handedOver, nullptr);
                    };
                    return player;
                },
                sound);
        };
        EXPECT_EQ(loop.run(options), 0);
        opening.reset();
        EXPECT_FALSE(waitedInVain) << "the frames stopped while the device was opening";
        EXPECT_EQ(handedOverOn, std::this_thread::get_id());
        EXPECT_GE(handedOverAt, openedAfter);
    }
    window.reset();
    SDL_Quit();
}

TEST(StartUp, GoingToTheBackgroundBeforeTheFirstFrameWritesTheLaunchsStore) {
    desktop_test::TempDir dir;
    std::string afterBackground;
    const int status = runEntry(dir, 2, [&](int frame, WatchedStart& s) {
        if (frame != 1) return;
        // As Android raises it: the filter handles it while the event is pushed.
        LoopGame::pushType(SDL_APP_WILLENTERBACKGROUND);
        afterBackground = harness::readFile(s.storeFile());
        LoopGame::pushType(SDL_APP_DIDENTERFOREGROUND);
    });
    ASSERT_EQ(status, 0);
    EXPECT_NE(afterBackground.find("AdScaleRatio"), std::string::npos)
        << "the process may be killed in the background: the launch's write is on disk";
}

TEST(StartUp, ARunThatEndsBeforeItsFirstFrameStillWritesTheLaunchsStore) {
    desktop_test::TempDir dir;
    app::HostExtras extras;
    int frames = 0;
    extras.makeTarget = [&](const app::GameSession::Config& config,
                            std::unique_ptr<engine::AudioPlayer> audio) {
        auto target =
            std::make_unique<WatchedStart>(config, std::move(audio), [&](int, WatchedStart&) { ++frames; });
        target->endsAtOnce = true;  // as when the host ends the game before anything is drawn
        return target;
    };
    ASSERT_EQ(runEntryWith(dir, std::nullopt, extras), 0);
    EXPECT_EQ(frames, 0);
    EXPECT_NE(harness::readFile(dir.file("data/store.txt")).find("AdScaleRatio"), std::string::npos);
}

}  // namespace
}  // namespace library_test
