#pragma once
// The window as the game sees it: a pixel frame (origin top-left, y down) stretched over the
// design area (origin bottom-left, y up). Only exact fit is offered: x and y are stretched
// independently to fill the window, with no borders.
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Points.h"

namespace engine {

enum class ResolutionPolicy { ExactFit };

// Drawing-surface attributes, set class-wide before the view exists.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    bool operator==(const GLContextAttrs&) const = default;
};

// Frame pixels of a `frame` stretched over a `design` area to design units, and back: the one place
// these two spaces meet. A design area without size is the frame's own.
DesignPoint frameToDesign(FramePoint p, Size frame, Size design);
FramePoint designToFrame(DesignPoint p, Size frame, Size design);

class View {
public:
    static std::shared_ptr<View> create(const std::string& name);
    explicit View(std::string name) : name_(std::move(name)) {}

    static void setGLContextAttrs(GLContextAttrs attrs);
    static GLContextAttrs glContextAttrs();

    const std::string& name() const { return name_; }
    void setFrameSize(Size pixels) { frame_ = pixels; }
    Size frameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    bool hasDesignResolution() const { return design_.width > 0 && design_.height > 0; }
    Size designResolutionSize() const { return hasDesignResolution() ? design_ : frame_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    float scaleX() const;  // pixels per design unit
    float scaleY() const;

    DesignPoint frameToDesign(FramePoint p) const;
    FramePoint designToFrame(DesignPoint p) const;

private:
    std::string name_;
    Size frame_{1024, 768};
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace engine
