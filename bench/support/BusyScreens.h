#pragma once
// Every screen of the game at its busiest moment, for the frame and render benchmarks.
//
//   main screen    the entry: elastic jumps, the title and play loops, three wobbles, the eyelids,
//                  and the play tap's sparkle burst at its fullest
//   level screen   coming back from a room: the loading curtain's frames over the card, the
//                  three wobbles, and the card tap's burst at its fullest
//   each room      the rubbish hint loop (the kitchen's 18 markers spin and blink), a dozen
//                  tool-complete bursts and the room-complete burst, all at their fullest
//   close-up       both jugs pouring, a dozen tool-complete bursts and the room-complete burst
//
// Bursts run out within a second, so a benchmark calls refresh() before every window of
// kWindowFrames frames (outside the timing): it puts fresh bursts in at their fullest and, on
// the menus, builds the screen again so its entry moves are always under way.
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchGame.h"
#include "engine/scene/Scene.h"

namespace bench {

struct BusyScreen {
    std::string name;
    std::shared_ptr<engine::Scene> (*factory)() = nullptr;
    int whichLevel = 0;  // set before the build (the level screen shows that room's card)
    double settle = 0;   // game time from the build to the busy moment
    int toolBursts = 0;  // tool-complete bursts kept at their fullest
    bool completionBurst = false;
    bool pouring = false;  // the close-up's two jug streams run
    bool rebuildEachWindow = false;
};

inline constexpr int kWindowFrames = 12;

// The eight screens: main, level, the five rooms and the bathroom close-up.
const std::vector<BusyScreen>& busyScreens();

// Keeps one screen at its busy moment in `game`.
class BusyMoment {
public:
    BusyMoment(BenchGame& game, const BusyScreen& screen);
    // Brings back what wore off since the last call; call it every kWindowFrames frames.
    void refresh();
    int particleCount() const;

private:
    void build();
    void replaceBursts();

    BenchGame& game_;
    const BusyScreen& screen_;
    std::vector<engine::Node*> bursts_;
};

}  // namespace bench
