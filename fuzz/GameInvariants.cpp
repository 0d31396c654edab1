/*
 * Checks a running game by reading its live objects and aborts at the first broken rule.
 * GameInvariants::check looks at the scene tree first, then at the application object, the new log
 * entries and the chosen level. The scene pass goes down from the running scene to the screens
 * directly under it, and from there to a room's counts or the level card index. Scenes and log
 * entries already seen are remembered between calls, so one check can judge what an earlier one
 * recorded.
 */
#include "fuzz/GameInvariants.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "app/GameApp.h"
#include "app/Globals.h"
#include "engine/core/Log.h"
#include "engine/screen/Application.h"
#include "engine/screen/TransitionFade.h"
#include "fuzz/Screens.h"
#include "rooms/Room.h"
#include "screens/LevelScreen.h"

namespace fuzzing {

// Callers go on to use the pointers they have just tested, so this must never return. It adds the
// newline itself, so formats leave it out.
void fail(const char* format, ...) {
    std::fprintf(stderr, "game invariant broken: ");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::abort();
}

namespace {

// `kind` has no value unless screenKind returns true, so it is read only in that branch.
const char* nameOf(const engine::Node* screen) {
    ScreenKind kind;
    return screenKind(screen, kind) ? screenName(kind) : "a screen";
}

// Both ends are allowed: with a total of 5, counts 0 to 5 pass, while -1 and 6 fail. The total is
// cast to int because comparing a negative count with an unsigned size would turn it into a huge
// number.
void countWithin(const Room& room, const char* what, int count, std::size_t total) {
    if (count < 0 || count > static_cast<int>(total))
        fail("%s: %s is %d, its stage has %zu", nameOf(&room), what, count, total);
}

// A count may never run ahead of the pieces that look clean: one that does counted a piece twice.
void countedOnce(const Room& room, const char* what, int count, int clean) {
    // Only a count that is too high fails. With 3 clean pieces a count of 4 aborts, while 2
    // passes.
    if (count > clean) fail("%s: %s is %d but only %d pieces are clean", nameOf(&room), what, count, clean);
}

// Slots are numbered from 1, so slot 0 is never looked at. With 3 pieces it reads slots 1, 2 and
// 3, and the `i < N` bound stops it earlier if the array is shorter. Empty slots do not count as
// clean.
template <std::size_t N, class Clean>
int cleanSlots(const Room::Slots<N>& slots, std::size_t pieces, Clean clean) {
    int n = 0;
    for (std::size_t i = 1; i <= pieces && i < N; ++i)
        if (slots[i] && clean(*slots[i])) ++n;
    return n;
}

// A half-faded piece still counts as dirty; only an opacity of exactly 0 is clean.
bool rubbedClean(const engine::Node& piece) { return piece.opacity() == 0; }
bool tappedAway(const engine::Node& piece) { return !(piece.scaleX() > 0); }

// Bounds every count by the room's catalogue, then compares it with what the pieces look like.
// Colour, wall and white dust are clean when transparent, floor and green dust when shrunk to
// nothing, so each kind needs its matching test.
void checkRoom(const Room& r) {
    const RoomCatalogue& c = r.catalogue();
    countWithin(r, "ItemCount", r.ItemCount, c.rubbishToClear);
    countWithin(r, "colourDustCount", r.colourDustCount, c.colourDust.count());
    countWithin(r, "wallDustCount", r.wallDustCount, c.wallDust.count());
    countWithin(r, "whiteDustCount", r.whiteDustCount, c.whiteDust.count());
    countWithin(r, "floorDustCount", r.floorDustCount, c.floorDust.count());
    countWithin(r, "greenDustCount", r.greenDustCount, c.greenDust.count());

    // A binned piece's marker is hidden for good; nothing else hides it.
    const int binned = static_cast<int>(std::count_if(r.dustbinItemHints.begin(), r.dustbinItemHints.end(),
                                                      [](const auto& m) { return m && !m->isVisible(); }));
    countedOnce(r, "ItemCount", r.ItemCount, binned);
    const int colourClean = static_cast<int>(std::count_if(
        r.colourDust.begin(), r.colourDust.end(), [](const auto& p) { return p && rubbedClean(*p); }));
    countedOnce(r, "colourDustCount", r.colourDustCount, colourClean);
    countedOnce(r, "wallDustCount", r.wallDustCount, cleanSlots(r.wallDust, c.wallDust.count(), rubbedClean));
    countedOnce(r, "whiteDustCount", r.whiteDustCount,
                cleanSlots(r.whiteDust, c.whiteDust.count(), rubbedClean));
    countedOnce(r, "floorDustCount", r.floorDustCount,
                cleanSlots(r.floorDust, c.floorDust.count(), tappedAway));
    countedOnce(r, "greenDustCount", r.greenDustCount,
                cleanSlots(r.greenDust, c.greenDust.count(), tappedAway));

    // -1 means nothing is selected. With an empty list, 0 is already out of range and only -1
    // passes.
    if (r.selectedItem < -1 || r.selectedItem >= static_cast<int>(r.dustbinItems.size()))
        fail("%s: selectedItem is %d with %zu pieces of rubbish", nameOf(&r), r.selectedItem,
             r.dustbinItems.size());
    if (r.selectedTool < -1 || r.selectedTool >= static_cast<int>(r.panelItems.size()))
        fail("%s: selectedTool is %d with %zu panel items", nameOf(&r), r.selectedTool, r.panelItems.size());
}

void checkScreen(const engine::Node* screen) {
    if (const auto* room = dynamic_cast<const Room*>(screen)) checkRoom(*room);
    if (const auto* level = dynamic_cast<const LevelScreen*>(screen)) {
        // An empty card list fails for any index, since even 0 is not below a size of 0.
        if (level->shownIndex < 0 || level->shownIndex >= static_cast<int>(level->levelCards.size()))
            fail("LevelScreen: shownIndex is %d with %zu cards", level->shownIndex, level->levelCards.size());
    }
}

// The game's screens directly under `scene`; a plain scene holds at most one.
void checkScreensOf(const engine::Scene* scene) {
    int screens = 0;
    for (const auto& child : scene->children()) {
        ScreenKind kind;
        if (!screenKind(child.get(), kind)) continue;
        ++screens;
        checkScreen(child.get());
    }
    if (screens > 1) fail("one scene holds %d screens", screens);
}

}  // namespace

// Collects the scenes allowed to be alive now in `current`, then holds the tree and the remembered
// scenes against that list. For a fade F from A to B the list is F, A and B; once B runs alone, F
// and A must have been freed by the next check.
void GameInvariants::checkScenes(harness::GameHarness& game) {
    engine::Scene* running = game.scene();
    if (!running) fail("no running scene");
    if (!running->isRunning()) fail("the running scene is not running");
    if (running->parent()) fail("the running scene hangs under another node");

    std::vector<engine::Node*> current{running};
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(running)) {
        if (!fade->inScene()) fail("a fade runs without its new scene");
        // The outgoing scene may be null and is skipped; the incoming one was required just above.
        for (engine::Scene* inside : {fade->inScene(), fade->outScene()}) {
            if (!inside) continue;
            if (inside->parent() != fade) fail("a scene of the running fade is not inside it");
            current.push_back(inside);
            checkScreensOf(inside);
        }
    } else {
        checkScreensOf(running);
    }

    // No other scene anywhere in the running tree.
    for (engine::Node* node : game.controller().drawOrder())
        if (dynamic_cast<engine::Scene*>(node) &&
            std::find(current.begin(), current.end(), node) == current.end())
            fail("a second scene runs inside the running tree");

    // Every scene seen before is either still on screen or freed.
    std::erase_if(seen_, [](const auto& weak) { return weak.expired(); });
    // Expired entries were erased first, so lock() gives a live scene here. The name is looked up
    // only for the failure message.
    for (const auto& weak : seen_) {
        const auto scene = weak.lock();
        if (std::find(current.begin(), current.end(), scene.get()) != current.end()) continue;
        const char* name = "no screen";
        for (const auto& child : scene->children()) {
            ScreenKind kind;
            if (screenKind(child.get(), kind)) name = screenName(kind);
        }
        fail("a scene (%s) left the screen but was not freed; it %s", name,
             scene->isRunning() ? "still runs" : "no longer runs");
    }
    for (engine::Node* scene : current) {
        const bool known = std::any_of(seen_.begin(), seen_.end(),
                                       [scene](const auto& weak) { return weak.lock().get() == scene; });
        // Kept as a weak pointer, because a strong one would keep the scene alive and make the
        // freed test fail by itself.
        if (!known) seen_.push_back(scene->handle());
    }
}

void GameInvariants::check(harness::GameHarness& game) {
    checkScenes(game);
    if (engine::Application::shared() != sharedGameApp())
        fail("the shared application is not the one GameApp");
    // The application base says so when a second one is made.
    if (logSeen_ > engine::logsink::size()) logSeen_ = 0;  // the sink dropped its oldest half
    for (const engine::LogEntry& entry : engine::logsink::entriesFrom(logSeen_)) {
        // Advances once per entry read, so the next check starts after the last one and no entry
        // is searched again.
        ++logSeen_;
        if (entry.text.find("a second application object") != std::string::npos)
            fail("a second GameApp was made: %s", entry.text.c_str());
    }
    if (whichLevel < 0 || whichLevel > 5) fail("whichLevel is %d", whichLevel);
}

}  // namespace fuzzing
