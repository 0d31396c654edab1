#pragma once
// SDL's lifecycle events as they are raised. SDL may raise them on another thread (on Android
// the activity's: the app going to the background or coming back, ending, low memory), and the
// host may freeze or kill the process right after, so an event filter takes each one on that
// thread and posts it to the game's host inbox, which does at once what the host needs before it
// goes on and keeps the game's part for the loop's next turn (engine/host/HostInbox.h). Nothing
// here touches the game, the renderer or its textures. The events are queued as well, so that
// they wake a loop asleep on events; the loop leaves them there (isLifecycle()).
#include <SDL2/SDL.h>

namespace engine {
class HostInbox;
}

namespace engine::platform {

class LifecycleFilter {
public:
    // Installs SDL's event filter (one per process: a second replaces the first, with a line).
    explicit LifecycleFilter(HostInbox& inbox);
    ~LifecycleFilter();
    LifecycleFilter(const LifecycleFilter&) = delete;
    LifecycleFilter& operator=(const LifecycleFilter&) = delete;

    static bool isLifecycle(Uint32 type);

private:
    static int SDLCALL filter(void* self, SDL_Event* e);
    void take(const SDL_Event& e);

    HostInbox& inbox_;
};

}  // namespace engine::platform
