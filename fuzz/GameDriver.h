#pragma once
// Plays one fuzz input into a freshly launched game: the bytes decode into a stream of inputs a
// device can deliver (touches with any id, at any point, in any phase order; keys; background and
// foreground; frames of any length) and into touches aimed at what the screen shows (buttons,
// cards, rubbish, tools, dirt, the bin's mouth) and a child's use of a tool, so the stream can
// clean every room and reach every screen. After every input the game invariants are checked. When the
// game ends (the main screen's back key) it is launched again over the same store.
//
// Layout, front to back: window shape, random seed, the screen to start on, then operations
// until the bytes run out or the frame budget is spent. A start other than the main screen is
// entered as the game enters it (its own scene factory, through a one-second fade, then the 2 s
// until it listens), so an input spends its frames where it plays, not on the way there; the
// screen an input starts on does not count as reached (ScreenTally counts what play leads to). Each operation
// is one byte (its code, modulo the operation count) and its arguments; fuzz/make_seeds.py writes the same
// layout. With TIDYNEST_FUZZ_TRACE set in the environment, each operation prints the screen and the room's
// counts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Points.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/GameInvariants.h"
#include "fuzz/Screens.h"
#include "harness/GameHarness.h"

class Room;

namespace fuzzing {

enum class GameOp : std::uint8_t {
    RawTouch,     // phase, id, view point (u16 x, u16 y over the window and a margin)
    TargetTouch,  // phase, id, target
    Tap,          // id, target
    Drag,         // id, from target, to target, carry, steps | lift << 7
    Rub,          // id, target, moves
    Key,          // key code byte (below 200: the back key)
    Background,
    Foreground,
    Frames,        // count - 1 (1..256 frames of 1/60 s)
    LongFrame,     // u16: one frame of u16 / 2048 s (0..32 s)
    UseTool,       // tool (kToolOnShow: the one on the panel now), target, rub moves (see useTool)
    HostCallback,  // which (bit 0: banner loaded, else video closed), value (bit 1)
    kCount
};

// Where an input starts.
enum class Start : std::uint8_t {
    MainScreen,  // a fresh launch
    LevelScreen,
    Bathroom,
    BedRoom,
    FoodTable,
    Kitchen,
    StudyRoom,
    BathroomZoom,
    kCount
};

// Where a dragged thing rides relative to the finger, so the drag brings it onto the target.
enum class Carry : std::uint8_t { None, Above, Below, kCount };

class GameDriver {
public:
    // Frames one input may run (a long frame counts as one). The seeds' deepest way, a clean
    // bathroom and its close-up, fits with room to spare; one operation runs at most a few
    // hundred frames past it.
    static constexpr unsigned long long kFrameBudget = 900;
    static constexpr std::uint8_t kToolOnShow = 0xff;

    // The store lives in `storeFolder` (emptied before each input).
    explicit GameDriver(std::string storeFolder);
    ~GameDriver();

    void run(const std::uint8_t* data, std::size_t size);
    const ScreenTally& tally() const { return tally_; }

private:
    void launch();
    void enter(Start start);
    void step(FuzzInput& in);
    void afterStep();
    // Design points worth touching on the screen as it stands, at fixed places first:
    //   main screen: play, sound, more apps, rate us, title, character;
    //   level selection: the card on show, next, previous, home;
    //   room: menu, next, the bin's mouth, the first loose piece of rubbish, the first piece still
    //   dirty for `tool` (default: the tool in hand), then every piece, tool and dirt in the room;
    // then every sprite on show, in drawing order. An operation aimed at a target that is missing
    // (no loose rubbish left, say) does nothing.
    std::vector<std::optional<engine::Vec2>> targets(int tool = -1) const;
    std::optional<engine::Vec2> targetPoint(std::uint8_t index, int tool = -1) const;
    engine::Vec2 carried(engine::Vec2 target, Carry carry) const;
    engine::FramePoint framePoint(std::uint16_t x, std::uint16_t y) const;
    int touchId(FuzzInput& in);
    // As a finger does between frames: down, a frame, then `steps` moves (a frame after every few
    // and after the last), then up unless `lift` is false.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps, bool lift, int id);
    // `moves` small moves back and forth at `at`, a frame after every few and after the last.
    void rub(engine::Vec2 at, int moves, int id);
    // In a room: waits for panel item `tool` to rest, picks it up, carries it so that it covers
    // the target, rubs there `rubs` times (while it stays in hand, until a piece comes clean)
    // and lifts.
    void useTool(std::uint8_t tool, std::uint8_t target, int rubs);
    // The tool in hand, or the first pickable one at rest on screen (waiting for one a while).
    int currentTool(Room& room);
    void frames(int n);

    std::string storeFolder_;
    engine::Size window_;
    unsigned int seed_ = 1;
    std::unique_ptr<harness::GameHarness> game_;
    GameInvariants invariants_;
    ScreenTally tally_;
    std::weak_ptr<engine::Node> startScreen_;  // not counted as reached while it stays on show
    unsigned long long framesUsed_ = 0;
    bool trace_ = false;  // TIDYNEST_FUZZ_TRACE set: one line per operation on stderr
};

}  // namespace fuzzing
