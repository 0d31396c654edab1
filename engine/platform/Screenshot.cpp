/*
 * Draws the target once into an offscreen renderer and saves the result, stopping early if that
 * renderer could not be made.
 */
#include "engine/platform/Screenshot.h"

#include "engine/platform/LoopTarget.h"
#include "engine/render/sdl/Offscreen.h"
#include "engine/screen/GameContext.h"

namespace engine::platform {

bool writeScreenshot(LoopTarget& target, const std::string& pngPath) {
    const Size frame = target.frameSize();
    sdl::OffscreenRenderer offscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!offscreen.ok()) return false;
    offscreen.render(target.game().controller());
    // After the scene, as in the window's frames, so it lies on top.
    target.drawOver(offscreen.sdlRenderer());
    return offscreen.savePng(pngPath);
}

}  // namespace engine::platform
