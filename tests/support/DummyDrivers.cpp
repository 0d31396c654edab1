// The desktop suite runs on SDL's dummy video and audio drivers, with no display and no sound
// card, however it is started (ctest, or the binary by hand); the runner processes it starts
// inherit them. A driver named in the environment already is left as it is.
#include <cstdlib>

namespace {
const bool kDummyDrivers = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
