/*
 * Converts points between window pixels and design units with a separate scale for each axis. The
 * scales are worked out from the frame and design sizes on each call, so a change to either
 * applies to the next conversion.
 */
#include "engine/screen/View.h"

namespace engine {
namespace {
GLContextAttrs& attrs() {
    static GLContextAttrs a;
    return a;
}
}  // namespace

std::shared_ptr<View> View::create(const std::string& name) { return std::make_shared<View>(name); }
void View::setGLContextAttrs(GLContextAttrs a) { attrs() = a; }
GLContextAttrs View::glContextAttrs() { return attrs(); }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

float View::scaleX() const {
    const Size d = designResolutionSize();
    return d.width > 0 ? frame_.width / d.width : 1.0f;
}
float View::scaleY() const {
    const Size d = designResolutionSize();
    return d.height > 0 ? frame_.height / d.height : 1.0f;
}

// With a frame 768 pixels high over 384 units, scaleY() is 2, so pixel y 168 becomes (768 - 168) /
// 2 = 300.
Vec2 View::viewToDesign(Vec2 p) const { return {p.x / scaleX(), (frame_.height - p.y) / scaleY()}; }
Vec2 View::designToView(Vec2 p) const { return {p.x * scaleX(), frame_.height - p.y * scaleY()}; }

}  // namespace engine
