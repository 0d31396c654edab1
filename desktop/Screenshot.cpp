/*
 * Renders the game first and the host's overlay second, so the overlay lies on top. False means
 * that the offscreen renderer could not be set up or the PNG could not be saved.
 */
#include "desktop/Screenshot.h"

#include "desktop/HostOverlayView.h"
#include "desktop/Session.h"
#include "engine/render/sdl/Offscreen.h"

namespace desktop {

bool writeScreenshot(Session& session, const std::string& pngPath) {
    const engine::Size window = session.config().window;
    engine::sdl::OffscreenRenderer offscreen(static_cast<int>(window.width), static_cast<int>(window.height));
    if (!offscreen.ok()) return false;
    offscreen.render(session.controller());
    drawHostOverlay(offscreen.sdlRenderer(), session.host());
    return offscreen.savePng(pngPath);
}

}  // namespace desktop
