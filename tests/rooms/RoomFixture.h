#pragma once
// A room opened straight onto the screen of a wide window, as the level screen would open it, with
// the steps the rooms' tests take in it: binning rubbish, picking a tool, tapping a piece with it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Geometry.h"
#include "engine/scene/Scene.h"
#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "rooms/Room.h"

namespace rooms_test {

using engine::Vec2;
using harness::GameHarness;
using harness::RoomPlayer;

class RoomFixture {
protected:
    explicit RoomFixture(std::shared_ptr<engine::Scene> (*scene)()) : player(game) {
        game.controller().replaceScene(scene());
        game.frame();
        room = player.room();
    }

    void becomeInteractive() { game.advance(2.1); }
    Vec2 at(const engine::Node* n) const { return GameHarness::onScreen(n); }
    Vec2 roomPoint(Vec2 p) const { return player.onScreen(p); }
    engine::Sprite* tool(int i) const { return room->panelItems[static_cast<std::size_t>(i)].get(); }
    bool inWindow(const engine::Node* n) {
        const engine::Size win = game.controller().winSize();
        return GameHarness::screenBox(n).intersectsRect({0, 0, win.width, win.height});
    }

    // Bins pieces, each by its own drag, until `count` are in the bin.
    void binUntil(int count) {
        for (int round = 0; round < 20 && room->ItemCount < count; ++round) {
            for (std::size_t i = 0; i < room->dustbinItems.size() && room->ItemCount < count; ++i) {
                engine::Sprite* piece = room->dustbinItems[i].get();
                if (piece->scaleX() > 0 && piece->numberOfRunningActions() == 0 && inWindow(piece))
                    player.binRubbish(i);
                game.advance(0.1);
            }
        }
        ASSERT_EQ(room->ItemCount, count);
    }

    // Picks the tool from the panel...
    void pickTool(int t) {
        ASSERT_TRUE(player.waitForPanelItem(t)) << player.problem();
        const engine::Rect box = GameHarness::screenBox(tool(t));
        game.touchDown({box.midX(), box.midY()});
        ASSERT_EQ(room->selectedTool, t);
    }
    // ...and, with one move event, brings it over `target`.
    void moveToolOver(int t, Vec2 target) {
        const bool below = t == 2 || t == 3;
        finger = roomPoint({target.x, target.y + (below ? 100.0f : -100.0f)});
        game.touchMove(finger);
    }

    struct Tap {
        Vec2 landed;          // where the tap set the tool down
        int shownOnPick = 0;  // markers of the kind that picking the tool showed
        int shownAfter = 0;   // and those still showing right after the tap
    };
    // Taps `piece` with tool `t`, watching the kind's markers in slots 1..count.
    Tap tapWith(int t, engine::Sprite* piece, const Room::Slots<30>& markers, int count) {
        Tap tap;
        pickTool(t);
        for (int m = 1; m <= count; ++m)
            tap.shownOnPick += GameHarness::isShown(markers[static_cast<std::size_t>(m)]);
        moveToolOver(t, piece->position());
        tap.landed = tool(t)->position();
        for (int m = 1; m <= count; ++m)
            tap.shownAfter += GameHarness::isShown(markers[static_cast<std::size_t>(m)]);
        game.touchUp(finger);
        game.advance(2.1);  // the shrink, then the end of the hold-off
        return tap;
    }

    GameHarness game;
    RoomPlayer player;
    Room* room = nullptr;
    Vec2 finger;
};

}  // namespace rooms_test
