#pragma once
// What must hold after every input the game gets, whatever the input was. A break prints one
// line saying what broke and aborts, so the fuzzer keeps the input that caused it.
//
//   - one running scene, in no parent; while a fade runs, just its two scenes inside it;
//   - a scene that has left the screen is freed;
//   - at most one screen per scene, and at most one GameApp, the shared application;
//   - in a room: no count above its stage's total, no piece counted twice (a count never
//     exceeds the pieces that look clean), selectedItem and selectedTool within range or -1;
//   - the chosen room number and the card on show within range.
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "harness/GameHarness.h"

namespace fuzzing {

class GameInvariants {
public:
    // Checks the game as it stands; aborts on a break.
    void check(harness::GameHarness& game);
    // Forgets the scenes seen so far (a relaunch frees them all).
    void forgetScenes() { seen_.clear(); }
    // Forgets everything, for a run from a cleared log.
    void reset() {
        seen_.clear();
        logSeen_ = 0;
    }

private:
    void checkScenes(harness::GameHarness& game);
    std::vector<std::weak_ptr<engine::Node>> seen_;
    std::size_t logSeen_ = 0;  // log entries already read
};

// Aborts with "game invariant broken: <what>".
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace fuzzing
