#pragma once
// The scene every screen runs in. Once the host has reported its banner in this run, a screen
// comes on already squeezed to the ratio the banner left ("AdScaleRatio", 1 at each launch), so
// nothing of it lies under the banner's strip; until then it comes on unsqueezed.
#include <memory>

#include "engine/scene/Scene.h"

// The store key of the squeeze ratio: written at launch and by each banner report.
inline constexpr const char* kAdScaleRatioKey = "AdScaleRatio";

// The vertical scale a screen starts at: the stored ratio, or 1 when it holds no ratio.
float squeezeRatioInForce();

class ScreenScene : public engine::Scene {
public:
    static std::shared_ptr<ScreenScene> create();

    void onEnter() override;
};
