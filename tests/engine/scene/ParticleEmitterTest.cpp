/*
 * Drives a ParticleEmitter through simulated time and checks its births, deaths, storage, motion
 * and reaction to odd frame lengths. A test builds a ParticleConfig in code or loads one from a
 * plist, constructs the emitter from it, advances it with update(), and then reads the live
 * particles and counters. Random is shared static state, so the fixture resets and seeds it before
 * a test and clears a forced sequence afterwards. Expected numbers come from one relation: births
 * per second are maxParticles / particleLifespan, so the emitter fills in one lifespan and then
 * stays about full.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleEmitter.h"
#include "tests/engine/scene/RealParticles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// atan2 gives angles from -180 to 180 with no wrap in between for the headings used here (15 to 75
// degrees), so they can be compared as plain numbers.
float degreesOf(Vec2 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }

// Rounds to whole frames, so the simulated time is the nearest multiple of the frame: 0.55 s at
// 1/60 s is 33 updates. Rounding rather than truncating matters because 1/60 and 0.1 are not exact
// in binary, and a quotient just under a whole number would lose a frame.
void run(ParticleEmitter& e, float seconds, float frame = kFrame) {
    const int frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i) e.update(frame);
}

// 100 particles living exactly 2 s: 50 born per second, heading up.
ParticleConfig steadyConfig() {
    // The rate follows as 100 / 2 = 50 a second. Tests that change particleLifespan or
    // maxParticles change the rate too: a lifespan of 1 gives 100 a second.
    ParticleConfig c;
    c.valid = true;
    c.maxParticles = 100;
    c.particleLifespan = 2;
    c.duration = -1;
    c.angle = 90;
    c.speed = 50;
    return c;
}

// One particle, followed from birth: the emitter is stopped as soon as it is born.
ParticleConfig singleParticleConfig(float life) {
    ParticleConfig c;
    c.valid = true;
    c.maxParticles = 1;
    c.particleLifespan = life;
    return c;
}

// The seed is fixed, so a test that draws random values sees the same ones on every run. TearDown
// clears the sequence as well, so a forced draw cannot leak into a test outside this fixture.
class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::setSequence({});
        Random::seed(20240611u);
        logsink::clear();
    }
    void TearDown() override { Random::setSequence({}); }

    // Leaves the emitter with one newborn and no successor. Without stop() another particle would
    // be born after the first died, and a loop that waits for liveCount() to leave 1 could follow
    // the wrong particle. The limit of 1000 frames, about 16.7 s, is well past the longest life
    // used with it (3 s), so an emitter that never emits fails the assertion instead of hanging.
    static void bornAndStopped(ParticleEmitter& e) {
        for (int i = 0; i < 1000 && e.liveCount() == 0; ++i) e.update(kFrame);
        ASSERT_EQ(e.liveCount(), 1);
        e.stop();
    }
};

// ---- emission ----------------------------------------------------------------------------------

class EmissionRateTest : public ParticleEmitterTest, public ::testing::WithParamInterface<float> {};

// The checks fall at 1.0 s and 1.5 s, before the first death at 2 s, so liveCount() equals the
// births so far: 50, then 50 + 25 = 75. The tolerance of 1 allows for a birth that is due right at
// the end of the last frame.
TEST_P(EmissionRateTest, OneSecondBringsRateTimesOneParticlesWhateverTheFrameLength) {
    ParticleEmitter e(steadyConfig());
    EXPECT_FLOAT_EQ(e.emissionRate(), 50);
    run(e, 1.0f, GetParam());
    EXPECT_NEAR(e.liveCount(), 50, 1);
    run(e, 0.5f, GetParam());
    EXPECT_NEAR(e.liveCount(), 75, 1);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, EmissionRateTest,
                         ::testing::Values(1 / 120.0f, kFrame, 0.1f, 0.25f, 0.5f), [](const auto& info) {
                             // Names must be unique and hold only letters, digits and underscores,
                             // so the length is rounded to milliseconds: 1/120 s becomes "8ms" and
                             // 1/60 s "17ms". A new length that rounds to a number already in use
                             // would clash.
                             return std::to_string(std::lround(info.param * 1000)) + "ms";
                         });

TEST_F(ParticleEmitterTest, NeverMoreThanMaxParticlesAliveEvenWhenLivesRunLong) {
    ParticleConfig c = steadyConfig();
    c.maxParticles = 20;
    c.particleLifespan = 1;
    c.particleLifespanVariance = 0.9f;  // lives up to 1.9 s at 20 births a second would exceed 20
    ParticleEmitter e(c);
    int most = 0;
    for (int i = 0; i < 600; ++i) {
        e.update(kFrame);
        ASSERT_LE(e.liveCount(), 20);
        most = std::max(most, e.liveCount());
    }
    // Shows that the limit was really reached. Without this, an emitter that emitted too little
    // would pass the check in the loop.
    EXPECT_EQ(most, 20);
}

// A finished burst stays in its room, so it keeps only the storage that can be alive at once
// from one start, reserved when made, never grown in a frame; yet every birth the rate allows
// fits. Frames of 1/60 s, and of the emitter's longest step.
struct StorageCase {
    const char* name;
    float maxParticles, lifespan, lifespanVariance, duration;
    // Worked from the rate. ShortBurstOfAHighRate has 400 / 0.85 = 470.6 births a second for 0.25
    // s, about 118 in all, hence 120 rather than 400. BurstLongerThanItsLives has 500 a second
    // with lives up to 0.3 s, which would be 150, so maxParticles holds it to 100.
    std::size_t mostStorage;  // what it may keep; a short burst far less than maxParticles
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes, so it must stay in the same namespace as the struct.
void PrintTo(const StorageCase& c, std::ostream* os) { *os << c.name; }

class EmitterStorage : public ParticleEmitterTest, public ::testing::WithParamInterface<StorageCase> {};

TEST_P(EmitterStorage, HoldsWhatCanLiveAtOnceWithoutGrowing) {
    for (const float frame : {kFrame, ParticleEmitter::kMaxStep}) {
        ParticleConfig c = steadyConfig();
        c.maxParticles = static_cast<int>(GetParam().maxParticles);
        c.particleLifespan = GetParam().lifespan;
        c.particleLifespanVariance = GetParam().lifespanVariance;
        c.duration = GetParam().duration;
        ParticleEmitter e(c);
        // Both are taken before the first update, so they describe what the constructor reserved.
        // The pointer is kept as well as the capacity because a reallocation to the same capacity
        // would move the data without changing the number.
        const std::size_t reserved = e.particles().capacity();
        const auto* storage = e.particles().data();
        EXPECT_LE(reserved, GetParam().mostStorage);
        int most = 0;
        // Six seconds outlast the longest finite case, 3.0 s of emission plus lives of up to 0.3
        // s, so the peak and the dying out both fall inside the loop.
        for (int i = 0; i < static_cast<int>(6.0f / frame); ++i) {
            e.update(frame);
            most = std::max(most, e.liveCount());
        }
        EXPECT_EQ(e.particles().capacity(), reserved) << "grew in a frame";
        EXPECT_EQ(e.particles().data(), storage) << "moved in a frame";
        EXPECT_GE(static_cast<double>(reserved), most);
        // Keeps mostStorage honest: a limit set too generously fails here. For
        // ShortBurstOfAHighRate the shortest life, 0.6 s, is longer than the 0.25 s burst, so its
        // roughly 117 births are all alive together and reach 120 - 3.
        EXPECT_GE(most, static_cast<int>(GetParam().mostStorage) - 3) << "the bound is tight";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, EmitterStorage,
    ::testing::Values(StorageCase{"ShortBurstOfAHighRate", 400, 0.85f, 0.25f, 0.25f, 120},
                      StorageCase{"BurstLongerThanItsLives", 100, 0.2f, 0.1f, 3.0f, 100},
                      StorageCase{"EndlessStream", 240, 0.6f, 0.1f, -1, 240},
                      StorageCase{"LivesLongerThanTheRateFills", 20, 1.0f, 0.9f, -1, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleEmitterTest, EndlessEmitterKeepsGoing) {
    ParticleEmitter e(steadyConfig());
    // 1800 steps, thirty lifespans, so a small loss in each step would add up and show as a count
    // below the steady 50 x 2 = 100.
    run(e, 60.0f, 1 / 30.0f);
    EXPECT_TRUE(e.active());
    EXPECT_FALSE(e.finished());
    EXPECT_GE(e.liveCount(), 98);
}

TEST_F(ParticleEmitterTest, FiniteDurationStopsEmissionAndFinishesWhenTheLastOneDies) {
    ParticleConfig c = steadyConfig();
    c.particleLifespan = 1;  // 100 births a second
    c.duration = 0.5f;
    ParticleEmitter e(c);

    // Emission ends at 0.5 s with 50 births, and lives of 1 s mean none has died yet.
    run(e, 0.55f);
    EXPECT_FALSE(e.active());
    EXPECT_NEAR(e.liveCount(), 50, 1);
    const int atStop = e.liveCount();

    run(e, 0.9f);  // 1.45 s: the last ones, born near 0.5 s, still live
    EXPECT_FALSE(e.finished());
    EXPECT_GT(e.liveCount(), 0);
    EXPECT_LT(e.liveCount(), atStop);

    // Brings the total to 1.6 s. The last birth is near 0.5 s and dies near 1.5 s, which leaves
    // about 0.1 s to spare for frame rounding.
    run(e, 0.15f);
    EXPECT_TRUE(e.finished());
    EXPECT_EQ(e.liveCount(), 0);
}

TEST_F(ParticleEmitterTest, EmitsForExactlyItsDurationEvenWhenAStepCrossesTheEnd) {
    ParticleConfig c = steadyConfig();
    c.particleLifespan = 1;  // 100 births a second
    c.duration = 0.51f;      // ends inside the sixteenth 1/30 s step
    ParticleEmitter e(c);
    // Fifteen steps reach 0.5 s and the sixteenth runs to 0.533 s. Emitting through the whole of
    // that step would give about 53 births, outside the tolerance. The count is read at 0.6 s,
    // before lives of 1 s begin to end, so it equals the births.
    run(e, 0.6f, 1 / 30.0f);
    EXPECT_NEAR(e.liveCount(), 51, 1);
}

TEST_F(ParticleEmitterTest, StopLetsLiveParticlesRunOutTheirLives) {
    ParticleEmitter e(steadyConfig());
    run(e, 1.0f);
    const int live = e.liveCount();
    // front() is the same particle in both readings, because nobody dies before the second one at
    // 1.5 s.
    const Vec2 before = e.particles().front().position;

    e.stop();
    EXPECT_FALSE(e.active());
    EXPECT_FALSE(e.finished());
    run(e, 0.5f);
    EXPECT_EQ(e.liveCount(), live);  // nobody new, nobody old enough to die
    EXPECT_NE(e.particles().front().position, before);

    // The youngest was born by 1.0 s, so at 3.1 s it is at least 2.1 s old and past its life of 2
    // s.
    run(e, 1.6f);
    EXPECT_TRUE(e.finished());
}

TEST_F(ParticleEmitterTest, StartAgainAfterFinishing) {
    ParticleConfig c = steadyConfig();
    c.duration = 0.2f;
    c.particleLifespan = 0.3f;
    ParticleEmitter e(c);
    // Emission for 0.2 s plus lives of 0.3 s is over by 0.5 s, so one second is ample both here
    // and after the restart.
    run(e, 1.0f);
    ASSERT_TRUE(e.finished());

    e.start();
    EXPECT_TRUE(e.active());
    run(e, 0.1f);
    EXPECT_GT(e.liveCount(), 0);
    run(e, 1.0f);
    EXPECT_TRUE(e.finished());  // the duration counts again from the new start
}

TEST_F(ParticleEmitterTest, InvalidConfigMakesAnEmptyFinishedEmitter) {
    ParticleConfig c = steadyConfig();
    c.valid = false;
    ParticleEmitter e(c);
    EXPECT_TRUE(e.finished());
    // start() must not wake an emitter whose config is invalid, although it restarts a finished
    // one that has a valid config.
    e.start();
    run(e, 1.0f);
    EXPECT_FALSE(e.active());
    EXPECT_EQ(e.liveCount(), 0);
}

// Short lives, in configs made by code (no file, so no log line): births per update stay within
// 1 + rate x dt, the rate held to maxParticles / 0.04 s, and no update rebirths every particle.
struct ShortLife {
    const char* label;
    float lifespan, variance;
    // Zero when no draw can exceed 0.04 s: -1 + 0.5 is still negative, and exactly 0.04 with no
    // variance does not count as longer. Otherwise it is 100 / lifespan, held to 100 / 0.04 =
    // 2500. Lifespan 0 with variance 0.05 can reach 0.05 s, so it runs at that limit.
    float rate;  // what the emitter must run at
};

class ShortLifeTest : public ParticleEmitterTest, public ::testing::WithParamInterface<ShortLife> {};

TEST_P(ShortLifeTest, BirthsPerUpdateStayWithinTheRate) {
    ParticleConfig c = steadyConfig();  // 100 particles, endless
    c.particleLifespan = GetParam().lifespan;
    c.particleLifespanVariance = GetParam().variance;
    ParticleEmitter e(c);
    EXPECT_NEAR(e.emissionRate(), GetParam().rate, 1e-3f);
    // The same emitter goes through all four frame lengths, so each length after the first starts
    // with the particles and any fraction of a birth left by the one before.
    for (const float frame : {1 / 120.0f, kFrame, 1 / 30.0f, 0.25f}) {
        for (int i = 0; i < 200; ++i) {
            const std::uint64_t born = e.bornTotal();
            const std::uint64_t moved = e.stepsTotal();
            const std::size_t live = e.particles().size();
            e.update(frame);
            const double births = double(e.bornTotal() - born);
            // The extra 1 is a birth carried over as a fraction from earlier updates. At 2500 a
            // second and 1/60 s the rate gives 41.7, so 42 births are allowed and 43 are not. The
            // 1e-3 absorbs float rounding.
            ASSERT_LE(births, 1 + GetParam().rate * double(frame) + 1e-3) << frame;
            // These two checks describe a single step. A frame above kMaxStep is not one step, so
            // its births and moves cannot be compared with the count taken before the update.
            if (frame <= ParticleEmitter::kMaxStep) {
                ASSERT_LT(births, c.maxParticles) << "a whole emitter reborn in one step, at " << frame;
                // Every particle alive when the step began is moved once, and no other.
                ASSERT_EQ(e.stepsTotal() - moved, live);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShortLifeTest,
                         ::testing::Values(ShortLife{"NoLife", 0, 0, 0}, ShortLife{"BelowZero", -1, 0.5f, 0},
                                           ShortLife{"AtTheMinimum", 0.04f, 0, 0},
                                           // Nearly every draw dies within its first step.
                                           ShortLife{"ZeroWithAShortVariance", 0, 0.05f, 2500},
                                           ShortLife{"JustAboveTheMinimum", 0.041f, 0, 100 / 0.041f},
                                           ShortLife{"NormalWithDrawsBelowZero", 0.5f, 2, 200}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ParticleEmitterTest, ZeroLifespanNeverOverfills) {
    ParticleConfig c = steadyConfig();
    // Dividing maxParticles by this lifespan would be a division by zero, so the emitter has to
    // treat it as a case of its own.
    c.particleLifespan = 0;
    ParticleEmitter e(c);
    for (int i = 0; i < 10; ++i) {
        e.update(kFrame);
        ASSERT_LE(e.liveCount(), c.maxParticles);
    }
}

// ---- variance --------------------------------------------------------------------------------------

ParticleConfig variedConfig() {
    // The rate is 2000 / 10 = 200 a second, and the limit of 2000 is far from reached in the tests
    // that use this. Base and variance differ between most properties, so a value taken from the
    // wrong field tends to show.
    ParticleConfig c;
    c.valid = true;
    c.maxParticles = 2000;
    c.duration = -1;
    c.particleLifespan = 10;
    c.particleLifespanVariance = 5;  // nobody dies within the first 5 s
    c.startParticleSize = 10;
    c.startParticleSizeVariance = 4;
    c.speed = 100;
    c.speedVariance = 30;
    c.angle = 45;
    c.angleVariance = 30;
    c.sourcePositionVariancex = 7;
    c.sourcePositionVariancey = 3;
    c.rotationStart = 20;
    c.rotationStartVariance = 10;
    c.startColor = {0.5f, 0.5f, 0.5f, 0.5f};
    c.startColorVariance = {0.25f, 0.25f, 0.25f, 0.25f};
    return c;
}

struct ExtremeDraw {
    const char* name;
    std::uint32_t raw;
    float unit;  // the draw in [-1, 1] it stands for
};

class ExtremeDrawTest : public ParticleEmitterTest, public ::testing::WithParamInterface<ExtremeDraw> {};

TEST_P(ExtremeDrawTest, NewbornValuesAreBasePlusVarianceTimesTheDraw) {
    const float s = GetParam().unit;
    // The single raw value serves every draw, so all properties of a newborn sit at the same end
    // of their ranges. With the lowest draw that means life 10 - 5 = 5, size 6, speed 70, angle 15
    // and position (-7, -3).
    Random::setSequence({GetParam().raw});
    ParticleEmitter e(variedConfig());
    e.update(kFrame);  // newborns are not advanced in the step that bears them
    ASSERT_GE(e.liveCount(), 1);
    for (const Particle& p : e.particles()) {
        EXPECT_FLOAT_EQ(p.timeLeft, 10 + 5 * s);
        EXPECT_FLOAT_EQ(p.size, 10 + 4 * s);
        // Length and angle are recovered through a square root and atan2 from a velocity built by
        // trigonometry, so they need a wider tolerance than the values stored directly.
        EXPECT_NEAR(p.velocity.length(), 100 + 30 * s, 1e-3);
        EXPECT_NEAR(degreesOf(p.velocity), 45 + 30 * s, 1e-3);
        EXPECT_FLOAT_EQ(p.position.x, 7 * s);
        EXPECT_FLOAT_EQ(p.position.y, 3 * s);
        EXPECT_FLOAT_EQ(p.rotation, 20 + 10 * s);
        EXPECT_FLOAT_EQ(p.color.r, 0.5f + 0.25f * s);
        EXPECT_FLOAT_EQ(p.color.a, 0.5f + 0.25f * s);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ExtremeDrawTest,
                         ::testing::Values(ExtremeDraw{"Lowest", 0u, -1.0f},
                                           ExtremeDraw{"Highest", 0xFFFFFFFFu, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleEmitterTest, RandomDrawsStayWithinBaseAndVarianceAndCoverTheRange) {
    ParticleEmitter e(variedConfig());
    // Each start value lies outside the possible range on the far side, so the first newborn
    // replaces it.
    float lowestLife = 100, highestLife = 0, lowestAngle = 360, highestAngle = -360;
    int checked = 0;
    // 290 frames are 4.83 s, just short of the shortest life of 5 s, and at 200 births a second
    // give about 966 newborns. More frames would let particles die, and the index taken before the
    // update would no longer mark where the newborns begin.
    for (int frame = 0; frame < 290; ++frame) {
        const std::size_t before = e.particles().size();
        e.update(kFrame);
        // Lives are at least 5 s, so nobody has died and the newborns are at the back.
        for (std::size_t i = before; i < e.particles().size(); ++i, ++checked) {
            const Particle& p = e.particles()[i];
            ASSERT_GE(p.timeLeft, 5.0f);
            ASSERT_LE(p.timeLeft, 15.0f);
            ASSERT_GE(p.size, 6.0f - 1e-4f);
            ASSERT_LE(p.size, 14.0f + 1e-4f);
            ASSERT_GE(p.velocity.length(), 70.0f - 1e-3f);
            ASSERT_LE(p.velocity.length(), 130.0f + 1e-3f);
            ASSERT_LE(std::fabs(p.position.x), 7.0f + 1e-5f);
            ASSERT_LE(std::fabs(p.position.y), 3.0f + 1e-5f);
            lowestLife = std::min(lowestLife, p.timeLeft);
            highestLife = std::max(highestLife, p.timeLeft);
            lowestAngle = std::min(lowestAngle, degreesOf(p.velocity));
            highestAngle = std::max(highestAngle, degreesOf(p.velocity));
        }
    }
    // Guards against passing on no data, since the inner loop checks nothing when nobody is born.
    ASSERT_GT(checked, 900);
    // Draws cover [-1, 1], not just one half of it.
    EXPECT_LT(lowestLife, 5.5f);
    // The margins are a twentieth of each range: 0.5 of 10 s for lives and 3 of 60 degrees for
    // angles. With over 900 even draws, both ends are practically certain to be hit.
    EXPECT_GT(highestLife, 14.5f);
    EXPECT_GE(lowestAngle, 15.0f - 1e-3f);
    EXPECT_LT(lowestAngle, 18.0f);
    EXPECT_LE(highestAngle, 75.0f + 1e-3f);
    EXPECT_GT(highestAngle, 72.0f);
}

// ---- long and odd frames -----------------------------------------------------------------------------

bool allFinite(const ParticleEmitter& e) {
    return std::all_of(e.particles().begin(), e.particles().end(), [](const Particle& p) {
        return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.timeLeft) &&
               std::isfinite(p.size) && std::isfinite(p.velocity.x) && std::isfinite(p.velocity.y);
    });
}

struct HugeFrame {
    const char* name;
    float seconds;
};

class HugeFrameTest : public ParticleEmitterTest, public ::testing::WithParamInterface<HugeFrame> {};

TEST_P(HugeFrameTest, EndlessEmitterComesBackFullAndSane) {
    ParticleEmitter e(steadyConfig());
    run(e, 0.5f);
    // The largest finite length would take about 60 billion steps of 1/60 s, so the emitter cannot
    // get through it by simulating all of it.
    e.update(GetParam().seconds);
    EXPECT_TRUE(e.active());
    EXPECT_LE(e.liveCount(), 100);
    EXPECT_GE(e.liveCount(), 98);  // the tail of the frame is simulated, so the emitter is in full flow
    EXPECT_TRUE(allFinite(e));
    // Written as positive comparisons, so a NaN life fails as well as one that is spent or longer
    // than the configured 2 s.
    EXPECT_TRUE(std::all_of(e.particles().begin(), e.particles().end(),
                            [](const Particle& p) { return p.timeLeft > 0 && p.timeLeft <= 2; }));
    // An ordinary frame afterwards shows that no backlog of births from the long one is left to
    // overfill the emitter.
    e.update(kFrame);
    EXPECT_LE(e.liveCount(), 100);
}

TEST_P(HugeFrameTest, FiniteEmitterIsFinished) {
    ParticleConfig c = steadyConfig();
    c.duration = 3;
    ParticleEmitter e(c);
    run(e, 1.0f);
    // Emission would end at 3 s and the last life at 5 s. The shortest of these frames takes the
    // clock from 1 s to 31 s.
    e.update(GetParam().seconds);
    EXPECT_TRUE(e.finished());
}

INSTANTIATE_TEST_SUITE_P(Lengths, HugeFrameTest,
                         ::testing::Values(HugeFrame{"HalfAMinute", 30.0f}, HugeFrame{"BillionSeconds", 1e9f},
                                           HugeFrame{"Infinite", std::numeric_limits<float>::infinity()}),
                         [](const auto& info) { return std::string(info.param.name); });

class UnusableFrameTest : public ParticleEmitterTest, public ::testing::WithParamInterface<float> {};

// NaN needs its own case because every ordered comparison with it is false, so a test such as dt
// <= 0 would let it through to the positions.
TEST_P(UnusableFrameTest, ChangesNothing) {
    ParticleEmitter e(steadyConfig());
    run(e, 0.5f);
    const int live = e.liveCount();
    const Vec2 first = e.particles().front().position;
    e.update(GetParam());
    EXPECT_EQ(e.liveCount(), live);
    EXPECT_EQ(e.particles().front().position, first);
    EXPECT_TRUE(allFinite(e));
}

INSTANTIATE_TEST_SUITE_P(Frames, UnusableFrameTest,
                         ::testing::Values(0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()),
                         [](const auto& info) {
                             // NaN is asked about first: NaN < 0 is false, so it would otherwise
                             // be named "Zero" and clash with the real zero.
                             return std::isnan(info.param) ? std::string("NaN")
                                    : info.param < 0       ? std::string("Negative")
                                                           : std::string("Zero");
                         });

// ---- motion ------------------------------------------------------------------------------------------

TEST_F(ParticleEmitterTest, RadialParticleCirclesWhileItsRadiusShrinksToMinRadius) {
    ParticleConfig c = singleParticleConfig(2);
    c.emitterType = ParticleEmitterType::Radial;
    c.maxRadius = 200;
    c.minRadius = 20;
    c.rotatePerSecond = 90;
    ParticleEmitter e(c);
    bornAndStopped(e);
    ASSERT_FLOAT_EQ(e.particles()[0].radius, 200);

    float lastRadius = 200, lastAngle = e.particles()[0].angle;
    while (e.liveCount() == 1) {
        e.update(kFrame);
        // The particle is removed in the update that ends its life, so the list has to be checked
        // again before element 0 is read.
        if (e.liveCount() == 0) break;
        const Particle& p = e.particles()[0];
        // The radius falls by (200 - 20) / 2 = 90 a second, or 1.5 a frame, and the angle grows by
        // 90 / 60 = 1.5 degrees a frame. The last radius seen is therefore about 21.5 at most,
        // within the tolerance of 2 used after the loop.
        ASSERT_LT(p.radius, lastRadius);
        ASSERT_GE(p.radius, 20.0f - 1e-3f);
        ASSERT_NEAR(p.position.length(), p.radius, 1e-2);
        ASSERT_NEAR(p.angle - lastAngle, 90 * kFrame, 1e-3);
        lastRadius = p.radius;
        lastAngle = p.angle;
    }
    EXPECT_NEAR(lastRadius, 20, 2);  // it was one frame from minRadius when its life ran out
    EXPECT_TRUE(e.finished());
}

TEST_F(ParticleEmitterTest, GravityAcceleratesAStillParticle) {
    ParticleConfig c = singleParticleConfig(3);
    c.gravityx = 30;
    c.gravityy = -100;
    ParticleEmitter e(c);
    bornAndStopped(e);
    run(e, 1.0f);
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.velocity.x, 30, 1e-3);
    EXPECT_NEAR(p.velocity.y, -100, 1e-3);
    // Stepping at 1/60 s misses the exact value by about g x t x dt / 2: 0.25 for x and 0.83 for
    // y, inside the 0.5 and 1.5 allowed.
    EXPECT_NEAR(p.position.x, 15, 0.5);  // g t^2 / 2, within one frame's worth of Euler error
    EXPECT_NEAR(p.position.y, -50, 1.5);
}

struct PullCase {
    const char* name;
    float radial, tangential;
    // Tangential expects -1 in x as well as 1 in y. From (10, 0) the first push is straight up,
    // and once the particle has risen, the anticlockwise direction leans towards negative x.
    Vec2 expectedVelocitySign;  // each component -1, 0 or 1
};

class SourcePullTest : public ParticleEmitterTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(SourcePullTest, RadialPushesAlongTheOffsetAndTangentialTurnsAnticlockwise) {
    ParticleConfig c = singleParticleConfig(3);
    c.sourcePositionVariancex = 10;
    c.radialAcceleration = GetParam().radial;
    c.tangentialAcceleration = GetParam().tangential;
    Random::setSequence({0xFFFFFFFFu});  // every draw +1: the particle starts at (10, 0)
    ParticleEmitter e(c);
    bornAndStopped(e);
    ASSERT_EQ(e.particles()[0].position, Vec2(10, 0));
    // Short enough that the particle moves only about 100 x 0.1 x 0.1 / 2 = 0.5 of its 10 units,
    // so the inward pull cannot carry it through the source and reverse its sign.
    run(e, 0.1f);
    const Vec2 v = e.particles()[0].velocity;
    // Speeds under 1e-3 count as 0, so rounding noise in a component that should not move is not
    // taken for a direction.
    const auto sign = [](float x) { return std::fabs(x) < 1e-3f ? 0.0f : std::copysign(1.0f, x); };
    EXPECT_EQ(sign(v.x), GetParam().expectedVelocitySign.x);
    EXPECT_EQ(sign(v.y), GetParam().expectedVelocitySign.y);
}

INSTANTIATE_TEST_SUITE_P(Pulls, SourcePullTest,
                         ::testing::Values(PullCase{"RadialOut", 100, 0, {1, 0}},
                                           PullCase{"RadialIn", -100, 0, {-1, 0}},
                                           PullCase{"Tangential", 0, 100, {-1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleEmitterTest, SizeColourAndRotationMoveFromStartToFinishOverTheLife) {
    ParticleConfig c = singleParticleConfig(2);
    c.startParticleSize = 10;
    c.finishParticleSize = 30;
    c.startColor = {1, 0, 0, 1};
    c.finishColor = {0, 0, 1, 0};
    c.rotationStart = 0;
    c.rotationEnd = 90;
    ParticleEmitter e(c);
    bornAndStopped(e);
    EXPECT_FLOAT_EQ(e.particles()[0].size, 10);

    // One second is half the life of 2 s, so each property should be midway: size 10 + (30 - 10) /
    // 2 = 20 and rotation 45.
    run(e, 1.0f);
    const Particle& p = e.particles()[0];
    EXPECT_NEAR(p.timeLeft, 1, 1e-3);
    EXPECT_NEAR(p.size, 20, 1e-2);
    EXPECT_NEAR(p.color.r, 0.5, 1e-3);
    EXPECT_NEAR(p.color.b, 0.5, 1e-3);
    EXPECT_NEAR(p.color.a, 0.5, 1e-3);
    EXPECT_NEAR(p.rotation, 45, 1e-2);
}

// ---- real files --------------------------------------------------------------------------------------

class DesignerFileRunTest : public ParticleEmitterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesignerFileRunTest, EmitsAndFinishesAsItsKeysSay) {
    const fs::path folder = realParticlesFolder();
    if (folder.empty()) GTEST_SKIP() << "real-particles folder not present";
    const ParticleConfig c = loadParticleConfig((folder / GetParam()).string());
    ASSERT_TRUE(c.valid);
    ParticleEmitter e(c);

    // fabs because a file may give a negative variance, which widens the range of lives just as a
    // positive one does.
    const float longestLife = c.particleLifespan + std::fabs(c.particleLifespanVariance);
    // A finite emitter runs until the last particle it could bear has died, plus 0.1 s for frame
    // rounding. A negative duration means endless, so three seconds are sampled instead.
    const float runFor = c.duration < 0 ? 3.0f : c.duration + longestLife + 0.1f;
    int most = 0;
    for (int i = 0; i * kFrame < runFor; ++i) {
        e.update(kFrame);
        ASSERT_LE(e.liveCount(), c.maxParticles);
        most = std::max(most, e.liveCount());
    }
    EXPECT_GT(most, 0);
    EXPECT_TRUE(allFinite(e));
    if (c.duration < 0) {
        EXPECT_TRUE(e.active());
        EXPECT_GT(e.liveCount(), 0);
    } else {
        EXPECT_TRUE(e.finished());
    }
}

INSTANTIATE_TEST_SUITE_P(DesignerFiles, DesignerFileRunTest,
                         ::testing::Values("duman-2.plist", "ex.plist", "fire.plist", "sun.plist",
                                           "trippy.plist"),
                         [](const auto& info) {
                             const std::string n = info.param;
                             // Cuts at the first dot or hyphen, which GoogleTest does not accept
                             // in a name: "duman-2.plist" becomes "duman". A second file that
                             // starts with "duman-" would produce the same name.
                             return n.substr(0, n.find_first_of(".-"));
                         });

TEST_F(ParticleEmitterTest, ToolCompleteSparklesInAllDirectionsAndIsGoneWithinASecondAndAHalf) {
    const ParticleConfig c = loadParticleConfig("ToolCompleteParticle.plist");
    ASSERT_TRUE(c.valid);
    ParticleEmitter e(c);
    bool left = false, right = false, up = false, down = false;
    int most = 0;
    // 90 frames are the second and a half in the test's name. The loop may stop sooner, and the
    // directions are gathered over all frames because the particles need not be alive together.
    for (int i = 0; i < 90 && !e.finished(); ++i) {
        e.update(kFrame);
        most = std::max(most, e.liveCount());
        for (const Particle& p : e.particles()) {
            left |= p.velocity.x < 0;
            right |= p.velocity.x > 0;
            up |= p.velocity.y > 0;
            down |= p.velocity.y < 0;
        }
    }
    EXPECT_TRUE(e.finished());
    EXPECT_GE(most, 80);
    EXPECT_TRUE(left && right && up && down);
}

TEST_F(ParticleEmitterTest, PhaseCompleteEmitsUpwardsSoTheFlippedNodeRainsDown) {
    const ParticleConfig c = loadParticleConfig("PhaseCompleteParticle.plist");
    ASSERT_TRUE(c.valid);
    ParticleEmitter e(c);
    float lowestX = 0, highestX = 0;
    for (int i = 0; i < 90; ++i) {
        e.update(kFrame);
        for (const Particle& p : e.particles()) {
            ASSERT_GT(p.velocity.y, 0);
            // Both extremes start at 0, the source's own x, so the spread is measured across the
            // source.
            lowestX = std::min(lowestX, p.position.x);
            highestX = std::max(highestX, p.position.x);
        }
    }
    EXPECT_GT(highestX - lowestX, 700);  // spread over most of the screen's width
    // Whatever was born in the first 1.5 s has died once the longest possible life has passed as
    // well.
    run(e, c.particleLifespan + c.particleLifespanVariance + 0.1f);
    EXPECT_TRUE(e.finished());
}

TEST_F(ParticleEmitterTest, WaterJugPoursUntilStopped) {
    const ParticleConfig c = loadParticleConfig("waterjug.plist");
    ASSERT_TRUE(c.valid);
    ParticleEmitter e(c);
    run(e, 5.0f);
    EXPECT_TRUE(e.active());
    ASSERT_GT(e.liveCount(), 0);
    // y points up in the emitter's space, so a negative y velocity is water falling.
    for (const Particle& p : e.particles()) EXPECT_LT(p.velocity.y, 0);
    e.stop();
    // After stop() nothing new is born, so waiting out the longest life empties the emitter.
    run(e, c.particleLifespan + c.particleLifespanVariance + 0.1f);
    EXPECT_TRUE(e.finished());
}

}  // namespace
}  // namespace engine
