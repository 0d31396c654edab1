/*
 * Renders the session and the host's overlays offscreen, saves the picture as a numbered PNG and
 * keeps a thumbnail from the same pixels for the contact sheet.
 */
#include "tools/headless/FileCamera.h"

#include <cstdio>
#include <filesystem>

#include "desktop/HostOverlayView.h"
#include "desktop/Session.h"

namespace headless {

FileCamera::FileCamera(desktop::Session& session, std::string dir)
    : session_(session),
      dir_(std::move(dir)),
      offscreen_(static_cast<int>(session.config().window.width),
                 static_cast<int>(session.config().window.height), kIdleShots) {}

void FileCamera::shoot(const std::string& moment) {
    char number[16];
    // The count goes up even when the picture cannot be saved, so numbers still follow the order
    // of the moments; 1 gives "01", 100 gives "100".
    std::snprintf(number, sizeof number, "%02d", ++taken_);
    const std::string name = std::string(number) + "-" + moment;
    const std::string file = (std::filesystem::path(dir_) / (name + ".png")).string();
    bool written = offscreen_.ok();
    if (written) {
        offscreen_.render(session_.controller());
        // The overlays lie on top of the game, so they are drawn after it and before the save.
        desktop::drawHostOverlay(offscreen_.sdlRenderer(), session_.host());
        written = offscreen_.savePng(file);
    }
    if (written)
        shots_.push_back({file, taken_,
                          thumbnailOf(offscreen_.rgba(), offscreen_.width(), offscreen_.height(),
                                      offscreen_.pitch(), session_.config().window)});
    else
        unwritten_.push_back(file);
}

}  // namespace headless
