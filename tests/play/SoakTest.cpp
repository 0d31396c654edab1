// Soak: a thousand scene changes through every screen in simulated time. Whatever a screen
// builds must go with it: each scene that leaves is freed, the running tree holds as many nodes
// each time a screen comes back as the first time, and the process's resident memory, measured
// once the caches are warm, comes back to the same level. In the sanitizer run LeakSanitizer
// checks the rest at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/screen/TransitionFade.h"
#include "harness/GameHarness.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/support/ProcessMemory.h"

namespace {

using harness::GameHarness;

constexpr int kSceneChanges = 1000;
constexpr int kWarmUpRounds = 2;  // pictures, particle files and allocator pools fill up
constexpr double kListensAfter = 2.1;
constexpr double kArrivalTimeout = 10.0;  // simulated seconds
// Resident memory may wobble by allocator slack, never grow with the number of rounds.
constexpr long kRssMarginBytes = 2L * 1024 * 1024;

using harness::residentBytes;

engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Rect box = GameHarness::screenBox(node);
    return {box.midX(), box.midY()};
}

class Soak : public ::testing::Test {
protected:
    GameHarness game;
    int changes = 0;
    // Nodes in the running tree at each arrival of one round, in route order.
    std::vector<std::size_t> roundNodes;
    std::weak_ptr<engine::Node> lastScene;
    int unfreedScenes = 0;
    int firstUnfreed = -1;  // the change after which a scene was first not freed

    // Lets time pass until a T stands alone on screen, then checks that the scene before it
    // was freed and notes the node count.
    template <class T>
    T* arrive() {
        for (double t = 0; t < kArrivalTimeout && !(game.screenAs<T>() && !game.isFading()); t += 1.0 / 60)
            game.frame();
        T* screen = game.screenAs<T>();
        if (!screen || game.isFading()) {
            ADD_FAILURE() << "change " << changes << " did not arrive";
            return nullptr;
        }
        ++changes;
        if (!lastScene.expired() && unfreedScenes++ == 0) firstUnfreed = changes;
        lastScene = game.scene()->handle();
        roundNodes.push_back(game.controller().liveNodeCount());
        return screen;
    }

    // The way a room's next button leads on.
    void nextRoom(std::shared_ptr<engine::Scene> (*createScene)()) {
        game.advance(0.5);
        game.controller().replaceScene(engine::TransitionFade::create(1.0, createScene()));
    }

    // Main screen, level selection, every room in the next-button chain, and back by keys.
    bool round() {
        auto* main = arrive<MainScreen>();
        if (!main) return false;
        game.advance(kListensAfter);
        game.tap(middleOf(main->playButton));

        auto* levels = arrive<LevelScreen>();
        if (!levels) return false;
        game.advance(kListensAfter);
        game.tap(middleOf(levels->levelCards[static_cast<std::size_t>(levels->shownIndex)].get()));

        if (!arrive<Bathroom>()) return false;
        nextRoom(&Bathroom_Zoom::createScene);
        if (!arrive<Bathroom_Zoom>()) return false;
        nextRoom(&BedRoom::createScene);
        if (!arrive<BedRoom>()) return false;
        nextRoom(&FoodTable::createScene);
        if (!arrive<FoodTable>()) return false;
        nextRoom(&Kitchen::createScene);
        if (!arrive<Kitchen>()) return false;
        nextRoom(&StudyRoom::createScene);
        if (!arrive<StudyRoom>()) return false;
        game.advance(kListensAfter);
        game.back();

        if (!arrive<LevelScreen>()) return false;
        game.advance(kListensAfter);
        game.back();
        return true;
    }
};

TEST_F(Soak, AThousandSceneChangesThroughEveryScreenLeaveNodesAndMemoryFlat) {
    std::vector<std::size_t> firstRound;
    long warmResident = 0;
    int rounds = 0;
    while (changes < kSceneChanges) {
        roundNodes.clear();
        ASSERT_TRUE(round()) << "round " << rounds;
        ++rounds;
        if (rounds == 1)
            firstRound = roundNodes;
        else
            EXPECT_EQ(roundNodes, firstRound) << "round " << rounds << " left nodes behind or lost some";
        // The test doubles remember every call and the log sink keeps lines up to its cap;
        // they are emptied so that what is measured is the game's own memory.
        game.audio().clear();
        game.host().clear();
        engine::logsink::clear();
        if (rounds == kWarmUpRounds) warmResident = residentBytes();
    }
    arrive<MainScreen>();  // the last round's way home
    EXPECT_GE(changes, kSceneChanges);
    EXPECT_EQ(unfreedScenes, 0) << "scenes that left but were not freed, the first before change "
                                << firstUnfreed;

    const long resident = residentBytes();
    ASSERT_GT(warmResident, 0) << "/proc/self/statm cannot be read";
    std::printf(
        "%d scene changes in %d rounds over %.0f s of game time; resident memory %ld KiB after warm-up, "
        "%ld KiB at the end\n",
        changes, rounds, game.now(), warmResident / 1024, resident / 1024);
#ifdef TIDYNEST_UNDER_ASAN
    // AddressSanitizer holds freed memory in quarantine, so resident memory says nothing here;
    // LeakSanitizer checks the memory of this run at exit instead.
#else
    EXPECT_LE(resident, warmResident + kRssMarginBytes)
        << "resident memory grew from " << warmResident / 1024 << " KiB after warm-up to " << resident / 1024
        << " KiB after " << changes << " scene changes";
#endif
}

}  // namespace
