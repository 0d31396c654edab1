// Soak: whole games played one after another in one process, as a child plays them (every room
// cleaned by touches, each next button, back to the level selection), drawn offscreen as they
// run, over one store folder that every game reads and rewrites. Whatever a game builds must go
// with it: at each moment of the tour every game has as many nodes in the running tree as the
// first, nothing of a game outlives it, and the heap in use and the process's resident memory,
// measured once the caches are warm, come back to the same level after each game. In the
// sanitizer run LeakSanitizer checks the rest at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/sdl/Offscreen.h"
#include "harness/GameHarness.h"
#include "tests/support/OffscreenFixture.h"
#include "tests/support/ProcessMemory.h"
#include "tools/headless/Tour.h"

namespace {

constexpr int kGames = 20;
constexpr int kWarmUpGames = 2;  // pictures, textures, particle files and allocator pools fill up

// TIDYNEST_SOAK_GAMES plays fewer (at least one after the warm-up): under CPU emulation twenty
// games take many minutes, and a few show the same leak.
int gamesToPlay() {
    const char* asked = std::getenv("TIDYNEST_SOAK_GAMES");
    const int n = asked ? std::atoi(asked) : 0;
    return n > kWarmUpGames ? std::min(n, kGames) : kGames;
}
constexpr int kDrawEvery = 180;  // frames between two offscreen drawings (every 3 s of play)
// Resident memory may wobble by allocator slack, never grow with the number of games. Measured at
// rest and without mapped files' pages it stays within a tenth of a megabyte; the allowance is
// for the allocators of other machines (a step of 3 MB was seen under emulation once, before
// freed pictures were given back).
constexpr long kRssMarginBytes = 4L * 1024 * 1024;
constexpr long kMedianMarginBytes = 2L * 1024 * 1024;
// The heap in use, measured at rest, moves by a few kilobytes from one game to the next.
constexpr long kHeapMedianMarginBytes = 512L * 1024;
// Under qemu-user (a cross build's tests) the process's resident pages are the emulator's too,
// and its own heap grows with every game (about 800 KB a game for a 32-bit ARM guest, while the
// game's heap stayed within kilobytes): there the heap in use is what shows a leak.
constexpr bool kEmulated = sizeof(TIDYNEST_RUNNER_EMULATOR) > 1;

using harness::heapInUseBytes;
using harness::residentBytes;

// The median of `figures` after the warm-up, the upper one of an even count.
long laterMedian(const std::vector<long>& figures) {
    std::vector<long> later(figures.begin() + kWarmUpGames, figures.end());
    std::nth_element(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(later.size() / 2),
                     later.end());
    return later[later.size() / 2];
}

// The harness, drawn offscreen every few frames, as a device draws while the child plays.
class DrawnGame : public harness::Playable {
public:
    DrawnGame(harness::GameHarness& game, engine::sdl::OffscreenRenderer& screen)
        : game_(game), screen_(screen) {}
    engine::ScreenController& controller() override { return game_.controller(); }
    engine::Node* screen() const override { return game_.screen(); }
    void frame() override {
        game_.frame();
        if (++frames_ % kDrawEvery == 0) screen_.render(game_.controller());
    }
    void touchDown(engine::Vec2 p, int id = 0) override { game_.touchDown(p, id); }
    void touchMove(engine::Vec2 p, int id = 0) override { game_.touchMove(p, id); }
    void touchUp(engine::Vec2 p, int id = 0) override { game_.touchUp(p, id); }
    long drawings() const { return frames_ / kDrawEvery; }

private:
    harness::GameHarness& game_;
    engine::sdl::OffscreenRenderer& screen_;
    long frames_ = 0;
};

// At each moment of the tour: draws it and notes the nodes in the running tree.
class CountingCamera : public headless::Camera {
public:
    CountingCamera(harness::GameHarness& game, engine::sdl::OffscreenRenderer& screen)
        : game_(game), screen_(screen) {}
    void shoot(const std::string& moment) override {
        screen_.render(game_.controller());
        counts.push_back(moment + " " + std::to_string(game_.controller().liveNodeCount()));
    }
    std::vector<std::string> counts;  // "<moment> <nodes>", in tour order

private:
    harness::GameHarness& game_;
    engine::sdl::OffscreenRenderer& screen_;
};

// Measured at rest. The drawings share one renderer across games, so after a game it still holds
// the textures of that game's last drawn screen, and which they are (a curtain frame decoded
// ahead or not, one being filled) depends on the worker's pace under the machine's load: a few
// megabytes either way. The worker is let finish what it was decoding, then what was on its way
// is dropped and the textures of the game that ended are released, as a new process would start
// without them; the next game makes its own.
void settle(engine::sdl::PictureStreamer& pictures) {
    pictures.waitForDecodes();
    pictures.deviceLost();
    pictures.waitForDecodes();
    EXPECT_EQ(pictures.onTheirWay(), 0u);
}

TEST(WholeGameSoak, TwentyWholeGamesDrawnInOneProcessLeaveNodesAndMemoryFlat) {
    desktop_test::TempDir storeFolder;  // every game reads and rewrites the same store
    engine::sdl::OffscreenRenderer screen(static_cast<int>(harness::kWide.width),
                                          static_cast<int>(harness::kWide.height));
    ASSERT_TRUE(screen.ok());

    std::vector<std::string> firstCounts;
    std::weak_ptr<engine::Node> lastGamesScene;
    std::vector<long> residentAfter, heapAfter;
    long drawings = 0;
    double gameSeconds = 0;
    const int games = gamesToPlay();
    for (int g = 0; g < games; ++g) {
        SCOPED_TRACE("game " + std::to_string(g + 1));
        {
            harness::GameHarness::Options options;
            options.storeFolder = storeFolder.path().string();
            harness::GameHarness game(options);
            DrawnGame drawn(game, screen);
            CountingCamera camera(game, screen);
            const headless::TourOutcome tour = headless::playWholeGame(drawn, camera);
            ASSERT_TRUE(tour.allComplete()) << tour.problem;
            ASSERT_TRUE(game.store().has("AdScaleRatio")) << "every launch writes the store";
            if (g == 0)
                firstCounts = camera.counts;
            else
                EXPECT_EQ(camera.counts, firstCounts) << "a game left nodes behind or lost some";
            drawings += drawn.drawings();
            gameSeconds += game.now();
            lastGamesScene = game.scene()->handle();
            // The test doubles remember every call and the log sink keeps lines up to its cap;
            // they are emptied so that what is measured is the game's own memory.
            game.audio().clear();
            game.host().clear();
        }
        EXPECT_TRUE(lastGamesScene.expired()) << "the last scene of a game outlived it";
        engine::logsink::clear();
        settle(screen.streamer());
        residentAfter.push_back(residentBytes());
        heapAfter.push_back(heapInUseBytes());
    }
    ASSERT_GT(residentAfter.back(), 0) << "/proc/self/statm cannot be read";

    const long warm = residentAfter[kWarmUpGames - 1];
    const long warmHeap = heapAfter[kWarmUpGames - 1];
    long highest = 0;
    for (long r : residentAfter) highest = std::max(highest, r);
    std::printf(
        "%d whole games, %.0f s of game time, %ld offscreen drawings; resident memory %ld KiB after warm-up, "
        "at most %ld KiB after any later game, %ld KiB at the end; %s nodes at the first moment\n",
        games, gameSeconds, drawings, warm / 1024, highest / 1024, residentAfter.back() / 1024,
        firstCounts.empty() ? "?" : firstCounts.front().c_str());
    std::printf("after each game, KiB resident / in the heap:");
    for (std::size_t g = 0; g < residentAfter.size(); ++g)
        std::printf(" %ld/%ld", residentAfter[g] / 1024, heapAfter[g] / 1024);
    std::printf("\n");
#ifdef TIDYNEST_UNDER_ASAN
    // AddressSanitizer holds freed memory in quarantine, so resident memory says nothing here;
    // LeakSanitizer checks the memory of this run at exit instead.
#else
    // Growth with the number of games moves the median of the later games; one game measured
    // while something passing holds a few megabytes (seen once or twice in twenty, in loaded runs
    // only) moves only its own figure, which must still stay under twice the allowance.
    ASSERT_GT(warmHeap, 0) << "glibc's heap figures cannot be read";
    const long heapMedian = laterMedian(heapAfter);
    EXPECT_LE(heapMedian, warmHeap + kHeapMedianMarginBytes)
        << "the heap in use grew from " << warmHeap / 1024 << " KiB after warm-up to a median of "
        << heapMedian / 1024 << " KiB over the later games";
    for (std::size_t g = kWarmUpGames; g < heapAfter.size(); ++g)
        EXPECT_LE(heapAfter[g], warmHeap + 2 * kRssMarginBytes)
            << "the heap in use grew from " << warmHeap / 1024 << " KiB after warm-up to "
            << heapAfter[g] / 1024 << " KiB after game " << g + 1;
    if (kEmulated) return;
    const long median = laterMedian(residentAfter);
    EXPECT_LE(median, warm + kMedianMarginBytes)
        << "resident memory grew from " << warm / 1024 << " KiB after warm-up to a median of "
        << median / 1024 << " KiB over the later games";
    for (std::size_t g = kWarmUpGames; g < residentAfter.size(); ++g)
        EXPECT_LE(residentAfter[g], warm + 2 * kRssMarginBytes)
            << "resident memory grew from " << warm / 1024 << " KiB after warm-up to "
            << residentAfter[g] / 1024 << " KiB after game " << g + 1;
#endif
}

}  // namespace
