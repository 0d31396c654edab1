#include "tools/headless/Tour.h"

#include <functional>

#include "rooms/Bathroom_Zoom.h"
#include "rooms/Room.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RoomPlayer.h"
#include "tests/support/ZoomPlayer.h"
#include "tools/headless/Moments.h"
#include "tools/headless/RoomChain.h"

namespace headless {
namespace {

constexpr double kListensAfter = 2.0;
constexpr double kCardSprings = 1.0;
constexpr double kMenuWaitAndFade = 0.5 + 1.0;     // a menu tap waits, then fades
constexpr double kButtonPressAndFade = 0.4 + 1.0;  // a room button presses, then fades
constexpr double kSpare = 0.1;

// The game as the players get it, with every frame counted and shown to the moments.
class Watched : public harness::Playable {
public:
    Watched(harness::Playable& game, Moments& moments) : game_(game), moments_(moments) {}

    engine::ScreenController& controller() override { return game_.controller(); }
    engine::Node* screen() const override { return game_.screen(); }
    void frame() override {
        game_.frame();
        ++frames_;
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

void tapCentreOf(harness::Playable& game, const engine::Node* node) {
    const engine::Rect box = harness::GameHarness::screenBox(node);
    const engine::Vec2 at{box.midX(), box.midY()};
    game.touchDown(at);
    game.frame();
    game.touchUp(at);
}

// Cleans the room on show; empty when it is complete, else what stopped the player.
std::string cleanRoom(harness::Playable& game) {
    if (game.screenAs<Bathroom_Zoom>()) {
        harness::ZoomPlayer player(game);
        if (!player.playToCompletion()) return player.problem();
    } else {
        harness::RoomPlayer player(game);
        if (!player.playToCompletion()) return player.problem();
    }
    // The room's own sign, not the player's word: its completion brings the next button up.
    const Room* room = game.screenAs<Room>();
    if (!room) return "the room left the screen before it was completed";
    if (!(room->nextButton->scaleX() > 0))
        return "the player is done but the room's next button never came up";
    return {};
}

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
    return !rooms.empty();
}

TourOutcome playWholeGame(harness::Playable& playable, Camera& camera) {
    Moments moments(camera);
    Watched game(playable, moments);
    TourOutcome out;
    const auto& chain = roomChain();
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
        result.frames = game.frames() - arrived;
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
    out.frames = game.frames();
    return out;
}

}  // namespace headless
