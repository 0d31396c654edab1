#pragma once
// Plays the bathroom close-up the way a child does: it waits for each tool to rest on the
// panel, puts a finger on it, carries it (the tool rides 100 above the finger) to where the
// dirt is drawn, taps, rubs or pours, lifts and lets time pass. It only touches points inside
// the window. The close-up tests, the whole-game test and the headless player share it.
#include <string>

#include "engine/core/Geometry.h"
#include "harness/GameHarness.h"
#include "harness/Playable.h"
#include "harness/RoomPlayer.h"
#include "rooms/Bathroom_Zoom.h"

namespace harness {

class ZoomPlayer {
public:
    static constexpr int kSpray = 0, kJug1 = 1, kBrush = 2, kJug2 = 3;

    explicit ZoomPlayer(Playable& game) : game_(game), frame_(game) {}

    Bathroom_Zoom* room() const;
    engine::Sprite* tool(int i) const;
    // Design point where a point of the room layer is drawn.
    engine::Vec2 onScreen(engine::Vec2 roomPoint) const { return frame_.onScreen(roomPoint); }
    engine::Vec2 finger() const { return finger_; }

    void waitUntilInteractive() { frame_.waitUntilInteractive(); }
    // Waits for the tool to rest on screen and puts a finger down on it (the finger stays down).
    bool pickTool(int tool);
    // Where the finger goes, in design units, so that the tool in hand has the middle of its
    // box on `roomTarget`.
    engine::Vec2 fingerFor(int tool, engine::Vec2 roomTarget) const;
    // Moves the finger that is down to `to` in `steps` move events, a frame after each.
    void glide(engine::Vec2 to, int steps = 12);
    void lift();

    // The four stages, each from picking its tool to the next tool's arrival (or completion).
    bool tapGreenDirt();
    bool pourOnStain();
    bool rubWallDirt();
    bool pourOnFloor();
    // The whole room from its build to the next button's pulse, with touches live again.
    bool playToCompletion();

    const std::string& problem() const { return problem_.empty() ? frame_.problem() : problem_; }

private:
    bool fail(const std::string& why);
    engine::Vec2 clampToWindow(engine::Vec2 p) const;

    Playable& game_;
    RoomPlayer frame_;  // what every room shares: finding the room, waiting for panel items
    std::string problem_;
    engine::Vec2 finger_;
};

}  // namespace harness
