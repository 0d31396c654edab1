// How a run of the loop ends while the host keeps raising events on its own thread: no lock of
// the loop is held while SDL tears down what the run made, so SDL's own locks, held by a thread
// inside SDL_PushEvent while the filter runs, never meet one of ours; and a termination signal,
// which SDL turns into a quit event, ends the run wherever it is.
#include <csignal>
#include <filesystem>
#include <thread>

#include "app/entry/Entry.h"
#include "tests/support/LoopFixture.h"

namespace library_test {
namespace {

// The game, with a host thread beside it that raises lifecycle events every millisecond from
// the moment the game is made until the run destroys it: through the end of the loop's run, the
// screenshot and its renderer's teardown, and the loop's own end.
class HostPushingTarget : public app::GameSession {
public:
    HostPushingTarget(const app::GameSession::Config& config, std::unique_ptr<engine::AudioPlayer> audio)
        : app::GameSession(config, std::move(audio), nullptr) {
        launch();
        host_ = std::thread([this] {
            static constexpr Uint32 kEvents[] = {SDL_APP_LOWMEMORY, SDL_APP_WILLENTERBACKGROUND,
                                                 SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
                                                 SDL_APP_DIDENTERFOREGROUND};
            for (unsigned i = 0; !stop_; ++i) {
                LoopGame::pushType(kEvents[i % std::size(kEvents)]);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~HostPushingTarget() override {
        stop_ = true;
        host_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread host_;
};

// A hang here is a deadlock, and fails by the test's timeout.
TEST(Loop, RunsWithAScreenshotEndWhileTheHostRaisesEventsEveryMillisecond) {
    constexpr int kRuns = 100;
    setDummyDrivers();
    desktop_test::TempDir dir;
    ::setenv("TIDYNEST_DATA_DIR", dir.file("data").c_str(), 1);
    app::HostExtras extras;
    extras.makeTarget = [](const app::GameSession::Config& config,
                           std::unique_ptr<engine::AudioPlayer> audio) {
        return std::make_unique<HostPushingTarget>(config, std::move(audio));
    };
    app::LaunchOptions options;
    options.window = {160, 120};
    options.windowGiven = true;
    options.seed = 1;
    options.frames = 3;
    for (int run = 0; run < kRuns; ++run) {
        options.screenshot = dir.file("shot-" + std::to_string(run % 2) + ".png");
        std::filesystem::remove(options.screenshot);
        ASSERT_EQ(app::runGame(options, &extras), 0) << "run " << run;
        ASSERT_TRUE(std::filesystem::exists(options.screenshot)) << "run " << run;
    }
    ::unsetenv("TIDYNEST_DATA_DIR");
}

class LoopSigterm : public ::testing::TestWithParam<bool> {};

// SDL turns SIGTERM into a quit event; the loop reads it whether it is making frames or asleep
// on events in the background.
TEST_P(LoopSigterm, EndsTheRun) {
    const bool inBackground = GetParam();
    LoopGame g;
    ASSERT_TRUE(g.ok());
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL has no handler of its own for SIGTERM here";
    g.turns(3);
    if (inBackground) {
        LoopGame::pushType(SDL_APP_DIDENTERBACKGROUND);
        g.turns(1);
        ASSERT_TRUE(g.loop().inBackground());
        std::raise(SIGTERM);
    } else {
        g.target().duringFrame = [&g] {
            if (g.game().framesRun() == 6) std::raise(SIGTERM);
        };
    }
    // Ten seconds of frames, which the signal ends long before; asleep, only the signal can end
    // the run (a loop that missed it fails by the test's timeout).
    constexpr std::uint64_t kLongRun = 600;
    EXPECT_EQ(g.loop().run({kLongRun}), 0);
    EXPECT_TRUE(g.loop().over());
    EXPECT_LE(g.game().framesRun(), inBackground ? 3u : 8u);
    g.target().duringFrame = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopSigterm, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "Asleep" : "MakingFrames");
});

}  // namespace
}  // namespace library_test
