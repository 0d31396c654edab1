// A steady frame allocates nothing: once a screen has run for a while, a frame (actions, timers,
// particles) and its draw list reuse what earlier frames grew, on every screen. Counted with a
// counting operator new; a count is not a time. Under AddressSanitizer, whose own allocator this
// would replace and whose builds take actions from the heap, the test is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/Globals.h"
#include "engine/render/DrawList.h"
#include "harness/GameHarness.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

#if defined(__SANITIZE_ADDRESS__)
#define TIDYNEST_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDYNEST_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef TIDYNEST_COUNTS_ALLOCATIONS
#define TIDYNEST_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

#if TIDYNEST_COUNTS_ALLOCATIONS
// Replacing the global operator new and delete together, over malloc and free, is what the
// warning cannot tell from a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

struct SteadyScreen {
    const char* name;
    std::shared_ptr<engine::Scene> (*factory)();
    int level;  // whichLevel before the build
};

class SteadyFrame : public ::testing::TestWithParam<SteadyScreen> {};

TEST_P(SteadyFrame, AllocatesNothing) {
    if (!TIDYNEST_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    constexpr double kSettle = 25.0;  // entry moves done, hint loops several rounds in
    constexpr int kCounted = 600;     // ten seconds: every timer of the screen fires in them
    harness::GameHarness game(harness::GameHarness::Options::in(harness::kWide));
    whichLevel = GetParam().level;
    game.controller().replaceScene(GetParam().factory());
    std::vector<engine::DrawItem> list;
    for (double t = 0; t < kSettle; t += harness::Playable::kFrameSeconds) {
        game.frame();
        engine::buildDrawList(game.controller(), list);
    }
    // The counter counts every thread: the launch's save, on the store's writer thread, is done
    // first (on a loaded machine it can still be under way after the frames above).
    ASSERT_TRUE(game.store().waitForWriter());
    const long before = g_allocations.load();
    for (int f = 0; f < kCounted; ++f) {
        game.frame();
        engine::buildDrawList(game.controller(), list);
    }
    EXPECT_EQ(g_allocations.load() - before, 0) << "in " << kCounted << " frames";
    EXPECT_FALSE(list.empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, SteadyFrame,
                         ::testing::Values(SteadyScreen{"Main", &MainScreen::createScene, 0},
                                           SteadyScreen{"Level", &LevelScreen::createScene, 4},
                                           SteadyScreen{"Bathroom", &Bathroom::createScene, 0},
                                           SteadyScreen{"BathroomCloseUp", &Bathroom_Zoom::createScene, 0},
                                           SteadyScreen{"Bedroom", &BedRoom::createScene, 0},
                                           SteadyScreen{"FoodTable", &FoodTable::createScene, 0},
                                           SteadyScreen{"Kitchen", &Kitchen::createScene, 0},
                                           SteadyScreen{"StudyRoom", &StudyRoom::createScene, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
