/*
 * Plays a room by sending touches and frames, and reads the room's public state to choose the next
 * move. playToCompletion runs the stages in a fixed order, and each stage watches the room's own
 * counters, opacities or scales to learn whether its touches worked. The stages share finger_, the
 * last point sent while dragging, so a new glide can start where the previous one stopped. A stage
 * that gives up returns false, and problem_ holds the first reason recorded.
 */
#include "harness/RoomPlayer.h"

#include <algorithm>

namespace harness {
namespace {
// Distance in room units between the finger and what it carries; fingerFor adds or subtracts it
// depending on the tool.
constexpr float kCarry = 100;
constexpr int kGlideSteps = 12;
// Limit for one piece: with a frame after each event, 200 events take about 3.3 s before the piece
// counts as out of reach.
constexpr int kMaxRubEvents = 200;
}  // namespace

Room* RoomPlayer::room() const { return game_.screenAs<Room>(); }

// Needs a Room on show: during a fade room() is null and must not be dereferenced here.
engine::Vec2 RoomPlayer::onScreen(engine::Vec2 p) const { return room()->convertToWorldSpace(p); }

bool RoomPlayer::inWindow(engine::Vec2 p) const {
    const engine::Size s = game_.controller().winSize();
    return p.x >= 0 && p.x <= s.width && p.y >= 0 && p.y <= s.height;
}

// Clips the box to the window and takes the middle of what is left. A box from x = -40 to 60 is
// clipped to 0 to 60 and gives 30. The box must overlap the window, which waitForPanelItem has
// checked before pickTool calls this.
engine::Vec2 RoomPlayer::visibleMiddle(const engine::Node* node) const {
    const engine::Rect box = GameHarness::screenBox(node);
    const engine::Size win = game_.controller().winSize();
    const float x0 = std::max(box.minX(), 0.0f), x1 = std::min(box.maxX(), win.width);
    const float y0 = std::max(box.minY(), 0.0f), y1 = std::min(box.maxY(), win.height);
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

// Keeps the point one unit inside each edge: in a window 1136 wide, x ends between 1 and 1135.
// That unit also leaves room for the sideways wiggle in rubWith.
engine::Vec2 RoomPlayer::clampToWindow(engine::Vec2 p) const {
    const engine::Size s = game_.controller().winSize();
    return {std::clamp(p.x, 1.0f, s.width - 1), std::clamp(p.y, 1.0f, s.height - 1)};
}

// Keeps the first reason, since later failures may just follow from it. Returning false lets
// callers write `return fail(...)`.
bool RoomPlayer::fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
    return false;
}

// 2.1 s is 126 whole frames, just past the opening 2 s.
void RoomPlayer::waitUntilInteractive() { game_.advance(2.1); }

// The finger must already be down at `from`. Counting starts at 1 because that point has been
// sent, and the last step has t = 1, so finger_ finishes at `to`, ready for the caller to lift or
// rub there.
void RoomPlayer::glide(engine::Vec2 from, engine::Vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        finger_ = from + (to - from) * t;
        game_.touchMove(finger_);
        game_.frame();
    }
}

bool RoomPlayer::binRubbish(std::size_t i) {
    Room* r = room();
    engine::Sprite* piece = r->dustbinItems[i].get();
    const engine::Rect box = GameHarness::screenBox(piece);
    const engine::Vec2 at = clampToWindow({box.midX(), box.midY()});
    // Clamping can push the point off a piece that barely shows: a box ending at x = 0.5 does not
    // contain the clamped x = 1.
    if (!box.containsPoint(at)) return fail("rubbish piece " + std::to_string(i) + " is out of reach");
    game_.touchDown(at);
    game_.frame();
    // -1 means the touch picked nothing. The finger is lifted so that the next try starts with
    // none down, and no problem is recorded because binAllRubbish may try again.
    if (r->selectedItem == -1) {
        game_.touchUp(at);
        game_.frame();
        return false;
    }
    const int before = r->ItemCount;
    // The piece rides 100 above the finger; aim it at the middle of the bin's mouth.
    const engine::Vec2 mouth{86 - r->xOffset, 174 - kCarry};
    // The finger heads for room height 174 - 100 = 74, which brings the piece to 174. onScreen
    // turns the room point into design units before it is clamped.
    glide(at, clampToWindow(onScreen(mouth)), kGlideSteps);
    game_.touchUp(finger_);
    game_.frame();
    return r->ItemCount > before;
}

// Goes over the pieces again and again, since one that is moving or missed now may be caught on a
// later pass. A pass that bins nothing waits 0.5 s, so when no piece can be tried the 200 passes
// give up after about 100 s of game time.
bool RoomPlayer::binAllRubbish() {
    Room* r = room();
    const int target = static_cast<int>(r->catalogue().rubbishToClear);
    for (int attempt = 0; attempt < 200 && r->ItemCount < target; ++attempt) {
        bool progressed = false;
        // The target is tested before each piece too, so no further piece is touched once the
        // stage's count is reached.
        for (std::size_t i = 0; i < r->dustbinItems.size() && r->ItemCount < target; ++i) {
            engine::Sprite* piece = r->dustbinItems[i].get();
            // Skips pieces shrunk to nothing and pieces still in motion, whose drawn place would
            // change under the finger.
            if (!(piece->scaleX() > 0) || piece->numberOfRunningActions() > 0) continue;
            const engine::Size win = game_.controller().winSize();
            if (!GameHarness::screenBox(piece).intersectsRect({0, 0, win.width, win.height}))
                continue;  // never drawn in the window
            if (binRubbish(i)) progressed = true;
            game_.advance(0.1);
        }
        if (!progressed) game_.advance(0.5);
    }
    if (r->ItemCount < target) return fail("rubbish stage did not end");
    return true;
}

// Returns without running a frame if the item is already at rest. Standing still is not enough,
// because an item parked outside the window has no running actions either; its box must also meet
// the window.
bool RoomPlayer::waitForPanelItem(int index, double timeout) {
    Room* r = room();
    for (double t = 0; t < timeout; t += 1.0 / 60) {
        engine::Sprite* item = r->panelItems[static_cast<std::size_t>(index)].get();
        if (item->numberOfRunningActions() == 0) {
            const engine::Size win = game_.controller().winSize();
            if (GameHarness::screenBox(item).intersectsRect({0, 0, win.width, win.height})) return true;
        }
        game_.frame();
    }
    return fail("panel item " + std::to_string(index) + " never came to rest on screen");
}

// On success the finger is left down with finger_ at its position, so the caller must glide from
// there and lift it.
bool RoomPlayer::pickTool(int tool) {
    Room* r = room();
    if (r->selectedTool == tool) {
        // Still in hand from a tap whose touch end was swallowed: any touch drives it.
        finger_ = clampToWindow(onScreen(r->panelItems[static_cast<std::size_t>(tool)]->position()));
        game_.touchDown(finger_);
        game_.frame();
        return true;
    }
    if (!waitForPanelItem(tool)) return false;
    finger_ = visibleMiddle(r->panelItems[static_cast<std::size_t>(tool)].get());
    game_.touchDown(finger_);
    game_.frame();
    if (r->selectedTool != tool) {
        game_.touchUp(finger_);
        return fail("tool " + std::to_string(tool) + " could not be picked");
    }
    return true;
}

// The result is in room units, so callers pass it through onScreen. For a target at y = 300, tools
// 2 and 3 need the finger at 400, the others at 200.
engine::Vec2 RoomPlayer::fingerFor(int tool, engine::Vec2 target) const {
    const bool below = tool == 2 || tool == 3;
    return {target.x, target.y + (below ? kCarry : -kCarry)};
}

bool RoomPlayer::rubWith(int tool) {
    Room* r = room();
    if (!pickTool(tool)) return false;
    // Finds the first piece that still shows, or null when the stage has nothing left to rub.
    // colourDust is walked from its start, while the wall and white pieces are numbered from 1 to
    // count.
    auto dirty = [&]() -> engine::Sprite* {
        if (tool == 1) {
            for (auto& p : r->colourDust)
                if (p->opacity() > 0) return p.get();
            return nullptr;
        }
        const auto& kind = tool == 2 ? r->catalogue().wallDust : r->catalogue().whiteDust;
        for (std::size_t i = 1; i <= kind.count(); ++i) {
            engine::Sprite* p = tool == 2 ? r->wallDust[i] : r->whiteDust[i];
            if (p->opacity() > 0) return p;
        }
        return nullptr;
    };
    while (engine::Sprite* piece = dirty()) {
        if (r->selectedTool != tool) return fail("tool " + std::to_string(tool) + " left the hand");
        const engine::Vec2 aim = clampToWindow(onScreen(fingerFor(tool, piece->position())));
        glide(finger_, aim, kGlideSteps);
        const int before = piece->opacity();
        for (int n = 0; n < kMaxRubEvents && piece->opacity() > 0 && r->selectedTool == tool; ++n) {
            // Alternates one unit left and right of the aim, so successive move events differ in
            // position.
            finger_ = {aim.x + ((n % 2) ? 1.0f : -1.0f), aim.y};
            game_.touchMove(finger_);
            game_.frame();
        }
        if (piece->opacity() > 0) {
            game_.touchUp(finger_);
            return fail("a piece of tool " + std::to_string(tool) + "'s dirt is out of reach (opacity " +
                        std::to_string(before) + " -> " + std::to_string(piece->opacity()) + ")");
        }
        // The room may take the tool away when the stage ends. Leaving here keeps the check at the
        // top of the loop from reporting that as a failure.
        if (r->selectedTool != tool) break;  // the stage ended with that piece
    }
    game_.touchUp(finger_);
    game_.frame();
    return true;
}

bool RoomPlayer::tapWith(int tool) {
    Room* r = room();
    const auto& kind = tool == 3 ? r->catalogue().floorDust : r->catalogue().greenDust;
    auto& pieces = tool == 3 ? r->floorDust : r->greenDust;
    // A reference, not a copy: the loop and the check after each tap must see the room's counter
    // change while frames run.
    int& count = tool == 3 ? r->floorDustCount : r->greenDustCount;
    const int target = static_cast<int>(kind.count());
    // Rounds spent waiting for a piece count too, hence three per piece: 4 pieces allow 12 rounds.
    for (int round = 0; round < target * 3 && count < target; ++round) {
        engine::Sprite* piece = nullptr;
        for (std::size_t i = 1; i <= kind.count(); ++i)
            if (pieces[i]->scaleX() > 0 && pieces[i]->numberOfRunningActions() == 0) {
                piece = pieces[i];
                break;
            }
        if (!piece) {
            game_.advance(0.5);
            continue;
        }
        // Picked anew for each piece, because the tool may have gone back to the panel after the
        // last tap or may still be in hand.
        if (!pickTool(tool)) return false;
        const int before = count;
        const engine::Vec2 aim = clampToWindow(onScreen(fingerFor(tool, piece->position())));
        glide(finger_, aim, kGlideSteps);
        game_.touchUp(finger_);
        game_.advance(2.1);  // the tap's hold-off, and the piece's shrink
        if (count == before)
            return fail("a piece of tool " + std::to_string(tool) + "'s dirt is out of reach");
    }
    if (count < target) return fail("tool " + std::to_string(tool) + "'s stage did not end");
    return true;
}

// Stops at the first stage that fails, as each stage relies on the one before it being finished.
// Tool 1 is used just in rooms whose catalogue has a colour stage.
bool RoomPlayer::playToCompletion() {
    Room* r = room();
    if (!r) return fail("no room on screen");
    waitUntilInteractive();
    if (!binAllRubbish()) return false;
    if (r->catalogue().colourStage && !rubWith(1)) return false;
    if (!rubWith(2)) return false;
    if (!tapWith(3)) return false;
    if (!rubWith(4)) return false;
    if (!tapWith(5)) return false;
    game_.advance(0.5);
    return true;
}

}  // namespace harness
