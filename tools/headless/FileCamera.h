#pragma once
// The runner's camera: each moment becomes DIR/NN-moment.png, the session as the window would
// show it (the game and the host's overlays), numbered in the order taken. One offscreen
// renderer serves the whole run, so a picture is decoded once, not once per screenshot.
#include <string>
#include <vector>

#include "engine/render/sdl/Offscreen.h"
#include "tools/headless/Camera.h"
#include "tools/headless/ContactSheet.h"

namespace desktop {
class Session;
}

namespace headless {

class FileCamera : public Camera {
public:
    // Textures unused for this many pictures are released (those of the rooms gone by).
    static constexpr int kIdleShots = 8;

    FileCamera(desktop::Session& session, std::string dir);

    void shoot(const std::string& moment) override;

    const std::vector<Shot>& shots() const { return shots_; }  // those written
    const std::vector<std::string>& unwritten() const { return unwritten_; }

private:
    desktop::Session& session_;
    std::string dir_;
    engine::sdl::OffscreenRenderer offscreen_;
    int taken_ = 0;
    std::vector<Shot> shots_;
    std::vector<std::string> unwritten_;
};

}  // namespace headless
