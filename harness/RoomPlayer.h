#pragma once
// Plays a cleaning room the way a child does: it looks where things are drawn, puts a finger
// there, drags, rubs and taps, and lets time pass. It only touches points inside the window.
// The headless player and the room tests share it.
#include <string>

#include "engine/core/Geometry.h"
#include "harness/GameHarness.h"
#include "harness/Playable.h"
#include "rooms/Room.h"

namespace harness {

class RoomPlayer {
public:
    explicit RoomPlayer(Playable& game) : game_(game) {}

    Room* room() const;
    // Design point where a point of the room layer is drawn.
    engine::Vec2 onScreen(engine::Vec2 roomPoint) const;
    // Whether a design point lies inside the window.
    bool inWindow(engine::Vec2 designPoint) const;
    // The middle of the part of `node` that the window shows, in design units.
    engine::Vec2 visibleMiddle(const engine::Node* node) const;

    // Waits out the opening 2 s without input.
    void waitUntilInteractive();
    // Drags pieces into the bin until the rubbish stage ends (or no reachable piece is left).
    bool binAllRubbish();
    // Drags the piece under the finger at piece `i`'s drawn centre into the bin; false if the
    // touch picked nothing.
    bool binRubbish(std::size_t i);
    // Waits until panel item `index` stands still on screen.
    bool waitForPanelItem(int index, double timeout = 5.0);
    // Cleans every dirty piece of the tool's kind; false when a piece cannot be reached.
    bool rubWith(int tool);
    bool tapWith(int tool);
    // The whole room from its build to the completion burst.
    bool playToCompletion();

    const std::string& problem() const { return problem_; }

private:
    bool fail(const std::string& why);
    bool pickTool(int tool);
    // Where the finger goes so that `tool` (which rides above or below the finger) covers `target`.
    engine::Vec2 fingerFor(int tool, engine::Vec2 target) const;
    void glide(engine::Vec2 from, engine::Vec2 to, int steps);
    engine::Vec2 clampToWindow(engine::Vec2 p) const;

    Playable& game_;
    std::string problem_;
    engine::Vec2 finger_;
};

}  // namespace harness
