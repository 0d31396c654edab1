/*
 * Catches SDL's app lifecycle events in a filter that SDL calls as each is raised, and posts them
 * to the host inbox. SDL keeps a bare pointer to this object from the constructor on, so the
 * destructor has to take the filter out. isLifecycle() is the one list of types, shared with the
 * loop so that it skips the queued copies.
 */
#include "engine/platform/LifecycleFilter.h"

#include "engine/core/Log.h"
#include "engine/host/HostInbox.h"

namespace engine::platform {

LifecycleFilter::LifecycleFilter(HostInbox& inbox) : inbox_(inbox) {
    SDL_EventFilter installed = nullptr;
    void* owner = nullptr;
    if (SDL_GetEventFilter(&installed, &owner) && installed)
        logError("platform: a second frame loop in one process; the lifecycle filter follows the new one");
    SDL_SetEventFilter(&LifecycleFilter::filter, this);
}

LifecycleFilter::~LifecycleFilter() {
    SDL_EventFilter installed = nullptr;
    void* owner = nullptr;
    // Removed only while it is still this object's: a newer filter stays installed when an older
    // one is destroyed.
    if (SDL_GetEventFilter(&installed, &owner) && owner == this) SDL_SetEventFilter(nullptr, nullptr);
}

bool LifecycleFilter::isLifecycle(Uint32 type) {
    switch (type) {
        case SDL_APP_TERMINATING:
        case SDL_APP_LOWMEMORY:
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            return true;
        default:
            return false;
    }
}

int SDLCALL LifecycleFilter::filter(void* self, SDL_Event* e) {
    if (e && isLifecycle(e->type)) static_cast<LifecycleFilter*>(self)->take(*e);
    return 1;  // queued as well, so it wakes a loop asleep on events
}

void LifecycleFilter::take(const SDL_Event& e) {
    switch (e.type) {
        // SDL announces one change with a will and a did event, so the inbox can hear of it twice.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            inbox_.toBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            inbox_.toForeground();
            break;
        case SDL_APP_TERMINATING:
            inbox_.terminating();
            break;
        case SDL_APP_LOWMEMORY:
            inbox_.lowMemory();
            break;
        default:
            break;
    }
}

}  // namespace engine::platform
