/*
 * Runs the caller's opening function once and offers its result, joining the thread on
 * destruction.
 */
#include "engine/audio/sdl/DeviceOpening.h"

#include <SDL2/SDL.h>

#include "engine/audio/LateAudioPlayer.h"

namespace engine::sdl {

DeviceOpening::DeviceOpening(Open open, LateAudioPlayer& into) : open_(std::move(open)), into_(into) {
    // Started in the body, once open_ and into_ are set, as run() reads both.
    thread_ = SDL_CreateThread(&DeviceOpening::run, "sound", this);
    if (!thread_) run(this);
}

DeviceOpening::~DeviceOpening() {
    if (thread_) SDL_WaitThread(thread_, nullptr);
}

int DeviceOpening::run(void* self) {
    auto* opening = static_cast<DeviceOpening*>(self);
    if (opening->open_) opening->into_.offer(opening->open_());
    return 0;
}

}  // namespace engine::sdl
