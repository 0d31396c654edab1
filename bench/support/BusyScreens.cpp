#include "bench/support/BusyScreens.h"

#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/scene/ParticleSystem.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

namespace bench {
namespace {
// The game's own burst files, placed and layered as the game places them.
constexpr const char* kToolBurst = "ToolCompleteParticle.plist";
constexpr const char* kCompletionBurst = "PhaseCompleteParticle.plist";
constexpr int kBurstZ = 1000;
// Ages at which a burst holds the most particles: the tool burst emits for 0.4 s and each
// particle lives 0.4 s; the completion burst emits for 1.5 s, each particle living 2.5 s.
constexpr double kToolBurstFullest = 0.35;
constexpr double kCompletionBurstFullest = 1.5;
// The first rubbish hints show 3 s after the build, their markers 2 to 4 s later.
constexpr double kRoomHintsUnderWay = 5.5;
// A jug's stream is at its fullest once its first particles die, 0.8 s after it starts.
constexpr double kStreamFullest = 0.8;
// The level screen's curtain starts its frames 0.7 s after the build.
constexpr double kCurtainFrames = 0.7;

engine::ParticleSystem* addBurst(engine::Node* parent, const char* file, engine::Vec2 at, double age) {
    auto burst = engine::ParticleSystem::create(file);
    engine::ParticleSystem* raw = burst.get();
    parent->addChild(std::move(burst), kBurstZ);
    raw->setPosition(at);
    raw->update(age);
    return raw;
}
}  // namespace

const std::vector<BusyScreen>& busyScreens() {
    static const std::vector<BusyScreen> screens = {
        {"main", &MainScreen::createScene, 0, 0, 1, false, false, true},
        {"level", &LevelScreen::createScene, 4, kCurtainFrames, 1, false, false, true},
        {"bathroom", &Bathroom::createScene, 0, kRoomHintsUnderWay, 12, true, false, false},
        {"bathroom_zoom", &Bathroom_Zoom::createScene, 0, kRoomHintsUnderWay, 12, true, true, false},
        {"bedroom", &BedRoom::createScene, 0, kRoomHintsUnderWay, 12, true, false, false},
        {"food_table", &FoodTable::createScene, 0, kRoomHintsUnderWay, 12, true, false, false},
        {"kitchen", &Kitchen::createScene, 0, kRoomHintsUnderWay, 12, true, false, false},
        {"study_room", &StudyRoom::createScene, 0, kRoomHintsUnderWay, 12, true, false, false},
    };
    return screens;
}

BusyMoment::BusyMoment(BenchGame& game, const BusyScreen& screen) : game_(game), screen_(screen) { build(); }

void BusyMoment::build() {
    bursts_.clear();
    whichLevel = screen_.whichLevel;
    game_.show(screen_.factory());
    game_.advance(screen_.settle);
    if (screen_.pouring) {
        if (auto* zoom = dynamic_cast<Bathroom_Zoom*>(game_.screen())) {
            zoom->pourStream1->start();
            zoom->pourStream2->start();
        }
        game_.advance(kStreamFullest);
    }
}

void BusyMoment::refresh() {
    if (screen_.rebuildEachWindow) build();
    replaceBursts();
}

void BusyMoment::replaceBursts() {
    for (engine::Node* b : bursts_) b->removeFromParent();
    bursts_.clear();
    engine::Node* screen = game_.screen();
    if (!screen) return;
    // A grid over the room, four across and three down.
    const float w = layout::W(), h = layout::H();
    for (int i = 0; i < screen_.toolBursts; ++i) {
        const float col = static_cast<float>(i % 4), row = static_cast<float>(i / 4 % 3);
        const engine::Vec2 at = screen_.toolBursts == 1
                                    ? layout::centre()
                                    : engine::Vec2{w * (col + 0.5f) / 4, h * (row + 0.5f) / 3};
        bursts_.push_back(addBurst(screen, kToolBurst, at, kToolBurstFullest));
    }
    if (screen_.completionBurst) {
        // As the game throws it: above the top edge, turned upside down to rain into view.
        engine::ParticleSystem* rain =
            addBurst(screen, kCompletionBurst, {w / 2, h + 120}, kCompletionBurstFullest);
        rain->setScaleY(-1);
        bursts_.push_back(rain);
    }
}

int BusyMoment::particleCount() const {
    int n = 0;
    for (engine::Node* b : bursts_)
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(b)) n += p->particleCount();
    if (screen_.pouring)
        if (auto* zoom = dynamic_cast<Bathroom_Zoom*>(game_.screen()))
            n += zoom->pourStream1->particleCount() + zoom->pourStream2->particleCount();
    return n;
}

}  // namespace bench
