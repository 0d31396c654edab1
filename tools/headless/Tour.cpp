/*
 * Plays the game from launch through the chain of rooms and records how far it got.
 * playWholeGame() wraps the playable in Watched, so menus and rooms alike are counted in frames
 * and shown to Moments. Each step taps a button, lets enough frames pass for the change of screen,
 * then checks which screen came up. The first failure stops the tour, and the outcome tells a
 * failure inside a room from one between screens.
 */
#include "tools/headless/Tour.h"

#include <functional>

#include "harness/GameHarness.h"
#include "harness/GamePlayer.h"
#include "rooms/Room.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tools/headless/Moments.h"
#include "tools/headless/RoomChain.h"

namespace headless {
namespace {

using harness::cleanRoom;
using harness::kButtonPressAndFade;
using harness::kCardSprings;
using harness::kListensAfter;
using harness::kMenuWaitAndFade;
using harness::kSpare;
using harness::tapCentreOf;

// The game as the players get it, with every frame counted and shown to the moments.
class Watched : public harness::Playable {
public:
    Watched(harness::Playable& game, Moments& moments) : game_(game), moments_(moments) {}

    engine::ScreenController& controller() override { return game_.controller(); }
    engine::Node* screen() const override { return game_.screen(); }
    void frame() override {
        game_.frame();
        ++frames_;
        // Looked at after the game has advanced, so Moments judges the screen this frame produced.
        moments_.afterFrame(game_.screen());
    }
    void touchDown(engine::Vec2 p, int id = 0) override { game_.touchDown(p, id); }
    void touchMove(engine::Vec2 p, int id = 0) override { game_.touchMove(p, id); }
    void touchUp(engine::Vec2 p, int id = 0) override { game_.touchUp(p, id); }

    std::uint64_t frames() const { return frames_; }

private:
    harness::Playable& game_;
    Moments& moments_;
    std::uint64_t frames_ = 0;
};

// The menus up to the first room; empty when the bathroom was opened.
std::string openFirstRoom(harness::Playable& game, Camera& camera) {
    game.advance(kListensAfter);
    auto* main = game.screenAs<MainScreen>();
    if (!main) return "launch did not show the main screen";
    camera.shoot("main-screen");
    tapCentreOf(game, main->playButton);
    game.advance(kMenuWaitAndFade + kSpare);

    auto* levels = game.screenAs<LevelScreen>();
    if (!levels) return "the main screen's play button did not lead to the level selection";
    game.advance(kListensAfter + kCardSprings);
    camera.shoot("level-screen");
    // Both conditions guard the tap below: card 0 must exist, and it must be the one on show.
    if (levels->shownIndex != 0 || levels->levelCards.empty())
        return "the level selection does not show the bathroom's card";
    tapCentreOf(game, levels->levelCards[0].get());
    game.advance(kMenuWaitAndFade + kSpare);
    return {};
}

}  // namespace

bool TourOutcome::allComplete() const {
    if (!problem.empty()) return false;
    for (const RoomOutcome& r : rooms)
        if (!r.completed) return false;
    // An empty list does not count as a finished game.
    return !rooms.empty();
}

TourOutcome playWholeGame(harness::Playable& playable, Camera& camera) {
    Moments moments(camera);
    Watched game(playable, moments);
    TourOutcome out;
    const auto& chain = roomChain();
    // Every room gets its entry up front, so those after a failure are still reported, as not
    // reached.
    for (const ChainRoom& room : chain) {
        RoomOutcome unplayed;
        unplayed.room = room.name;
        out.rooms.push_back(unplayed);
    }

    out.problem = openFirstRoom(game, camera);
    for (std::size_t i = 0; i < chain.size() && out.problem.empty(); ++i) {
        RoomOutcome& result = out.rooms[i];
        if (!chain[i].isShowing(game.screen())) {
            out.problem = std::string(chain[i].name) + " did not come up where the chain leads to it";
            break;
        }
        result.reached = true;
        const std::uint64_t arrived = game.frames();
        result.problem = cleanRoom(game);
        // Menus and the fade to the next room are left out: arriving at frame 600 and finishing at
        // 3492 gives 2892.
        result.frames = game.frames() - arrived;
        // The reason stays with the room and out.problem stays empty, which is why the check after
        // the loop also asks whether the last room was completed.
        if (!result.problem.empty()) break;
        result.completed = true;
        camera.shoot(std::string(chain[i].slug) + "-complete");
        // The study room has no next room: the child leaves it through the menu button.
        const Room* shown = game.screenAs<Room>();
        const bool last = i + 1 == chain.size();
        tapCentreOf(game, last ? shown->menuButton : shown->nextButton);
        game.advance(kButtonPressAndFade + kSpare);
    }

    if (out.problem.empty() && out.rooms.back().completed) {
        if (game.screenAs<LevelScreen>()) {
            game.advance(kListensAfter + kCardSprings);
            camera.shoot("back-at-level-screen");
        } else {
            out.problem = "the study room's menu button did not lead back to the level selection";
        }
    }
    // Set on every way out of the loop, so a tour cut short still reports its length.
    out.frames = game.frames();
    return out;
}

}  // namespace headless
