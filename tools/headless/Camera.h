#pragma once
// Takes the headless player's pictures: called with the name of a moment ("main-screen",
// "kitchen-complete"), it pictures the game as it is now. The runner's camera writes numbered
// PNG files; tests note the names.
#include <string>

namespace headless {

class Camera {
public:
    virtual ~Camera() = default;
    virtual void shoot(const std::string& moment) = 0;
};

}  // namespace headless
