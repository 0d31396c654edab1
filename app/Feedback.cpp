/*
 * Puts sprites on screen and answers taps with a scale pulse, a sound or a particle burst. Every
 * sound goes through the current controller's audio player, looked up per call, so without a
 * controller the request is dropped quietly. playSFX and StopSFX share the SFX id, while playSound
 * leaves it alone.
 */
#include "app/Feedback.h"

#include "app/Globals.h"
#include "app/Layout.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/ScreenController.h"

namespace {
engine::AudioPlayer* audio() {
    auto* c = engine::ScreenController::current();
    return c ? &c->audio() : nullptr;
}

constexpr int kBurstZ = 1000;
constexpr float kPhaseBurstAboveTop = 120.0f;
constexpr const char* kToolBurstSounds[4] = {"sparkle.mp3", "Sparkle68.mp3", "Sparkle72.mp3",
                                             "Sparkle77.mp3"};
constexpr const char* kPhaseBurstSounds[4] = {"Sparkle93.mp3", "Sparkle73.mp3", "Sparkle95.mp3",
                                              "Sparkle73.mp3"};
}  // namespace

engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 position, int z,
                             float scaleX, float scaleY) {
    auto sprite = engine::Sprite::create(file);
    engine::Sprite* raw = sprite.get();
    if (parent) parent->addChild(sprite, z);
    raw->setPosition(position);
    raw->setScale(scaleX, scaleY);
    return raw;
}

void TapEffect(engine::Node* node) {
    if (!node) return;
    // Read once so both steps use the same base: a node at 0.8 grows to 0.9 and returns to 0.8.
    const float s = node->scale();
    node->runAction(
        engine::actions::sequence(engine::actions::scaleTo(0.2, s + 0.1f), engine::actions::scaleTo(0.2, s)));
}

void playSound(const std::string& file) {
    if (auto* a = audio()) a->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void TapItem() { playSound("TapButton63.mp3"); }
void TapButton() { playSound("buttonup.mp3"); }

void playSFX(const std::string& file) {
    auto* a = audio();
    if (!a) return;
    // Stop first: the assignment below overwrites SFX, and with it the only id kept here for the
    // earlier effect.
    a->stopEffect(SFX);
    SFX = a->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void StopSFX() {
    if (auto* a = audio()) a->stopEffect(SFX);
}

void setParticle(engine::Node* parent, engine::Vec2 position, bool phase) {
    // One index serves both tables, so each needs four entries. It is drawn, and the sound
    // requested, even when `parent` is null.
    const unsigned i = engine::Random::next() % 4;
    playSound(phase ? kPhaseBurstSounds[i] : kToolBurstSounds[i]);
    if (!parent) return;
    if (!phase) {
        auto burst = engine::ParticleSystem::create("ToolCompleteParticle.plist");
        parent->addChild(burst, kBurstZ);
        burst->setPosition(position);
        return;
    }
    auto burst = engine::ParticleSystem::create("PhaseCompleteParticle.plist");
    parent->addChild(burst, kBurstZ);
    // The phase burst ignores `position`: it is mirrored vertically and, in landscape, sits at
    // (512, 768 + 120 = 888).
    burst->setScaleY(-1);
    burst->setPosition(layout::W() / 2, layout::H() + kPhaseBurstAboveTop);
}
