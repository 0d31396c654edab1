/*
 * Runs particle systems in a test engine, frame by frame, and checks their births, movement,
 * drawing and file reading. The fixture writes two property lists into a temporary folder and puts
 * that folder first on the search path, so the tests create systems by bare file name. A typical
 * test adds a system to the scene, lets frames pass, then reads the emitter's counts or the draw
 * list built from the controller. A frame is 1/60 s, so frame counts stand for times: 30 is half a
 * second, 60 a whole particle life.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::EngineTest;
using test::kNear;

// 20 particles a second, each living one second, shot along +x at 100 units a second with no
// variance, white and 8 units across.
std::string sparkFile(float duration) {
    // The file states no rate. At most 20 particles with a life of one second make the 20 births a
    // second that the tests' counts rest on. A duration of -1 means emission without end.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>emitterType</key><real>0</real>"
           "<key>maxParticles</key><real>20</real>"
           "<key>duration</key><real>" +
           std::to_string(duration) +
           "</real>"
           "<key>particleLifespan</key><real>1</real>"
           "<key>angle</key><real>0</real>"
           "<key>speed</key><real>100</real>"
           "<key>startParticleSize</key><real>8</real>"
           "<key>finishParticleSize</key><real>8</real>"
           "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>"
           "<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>"
           "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>"
           "<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>"
           "<key>textureFileName</key><string>spark.png</string>"
           "</dict></plist>\n";
}

class ParticleSystemTest : public EngineTest {
protected:
    ParticleSystemTest() {
        std::ofstream(files.path() / "endless.plist") << sparkFile(-1);
        std::ofstream(files.path() / "short.plist") << sparkFile(0.5f);
        assets::prependSearchPath(files.path().string());
        Random::seed(7);
    }

    std::shared_ptr<ParticleSystem> addSystem(const std::string& file) {
        auto ps = ParticleSystem::create(file);
        ps->setPosition(500, 400);
        scene->addChild(ps);
        return ps;
    }

    // An endless system under a node of its own in the scene, run until it has particles.
    std::shared_ptr<ParticleSystem> endlessUnder(const std::shared_ptr<Node>& parent) {
        scene->addChild(parent);
        auto ps = ParticleSystem::create("endless.plist");
        parent->addChild(ps);
        engine.frames(30);
        return ps;
    }

    // Picks the system's particles out of a freshly built draw list of the whole scene, keeping
    // their order. No frame passes here, so two calls in a row describe the same particles and can
    // be matched by index.
    std::vector<DrawItem> particlesOf(const ParticleSystem& ps) const {
        std::vector<DrawItem> out;
        for (const auto& item : buildDrawList(engine.controller))
            if (item.node == &ps && item.kind == DrawItem::Kind::Particle) out.push_back(item);
        return out;
    }

    test::TempFolder files;
};

TEST_F(ParticleSystemTest, EmitsOnTheGameClockOnlyWhileInTheRunningScene) {
    auto ps = ParticleSystem::create("endless.plist");
    ASSERT_TRUE(ps->isValid());
    engine.frames(30);
    EXPECT_EQ(ps->particleCount(), 0) << "not in the tree yet";

    scene->addChild(ps);
    engine.frames(30);
    // Half a second at 20 births a second gives 10, and the tolerance covers a birth that falls on
    // a frame edge. The 30 frames spent outside the tree must not count, or there would be about
    // 20.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleSystemTest, PauseFreezesTheParticles) {
    auto ps = addSystem("endless.plist");
    // A third of a second is shorter than a life, so the particle now at the front is still there
    // after the pause.
    engine.frames(20);
    const int count = ps->particleCount();
    const Vec2 first = ps->emitter().particles().front().position;
    engine.controller.pause();
    engine.frames(60);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->emitter().particles().front().position, first);
    engine.controller.resume();
    engine.frames(1);
    EXPECT_GT(ps->emitter().particles().front().position.x, first.x);
}

TEST_F(ParticleSystemTest, StopLetsTheLiveParticlesFinishAndTheEmptySystemStaysInTheTree) {
    auto ps = addSystem("endless.plist");
    engine.frames(30);
    ps->stop();
    const int live = ps->particleCount();
    ASSERT_GT(live, 0);
    // At the stop the particles were up to half a second old. After another 0.75 s those that were
    // older than 0.25 s have passed their one second, and the younger ones have not.
    engine.frames(45);
    EXPECT_GT(ps->particleCount(), 0) << "the younger half is still alive";
    EXPECT_LT(ps->particleCount(), live) << "the older half has died and none were born";
    // That makes 61 frames since the stop, one more than the longest life that could remain.
    engine.frames(16);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->parent(), scene.get());
    EXPECT_TRUE(ps->isRunning());

    ps->start();
    engine.frames(6);
    EXPECT_GT(ps->particleCount(), 0) << "a finished system starts again";
}

TEST_F(ParticleSystemTest, AFiniteDurationEndsByItselfAndTheSystemStaysInTheTree) {
    auto ps = addSystem("short.plist");
    // About 0.67 s: emission ended at 0.5 s, while even the first particles have not yet reached
    // one second.
    engine.frames(40);
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->particleCount(), 0);
    // 100 frames are about 1.67 s, past the 1.5 s by which the last-born particle has died.
    engine.frames(60);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->parent(), scene.get());
    EXPECT_TRUE(particlesOf(*ps).empty());
}

TEST_F(ParticleSystemTest, IsPlacedTintedScaledTurnedAndFlippedLikeANode) {
    auto ps = addSystem("endless.plist");
    ps->setColor({255, 128, 0});
    ps->setOpacity(51);
    engine.frames(30);
    const auto plain = particlesOf(*ps);
    ASSERT_FALSE(plain.empty());
    for (const auto& item : plain) {
        // The picture is 8 units across, so (4, 4) in its own space is the particle's centre.
        const Vec2 centre = item.transform.apply(Vec2{4, 4});
        EXPECT_GE(centre.x, 500.0f) << "shot along +x from the node's position";
        EXPECT_NEAR(centre.y, 400.0f, kNear);
        EXPECT_EQ(item.color, (Color3B{255, 128, 0}));
        EXPECT_NEAR(item.alpha, 0.2f, 1e-4f);
        EXPECT_EQ(item.picture, "spark.png");
    }

    struct Pose {
        const char* label;
        float scaleX, scaleY, rotation;
        Vec2 direction;  // where +x of the emitter points on screen
    };
    // A positive rotation turns clockwise with y pointing up, so 90 degrees takes +x to -y. A
    // particle 30 units along from the node is expected at x 470 when flipped, at y 370 when
    // turned and at x 560 when doubled.
    for (const Pose pose : {Pose{"flipped", -1, 1, 0, {-1, 0}}, Pose{"turned", 1, 1, 90, {0, -1}},
                            Pose{"doubled", 2, 2, 0, {2, 0}}}) {
        ps->setScale(pose.scaleX, pose.scaleY);
        ps->setRotation(pose.rotation);
        // No frame runs between the poses, so these are the same particles as in plain, at the
        // same ages and in the same order.
        const auto posed = particlesOf(*ps);
        ASSERT_EQ(posed.size(), plain.size());
        for (std::size_t i = 0; i < posed.size(); ++i) {
            const float along = plain[i].transform.apply(Vec2{4, 4}).x - 500;
            const Vec2 centre = posed[i].transform.apply(Vec2{4, 4});
            EXPECT_NEAR(centre.x, 500 + pose.direction.x * along, 0.01f) << pose.label;
            EXPECT_NEAR(centre.y, 400 + pose.direction.y * along, 0.01f) << pose.label;
        }
    }
}

TEST_F(ParticleSystemTest, AMissingFileGivesAnEmptySystemAndOneLogLine) {
    const std::string name = test::uniqueName(".plist");
    auto ps = addSystem(name);
    engine.frames(60);
    EXPECT_FALSE(ps->isValid());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->parent(), scene.get());
    EXPECT_EQ(test::countLogLines(name), 1);
}

// ---- work that no one sees ---------------------------------------------------------------------

// A hostile file: endless, as many particles as allowed, and each with no life at all.
std::string lifelessFile() {
    return "<plist><dict><key>maxParticles</key><real>10000</real><key>duration</key><real>-1</real>"
           "<key>particleLifespan</key><real>0</real><key>startParticleSize</key><real>8</real>"
           "<key>startColorAlpha</key><real>1</real></dict></plist>\n";
}

std::uint64_t workOf(const ParticleSystem& ps) { return ps.emitter().bornTotal() + ps.emitter().stepsTotal(); }

TEST_F(ParticleSystemTest, BurstsOfAFileWithNoLifeCostNothingOver2000Frames) {
    const std::string name = test::uniqueName(".plist");
    std::ofstream(files.path() / name) << lifelessFile();
    // As the rooms throw them: one burst per finished piece, each kept until the room ends.
    std::vector<std::shared_ptr<ParticleSystem>> bursts;
    for (int frame = 0; frame < 2000; ++frame) {
        // Frames 0, 100 and so on up to 1900 add one burst each, which makes 20. The first sits in
        // the scene for 2000 frames, the last for 100.
        if (frame % 100 == 0) bursts.push_back(addSystem(name));
        engine.frames(1);
    }
    ASSERT_EQ(bursts.size(), 20u);
    for (const auto& ps : bursts) {
        EXPECT_FALSE(ps->isValid());
        EXPECT_EQ(ps->emitter().bornTotal(), 0u);
        EXPECT_EQ(ps->emitter().stepsTotal(), 0u);
        EXPECT_TRUE(particlesOf(*ps).empty());
    }
    EXPECT_EQ(test::countLogLines(name), 1) << "the file is read once, however many bursts";
}

TEST_F(ParticleSystemTest, AnEndlessSystemStandsStillWhileItOrANodeAboveItIsHidden) {
    auto holder = Node::create();
    auto ps = endlessUnder(holder);
    const auto before = ps->emitter().particles();
    const std::uint64_t work = workOf(*ps);
    ASSERT_GT(ps->emitter().bornTotal(), 0u);

    // The parent is hidden first, then the system itself. No frame runs between showing one and
    // hiding the other, so the same work total and snapshot serve both rounds. The casts give the
    // list one element type.
    for (Node* hidden : {static_cast<Node*>(holder.get()), static_cast<Node*>(ps.get())}) {
        hidden->setVisible(false);
        engine.frames(120);
        EXPECT_EQ(workOf(*ps), work) << "no births, no moves while hidden";
        ASSERT_EQ(ps->emitter().particles().size(), before.size());
        EXPECT_EQ(ps->emitter().particles().front().position, before.front().position);
        hidden->setVisible(true);
    }

    engine.frames(1);
    EXPECT_GT(workOf(*ps), work) << "shown again, it carries on";
    EXPECT_GT(ps->emitter().particles().front().position.x, before.front().position.x);
}

// Unlike an endless system, one with a duration has to keep its time while hidden. If it stood
// still, it would not be finished until it had been shown again for long enough.
TEST_F(ParticleSystemTest, AHiddenSystemWithADurationRunsOnAndEndsOnTime) {
    auto ps = addSystem("short.plist");
    ps->setVisible(false);
    engine.frames(100);  // 0.5 s of emission and 1 s of life are over
    EXPECT_GT(ps->emitter().bornTotal(), 0u);
    EXPECT_TRUE(ps->isFinished());
}

TEST_F(ParticleSystemTest, AnEndlessSystemWhoseOwnerLeftTheSceneOrIsGoneDoesNoWork) {
    auto owner = Node::create();
    auto ps = endlessUnder(owner);
    ASSERT_GT(ps->particleCount(), 0);

    // Taken out of the scene and kept, as a game field may keep a node it took off.
    owner->removeFromParent();
    const std::uint64_t work = workOf(*ps);
    engine.frames(120);
    EXPECT_FALSE(ps->isRunning());
    EXPECT_EQ(workOf(*ps), work);

    // Dropped: the system goes with its owner and nothing is left to run.
    const std::weak_ptr<ParticleSystem> watch = ps;
    // The test's own handle goes first, which leaves the system to its owner. Expiry once the
    // owner is dropped then shows that nothing else kept the system alive.
    ps.reset();
    owner.reset();
    EXPECT_TRUE(watch.expired());
    engine.frames(10);
}

// Each file is read and parsed on its first burst only; the artwork folder does not change while
// the game runs. Other folders (or another asset source) start the cache again.
class ParticleFileCache : public ParticleSystemTest {};

TEST_F(ParticleFileCache, EveryBurstOfAFileSharesItsFirstReading) {
    const std::string name = test::uniqueName(".plist");
    std::ofstream(files.path() / name) << sparkFile(-1);
    auto first = ParticleSystem::create(name);
    ASSERT_TRUE(first->isValid());
    ASSERT_EQ(first->config().maxParticles, 20);

    // Changed under the running game: later bursts keep what was read.
    std::ofstream(files.path() / name) << "not a property list";
    auto second = ParticleSystem::create(name);
    // Comparing addresses shows one shared config object, not two equal readings.
    EXPECT_EQ(&second->config(), &first->config());
    EXPECT_EQ(test::countLogLines(name), 0);

    // New search folders mean a new reading.
    assets::setSearchPaths(assets::searchPaths());
    // Setting the same list again is enough to start the cache afresh, so this create meets the
    // changed text and fails.
    auto third = ParticleSystem::create(name);
    EXPECT_FALSE(third->isValid());
    EXPECT_EQ(test::countLogLines(name), 1);
}

TEST_F(ParticleFileCache, ABrokenFileIsReportedOnceHoweverManyBursts) {
    const std::string name = test::uniqueName(".plist");
    std::ofstream(files.path() / name) << "<plist><array/></plist>";
    // A failed reading is kept like a good one, so five creates give one log line.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(ParticleSystem::create(name)->isValid());
    EXPECT_EQ(test::countLogLines(name), 1);
}

}  // namespace
}  // namespace engine
