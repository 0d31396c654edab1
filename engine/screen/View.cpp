/*
 * Converts between window pixels and design units, stretching each axis by its own factor and
 * flipping y. The View methods pass their frame and effective design size to the free functions,
 * so the arithmetic exists once.
 */
#include "engine/screen/View.h"

namespace engine {
namespace {
// A local static is built on first use, so callers need not care about initialization order.
GLContextAttrs& attrs() {
    static GLContextAttrs a;
    return a;
}
// Pixels per design unit along one axis.
float scale(float frame, float design) { return design > 0 ? frame / design : 1.0f; }
}  // namespace

// With a 1024x768 frame over a 512x384 design both scales are 2, so pixel (200, 100) becomes (100,
// 334).
DesignPoint frameToDesign(FramePoint p, Size frame, Size design) {
    return {p.x / scale(frame.width, design.width),
            (frame.height - p.y) / scale(frame.height, design.height)};
}
FramePoint designToFrame(DesignPoint p, Size frame, Size design) {
    return {p.x * scale(frame.width, design.width), frame.height - p.y * scale(frame.height, design.height)};
}

std::shared_ptr<View> View::create(const std::string& name) { return std::make_shared<View>(name); }
void View::setGLContextAttrs(GLContextAttrs a) { attrs() = a; }
GLContextAttrs View::glContextAttrs() { return attrs(); }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

float View::scaleX() const { return scale(frame_.width, designResolutionSize().width); }
float View::scaleY() const { return scale(frame_.height, designResolutionSize().height); }

DesignPoint View::frameToDesign(FramePoint p) const {
    return engine::frameToDesign(p, frame_, designResolutionSize());
}
FramePoint View::designToFrame(DesignPoint p) const {
    return engine::designToFrame(p, frame_, designResolutionSize());
}

}  // namespace engine
