#pragma once
// The bathroom close-up, opened by the bathroom's next button; its own next button opens the
// bedroom. It keeps the common frame (buttons, listeners, hold-off, back key) but plays four
// stages of its own with four tools, panel indices 0..3: the spray taps green dirt off, jug 1
// pours on the stain, the brush rubs wall dirt, jug 2 pours the floor puddle and ends the room.
// There is no rubbish stage and no blinking hint loop, and the chosen room number is left as the
// bathroom set it.
#include <functional>
#include <memory>

#include "engine/action/Action.h"
#include "engine/scene/ParticleSystem.h"
#include "rooms/Room.h"

class Bathroom_Zoom : public Room {
public:
    Bathroom_Zoom();
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Bathroom_Zoom> create();
    static const RoomCatalogue& contents();

    void CreateDustbinItem() override;
    void CreatePanelItem() override;
    void ShowIndication() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;

    // ---- the close-up's own fields ----
    Slots<4> splashes{};               // 1..3: flash while jug 1 pours
    engine::Sprite* liquid = nullptr;  // the floor puddle that jug 2 pours
    engine::Sprite* liquidHint = nullptr;
    engine::ParticleSystem* pourStream1 = nullptr;  // children of their jugs, so they follow them
    engine::ParticleSystem* pourStream2 = nullptr;

private:
    // Tilts the jug, runs its stream, tilts it back, sends it home and off the panel, then `after`.
    static engine::ActionPtr pour(engine::ParticleSystem* stream, float tilt, engine::Vec2 home,
                                  std::function<void()> after);
    void pourOnStain();
    void pourOnFloor();
    void flashSplash(engine::Sprite* splash);
    engine::ParticleSystem* addStream(engine::Sprite* jug, float turn, bool flipped, engine::Vec2 fromCentre);
};
