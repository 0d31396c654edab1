#pragma once
// The helpers every screen uses to place a sprite, make a node react to a tap, play a sound and
// throw a burst of sparkles. They keep no state beyond SFX.
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Creates a sprite from `file`, adds it to `parent` at z-order `z`, places and scales it.
// The parent owns it; the pointer returned is non-owning.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, engine::Vec2 position, int z,
                             float scaleX, float scaleY);
// Press feedback: scale to s + 0.1 over 0.2 s, then back to s over 0.2 s (s read now).
void TapEffect(engine::Node* node);
// One-shot effect, pitch 1, pan 0, gain 1; the play id is dropped.
void playSound(const std::string& file);
void TapItem();    // "TapButton63.mp3"
void TapButton();  // "buttonup.mp3"
// The exclusive effect: stops the one in SFX, plays `file` and keeps its id in SFX.
void playSFX(const std::string& file);
void StopSFX();
// Sparkle burst with a random sparkle sound: the tool-complete burst at `position`, or
// (phase) the phase-complete burst, which rains from just above the top edge.
void setParticle(engine::Node* parent, engine::Vec2 position, bool phase);
