// The sparkle bursts as a child sees them while playing a room through: each cleaned piece
// throws many big, bright sparkles that are gone within a second and a half, and the finished
// room is filled edge to edge by the completion burst for a moment before it clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/scene/ParticleSystem.h"
#include "engine/screen/TransitionFade.h"
#include "harness/GameHarness.h"
#include "harness/RoomPlayer.h"
#include "rooms/Bathroom.h"
#include "rooms/Kitchen.h"
#include "rooms/Room.h"

using harness::GameHarness;

namespace {

constexpr const char* kToolBurst = "ToolCompleteParticle.plist";
constexpr const char* kPhaseBurst = "PhaseCompleteParticle.plist";
constexpr int kColumns = 8, kRows = 6;

// What one burst showed over its life, from the frames the child saw.
struct Seen {
    std::string file;
    int mostLive = 0;
    double meanSizeAtMost = 0;            // design units on screen, at the frame with the most sparkles
    double dullest = 1;                   // the lowest brightest-channel of any sparkle near its birth
    int mostCellsCovered = 0;             // of a 4 x 3 grid over the window
    double firstSeen = 0, lastShown = 0;  // seconds of game time; shown: inside the window
};

// Plays like a child through GameHarness and looks at every burst of the room after each frame.
class BurstWatch : public harness::Playable {
public:
    explicit BurstWatch(GameHarness& game) : game_(game) {}

    engine::ScreenController& controller() override { return game_.controller(); }
    engine::Node* screen() const override { return game_.screen(); }
    void frame() override {
        game_.frame();
        look();
    }
    void touchDown(engine::Vec2 p, int id = 0) override { game_.touchDown(p, id); }
    void touchMove(engine::Vec2 p, int id = 0) override { game_.touchMove(p, id); }
    void touchUp(engine::Vec2 p, int id = 0) override { game_.touchUp(p, id); }

    std::map<const engine::ParticleSystem*, Seen> seen;

private:
    void look() {
        const auto* room = dynamic_cast<const Room*>(game_.screen());
        if (!room) return;
        const engine::Size area = game_.controller().winSize();
        for (const auto& child : room->children()) {
            const auto* ps = dynamic_cast<const engine::ParticleSystem*>(child.get());
            if (!ps || (ps->file() != kToolBurst && ps->file() != kPhaseBurst)) continue;
            Seen& s = seen[ps];
            if (s.file.empty()) {
                s.file = ps->file();
                s.firstSeen = game_.now();
            }
            const auto& particles = ps->emitter().particles();
            if (particles.empty()) continue;
            const engine::AffineTransform world = ps->nodeToWorldTransform();
            const double scale = std::hypot(world.a, world.b);
            std::array<bool, kColumns * kRows> cells{};
            double sizes = 0;
            for (const engine::Particle& p : particles) {
                sizes += p.size * scale;
                // The colour a sparkle was born with, before it fades toward its finish.
                if (game_.now() - s.firstSeen < 0.1)
                    s.dullest = std::min<double>(s.dullest, std::max({p.color.r, p.color.g, p.color.b}));
                const engine::Vec2 at = world.apply(p.position);
                if (at.x < 0 || at.x >= area.width || at.y < 0 || at.y >= area.height) continue;
                s.lastShown = game_.now();
                cells[static_cast<std::size_t>(at.y / area.height * kRows) * kColumns +
                      static_cast<std::size_t>(at.x / area.width * kColumns)] = true;
            }
            if (static_cast<int>(particles.size()) > s.mostLive) {
                s.mostLive = static_cast<int>(particles.size());
                s.meanSizeAtMost = sizes / static_cast<double>(particles.size());
            }
            s.mostCellsCovered =
                std::max(s.mostCellsCovered, static_cast<int>(std::count(cells.begin(), cells.end(), true)));
        }
    }

    GameHarness& game_;
};

struct RoomCase {
    const char* name;
    std::shared_ptr<engine::Scene> (*scene)();
};
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class RoomBursts : public ::testing::TestWithParam<RoomCase> {};

}  // namespace

TEST_P(RoomBursts, ACleanedPieceSparklesBigAndBrightAndTheFinishedRoomIsFilledWithStars) {
    GameHarness game;
    game.controller().replaceScene(engine::TransitionFade::create(1.0, GetParam().scene()));
    game.advance(1.1);
    BurstWatch watch(game);
    harness::RoomPlayer player(watch);
    ASSERT_TRUE(player.playToCompletion()) << player.problem();
    watch.advance(4.0);

    int toolBursts = 0, phaseBursts = 0;
    for (const auto& [ps, s] : watch.seen) {
        SCOPED_TRACE(s.file + " seen at " + std::to_string(s.firstSeen) + " s");
        EXPECT_GE(s.dullest, 0.9) << "a dull sparkle (brown or grey) at its birth";
        if (s.file == kToolBurst) {
            ++toolBursts;
            EXPECT_GE(s.mostLive, 80);
            EXPECT_GE(s.meanSizeAtMost, 40);
            EXPECT_LE(s.lastShown - s.firstSeen, 1.5) << "lingers over the room";
        } else {
            ++phaseBursts;
            EXPECT_GE(s.mostLive, 200);
            EXPECT_GE(s.meanSizeAtMost, 40);
            EXPECT_GE(s.mostCellsCovered, 44) << "the room is not filled at any moment";
            EXPECT_LE(s.lastShown - s.firstSeen, 4.0) << "the next button stays hidden behind it";
        }
    }
    EXPECT_GE(toolBursts, 10);
    EXPECT_EQ(phaseBursts, 1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomBursts,
                         ::testing::Values(RoomCase{"Bathroom", &Bathroom::createScene},
                                           RoomCase{"Kitchen", &Kitchen::createScene}),
                         [](const auto& info) { return std::string(info.param.name); });
