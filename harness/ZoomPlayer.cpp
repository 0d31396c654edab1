/*
 * Plays the close-up in four stages: taps the green dirt, pours on the stain, rubs the wall dirt
 * and pours on the puddle. Each stage picks its tool, glides it over the target and then checks
 * the room's state for the effect. Waiting for panel items and converting coordinates are left to
 * frame_, while finger_ here tracks the finger through pickTool, glide and lift. A false result
 * ends the run, with the reason in problem().
 */
#include "harness/ZoomPlayer.h"

#include <algorithm>

namespace harness {
namespace {
constexpr float kCarry = 100;
constexpr int kMaxRubEvents = 200;
constexpr double kTapSettles = 2.1;   // the tap's hold-off, and the piece's shrink
constexpr double kPourSettles = 4.3;  // the pour's hold-off, and the next tool's arrival
constexpr double kCompletionWait = 5.0;
}  // namespace

Bathroom_Zoom* ZoomPlayer::room() const { return game_.screenAs<Bathroom_Zoom>(); }

engine::Sprite* ZoomPlayer::tool(int i) const {
    return room()->panelItems[static_cast<std::size_t>(i)].get();
}

bool ZoomPlayer::fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
    return false;
}

engine::Vec2 ZoomPlayer::clampToWindow(engine::Vec2 p) const {
    const engine::Size s = game_.controller().winSize();
    return {std::clamp(p.x, 1.0f, s.width - 1), std::clamp(p.y, 1.0f, s.height - 1)};
}

bool ZoomPlayer::pickTool(int t) {
    Bathroom_Zoom* r = room();
    if (r->selectedTool == t) {
        // Still in hand from a tap whose touch end was swallowed: any touch drives it.
        finger_ = clampToWindow(onScreen(tool(t)->position()));
        game_.touchDown(finger_);
        game_.frame();
        return true;
    }
    // No reason is added here: waitForPanelItem records it in frame_, and problem() falls back to
    // that while this player has none.
    if (!frame_.waitForPanelItem(t)) return false;
    finger_ = frame_.visibleMiddle(tool(t));
    game_.touchDown(finger_);
    game_.frame();
    if (r->selectedTool != t) {
        lift();
        return fail("tool " + std::to_string(t) + " could not be picked");
    }
    return true;
}

// Works from the tool's current box, so it is called once the tool is in hand. If the box's middle
// lies (20, 50) from the tool's position, a target of (300, 400) gives (280, 250): the offset is
// taken off, then the carry of 100 from y. Unlike RoomPlayer's version, the result is already in
// design units and clamped.
engine::Vec2 ZoomPlayer::fingerFor(int t, engine::Vec2 target) const {
    const engine::Sprite* held = tool(t);
    const engine::Rect box = held->boundingBox();
    const engine::Vec2 middleFromAnchor{box.midX() - held->position().x, box.midY() - held->position().y};
    return clampToWindow(onScreen({target.x - middleFromAnchor.x, target.y - middleFromAnchor.y - kCarry}));
}

void ZoomPlayer::glide(engine::Vec2 to, int steps) {
    // A copy is needed because finger_ changes at each step; measuring from it directly would make
    // the steps uneven.
    const engine::Vec2 from = finger_;
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        finger_ = from + (to - from) * f;
        game_.touchMove(finger_);
        game_.frame();
    }
}

void ZoomPlayer::lift() {
    game_.touchUp(finger_);
    game_.frame();
}

bool ZoomPlayer::tapGreenDirt() {
    Bathroom_Zoom* r = room();
    const int target = static_cast<int>(r->catalogue().greenDust.count());
    // Allows three rounds per piece, since a round that finds every remaining piece still moving
    // just waits 0.5 s.
    for (int round = 0; round < target * 3 && r->greenDustCount < target; ++round) {
        engine::Sprite* piece = nullptr;
        for (int p = 1; p <= target && !piece; ++p)
            if (r->greenDust[p]->scaleX() > 0 && r->greenDust[p]->numberOfRunningActions() == 0)
                piece = r->greenDust[p];
        if (!piece) {
            game_.advance(0.5);
            continue;
        }
        if (!pickTool(kSpray)) return false;
        // Compared after the tap has settled: an unchanged count means that the spray missed.
        const int before = r->greenDustCount;
        glide(fingerFor(kSpray, piece->position()));
        lift();
        game_.advance(kTapSettles);
        if (r->greenDustCount == before) return fail("a green piece is out of the spray's reach");
    }
    if (r->greenDustCount < target) return fail("the spray's stage did not end");
    return true;
}

bool ZoomPlayer::pourOnStain() {
    Bathroom_Zoom* r = room();
    if (!pickTool(kJug1)) return false;
    glide(fingerFor(kJug1, r->colourDust[0]->position()));
    lift();
    // Checked one frame after the lift, before the long wait: a running action on the stain is the
    // sign that the pour began, and it could be over after 4.3 s.
    if (r->colourDust[0]->numberOfRunningActions() == 0) return fail("jug 1 never reached the stain");
    game_.advance(kPourSettles);
    return true;
}

bool ZoomPlayer::rubWallDirt() {
    Bathroom_Zoom* r = room();
    if (!pickTool(kBrush)) return false;
    const int pieces = static_cast<int>(r->catalogue().wallDust.count());
    // Visits each piece once, in order, and stops early if the brush leaves the hand, which can
    // happen when the stage ends.
    for (int p = 1; p <= pieces && r->selectedTool == kBrush; ++p) {
        engine::Sprite* piece = r->wallDust[p];
        // Already clean pieces are passed over, so no glide is spent on them.
        if (piece->opacity() <= 0) continue;
        const engine::Vec2 aim = fingerFor(kBrush, piece->position());
        glide(aim);
        for (int n = 0; n < kMaxRubEvents && piece->opacity() > 0 && r->selectedTool == kBrush; ++n) {
            finger_ = {aim.x + ((n % 2) ? 1.0f : -1.0f), aim.y};
            game_.touchMove(finger_);
            game_.frame();
        }
        if (piece->opacity() > 0) {
            lift();
            return fail("wall piece " + std::to_string(p) + " is out of the brush's reach");
        }
    }
    // Ends the touch even if the room has already taken the brush; the counter below then decides
    // whether the stage was finished.
    lift();
    if (r->wallDustCount < pieces) return fail("the brush's stage did not end");
    return true;
}

bool ZoomPlayer::pourOnFloor() {
    Bathroom_Zoom* r = room();
    if (!pickTool(kJug2)) return false;
    glide(fingerFor(kJug2, r->liquid->position()));
    lift();
    // Any opacity one frame after the lift shows that the pour has started. There is no settling
    // wait here, because playToCompletion watches for the end itself.
    if (r->liquid->opacity() == 0) return fail("jug 2 never reached the puddle");
    return true;
}

bool ZoomPlayer::playToCompletion() {
    Bathroom_Zoom* r = room();
    if (!r) return fail("the close-up is not on screen");
    waitUntilInteractive();
    // The short-circuit keeps the stages in order and starts none after a failure.
    if (!tapGreenDirt() || !pourOnStain() || !rubWallDirt() || !pourOnFloor()) return false;
    // Runs frame by frame and stops as soon as the button has a scale above zero, or after about 5
    // s.
    for (double t = 0; t < kCompletionWait && !(r->nextButton->scaleX() > 0); t += 1.0 / 60) game_.frame();
    if (!(r->nextButton->scaleX() > 0)) return fail("the next button never came up");
    // The pour's hold-off outlasts the pour by a little: wait until touches are back.
    for (double t = 0; t < kCompletionWait && !r->touchListener->isEnabled(); t += 1.0 / 60) game_.frame();
    if (!r->touchListener->isEnabled()) return fail("touches never came back after the last pour");
    game_.advance(0.5);
    return true;
}

}  // namespace harness
