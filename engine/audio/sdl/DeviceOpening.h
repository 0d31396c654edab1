#pragma once
// Opens the sound device on a thread of its own, so that no frame waits for it (a device can
// take a tenth of a second, longer when there is none), and offers the player it makes to a
// LateAudioPlayer, which takes it over on the main thread at its next turn. The thread is SDL's:
// SDL frees its own per-thread data when such a thread ends (opening the device sets some), and
// on Android attaches it to the JVM and detaches it. Without a thread to be had the device is
// opened on the calling thread, as the frames would have waited anyway.
#include <functional>
#include <memory>

struct SDL_Thread;

namespace engine {
class AudioPlayer;
class LateAudioPlayer;
}  // namespace engine

namespace engine::sdl {

class DeviceOpening {
public:
    using Open = std::function<std::unique_ptr<AudioPlayer>()>;

    // Starts opening at once; `into` must outlive this.
    DeviceOpening(Open open, LateAudioPlayer& into);
    // Waits for the opening to end.
    ~DeviceOpening();
    DeviceOpening(const DeviceOpening&) = delete;
    DeviceOpening& operator=(const DeviceOpening&) = delete;

private:
    static int run(void* self);

    Open open_;
    LateAudioPlayer& into_;
    SDL_Thread* thread_ = nullptr;
};

}  // namespace engine::sdl
