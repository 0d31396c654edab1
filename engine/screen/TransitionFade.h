#pragma once
// A screen change through black: the old scene darkens to black over the first half, the new
// one comes up from black over the second half. While it runs it is the running scene, with
// both scenes inside it; the screen controller hands the new scene over when it is done.
#include <memory>

#include "engine/scene/Scene.h"

namespace engine {

class ColorLayer;

class TransitionFade : public Scene {
public:
    static std::shared_ptr<TransitionFade> create(double duration, std::shared_ptr<Scene> scene);
    TransitionFade(double duration, std::shared_ptr<Scene> scene);

    double duration() const { return duration_; }
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    bool isFinished() const { return finished_; }
    // Current darkness of the overlay, 0..255.
    int overlayOpacity() const;

private:
    friend class ScreenController;
    void begin(std::shared_ptr<Scene> out);
    // Removes the old scene (it leaves and is freed) and hands back the new one, still running.
    std::shared_ptr<Scene> complete();

    double duration_;
    std::shared_ptr<Scene> in_, out_;
    ColorLayer* overlay_ = nullptr;
    bool finished_ = false;
};

// A filled rectangle over the design area (the fade's black).
class ColorLayer : public Node {
public:
    explicit ColorLayer(Size designArea);
};

}  // namespace engine
