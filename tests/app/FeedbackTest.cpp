// The shared feedback helpers: sounds, the exclusive effect, press feedback and bursts.
#include <gtest/gtest.h>

#include "app/Feedback.h"
#include "app/Globals.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "harness/GameHarness.h"

using harness::GameHarness;

namespace {
// Walks every child without stopping at the first match, so with several bursts the last one in
// child order wins; null when there is none. The pointer is borrowed: the parent's child list
// keeps the burst alive.
engine::ParticleSystem* lastBurst(engine::Node* parent) {
    engine::ParticleSystem* found = nullptr;
    for (const auto& c : parent->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(c.get())) found = p;
    return found;
}
}  // namespace

TEST(Feedback, PlaySfxCutsTheEffectBeforeWhilePlaySoundOverlaps) {
    GameHarness game;
    auto& audio = game.audio();
    // Emptied so that calls()[0] below is the first call playSFX makes and not one left from the
    // launch.
    audio.clear();
    playSFX("soap rub.mp3");
    // Nothing played through playSFX yet: it stops id 0, which was never issued.
    ASSERT_GE(audio.calls().size(), 2u);
    EXPECT_EQ(audio.calls()[0].what, "stop");
    EXPECT_EQ(audio.calls()[0].id, 0u);
    // SFX now holds the id of the effect playSFX started; that id is what the next playSFX has to
    // stop.
    const unsigned first = SFX;
    EXPECT_NE(first, 0u);
    playSFX("tree tap.mp3");
    // A snapshot of what sounds now, so it is taken again after each step that changes it.
    auto sounding = audio.soundingEffects();
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "soap rub.mp3"), 0);
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "tree tap.mp3"), 1);

    playSound("sparkle.mp3");
    playSound("sparkle.mp3");
    sounding = audio.soundingEffects();
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "sparkle.mp3"), 2);

    // StopSFX leaves SFX at the id it had, so the second call meets an effect that has already
    // stopped.
    const unsigned last = SFX;
    StopSFX();
    StopSFX();  // harmless the second time
    EXPECT_EQ(SFX, last);
    sounding = audio.soundingEffects();
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "tree tap.mp3"), 0);
    // Covers both helpers: each play so far, overlapping or exclusive, must have gone out
    // unpitched, centred and unlooped.
    for (const auto& c : audio.calls())
        if (c.what == "play") {
            EXPECT_FLOAT_EQ(c.pitch, 1.0f);
            EXPECT_FLOAT_EQ(c.pan, 0.0f);
            EXPECT_FLOAT_EQ(c.value, 1.0f);
            EXPECT_FALSE(c.loop);
        }
}

TEST(Feedback, TapSoundsAndPressFeedback) {
    GameHarness game;
    TapItem();
    TapButton();
    EXPECT_EQ(game.audio().countPlayed("TapButton63.mp3"), 1);
    EXPECT_EQ(game.audio().countPlayed("buttonup.mp3"), 1);

    engine::Node* screen = game.screen();
    ASSERT_NE(screen, nullptr);
    // Starting at 1.5 and not 1 tells a return to the sprite's own scale from a reset to 1: it
    // reads 1.6 after 0.2 s and 1.5 again after 0.4 s.
    engine::Sprite* s = createSprite(screen, "home.png", {100, 200}, 3, 1.5f, 1.5f);
    EXPECT_EQ(s->parent(), screen);
    EXPECT_EQ(s->localZOrder(), 3);
    EXPECT_EQ(s->position(), (engine::Vec2{100, 200}));
    TapEffect(s);
    game.advance(0.2);
    EXPECT_NEAR(s->scaleX(), 1.6f, 1e-4);
    game.advance(0.2);
    EXPECT_FLOAT_EQ(s->scaleX(), 1.5f);  // settles back on the scale it had
}

// `draw` is the raw random number handed to setParticle, and `phase` picks the phase-complete
// burst over the tool-complete one.
struct BurstCase {
    std::uint32_t draw;
    bool phase;
    const char* sound;
};
class Bursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(Bursts, SoundComesFromTheDrawAndTheBurstFromItsFile) {
    GameHarness game;
    engine::Node* screen = game.screen();
    ASSERT_NE(screen, nullptr);
    // Scripted only once the harness is up, so that the launch cannot use up the single draw. The
    // sequence is shared by the whole program, hence the empty one right after the call.
    engine::Random::setSequence({GetParam().draw});
    setParticle(screen, {300, 200}, GetParam().phase);
    engine::Random::setSequence({});
    EXPECT_EQ(game.audio().playedEffects().back(), GetParam().sound);
    engine::ParticleSystem* burst = lastBurst(screen);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->localZOrder(), 1000);
    if (GetParam().phase) {
        EXPECT_EQ(burst->file(), "PhaseCompleteParticle.plist");
        EXPECT_EQ(burst->position(), (engine::Vec2{512, 768 + 120}));  // above the top, whatever was asked
        EXPECT_EQ(burst->scaleY(), -1);
    } else {
        EXPECT_EQ(burst->file(), "ToolCompleteParticle.plist");
        EXPECT_EQ(burst->position(), (engine::Vec2{300, 200}));
    }
    EXPECT_TRUE(burst->isValid());
}

// The expected sounds fit the draw modulo 4: 5 leaves 1, 10 leaves 2, and 0xffffffff leaves 3 only
// when taken as unsigned. In the phase cases 1 and 3 share Sparkle73.mp3.
INSTANTIATE_TEST_SUITE_P(
    Draws, Bursts,
    ::testing::Values(BurstCase{0, false, "sparkle.mp3"}, BurstCase{5, false, "Sparkle68.mp3"},
                      BurstCase{10, false, "Sparkle72.mp3"}, BurstCase{0xffffffff, false, "Sparkle77.mp3"},
                      BurstCase{4, true, "Sparkle93.mp3"}, BurstCase{1, true, "Sparkle73.mp3"},
                      BurstCase{2, true, "Sparkle95.mp3"}, BurstCase{3, true, "Sparkle73.mp3"}));
