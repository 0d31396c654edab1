// Start-up through the game's entry: the launch's store write and the audio device wait until
// the first frame is on screen, and then come at once; going to the background before that
// still writes the store.
#include <fstream>
#include <sstream>

#include "app/entry/Entry.h"
#include "engine/store/KeyValueStore.h"
#include "tests/library/LoopFixture.h"

namespace library_test {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool audioOpen() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// What the entry's loop drives, with a look at the store file and the sound at each frame.
class WatchedStart : public app::GameSession {
public:
    WatchedStart(const app::GameSession::Config& config, engine::AudioPlayer& audio,
                 std::function<void(int frame, WatchedStart&)> look)
        : app::GameSession(config, audio, nullptr), look_(std::move(look)) {
        launch();
    }
    void frame() override {
        look_(++frames_, *this);
        app::GameSession::frame();
    }
    bool ended() const override { return endsAtOnce || app::GameSession::ended(); }

    bool endsAtOnce = false;  // over before the loop's first frame
    std::string storeFile() const { return config().storeFolder + "/store.txt"; }
    app::GameSession& game() { return *this; }

private:
    std::function<void(int, WatchedStart&)> look_;
    int frames_ = 0;
};

// Runs the entry for `frames` frames, `look` called before each of the game's frames.
int runEntry(const desktop_test::TempDir& dir, std::uint64_t frames, std::function<void(int, WatchedStart&)> look) {
    setDummyDrivers();
    ::setenv("TIDYNEST_DATA_DIR", dir.file("data").c_str(), 1);
    app::LaunchOptions options;
    options.window = {640, 480};
    options.windowGiven = true;
    options.seed = 5;
    options.frames = frames;
    app::HostExtras extras;
    extras.makeTarget = [&](const app::GameSession::Config& config, engine::AudioPlayer& audio) {
        return std::make_unique<WatchedStart>(config, audio, look);
    };
    const int status = app::runGame(options, &extras);
    ::unsetenv("TIDYNEST_DATA_DIR");
    return status;
}

TEST(StartUp, TheLaunchsStoreWriteAndTheAudioDeviceComeRightAfterTheFirstFrameIsShown) {
    desktop_test::TempDir dir;
    std::vector<std::string> store;
    std::vector<bool> sound, music;
    const int status = runEntry(dir, 3, [&](int, WatchedStart& s) {
        store.push_back(fileText(s.storeFile()));
        sound.push_back(audioOpen());
        music.push_back(audioOpen() && Mix_PlayingMusic());
    });
    ASSERT_EQ(status, 0);
    ASSERT_EQ(store.size(), 3u);
    EXPECT_EQ(store[0].find("AdScaleRatio"), std::string::npos) << "nothing written before the first present";
    EXPECT_FALSE(sound[0]) << "the device opens after the first present";
    EXPECT_NE(store[1].find("AdScaleRatio"), std::string::npos) << "on disk before the second frame";
    EXPECT_TRUE(sound[1]);
    EXPECT_TRUE(music[1]) << "the music asked for at launch starts when the device opens";
    EXPECT_FLOAT_EQ(engine::KeyValueStore(dir.file("data")).getFloat("AdScaleRatio"), 1.0f);
}

TEST(StartUp, GoingToTheBackgroundBeforeTheFirstFrameWritesTheLaunchsStore) {
    desktop_test::TempDir dir;
    std::string afterBackground;
    const int status = runEntry(dir, 2, [&](int frame, WatchedStart& s) {
        if (frame != 1) return;
        // As Android raises it: the filter handles it while the event is pushed.
        LoopGame::pushType(SDL_APP_WILLENTERBACKGROUND);
        afterBackground = fileText(s.storeFile());
        LoopGame::pushType(SDL_APP_DIDENTERFOREGROUND);
    });
    ASSERT_EQ(status, 0);
    EXPECT_NE(afterBackground.find("AdScaleRatio"), std::string::npos)
        << "the process may be killed in the background: the launch's write is on disk";
}

TEST(StartUp, ARunThatEndsBeforeItsFirstFrameStillWritesTheLaunchsStore) {
    desktop_test::TempDir dir;
    setDummyDrivers();
    ::setenv("TIDYNEST_DATA_DIR", dir.file("data").c_str(), 1);
    app::LaunchOptions options;
    options.window = {640, 480};
    options.windowGiven = true;
    options.seed = 5;
    app::HostExtras extras;
    int frames = 0;
    extras.makeTarget = [&](const app::GameSession::Config& config, engine::AudioPlayer& audio) {
        auto target = std::make_unique<WatchedStart>(config, audio, [&](int, WatchedStart&) { ++frames; });
        target->endsAtOnce = true;  // as when the host ends the game before anything is drawn
        return target;
    };
    const int status = app::runGame(options, &extras);
    ::unsetenv("TIDYNEST_DATA_DIR");
    ASSERT_EQ(status, 0);
    EXPECT_EQ(frames, 0);
    EXPECT_NE(fileText(dir.file("data/store.txt")).find("AdScaleRatio"), std::string::npos);
}

}  // namespace
}  // namespace library_test
