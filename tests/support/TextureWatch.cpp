/*
 * Records the calling thread's id in a mutex-guarded list, then forwards the texture to SDL, so
 * tests can copy or empty the list.
 */
#include "tests/support/TextureWatch.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace library_test {
namespace {
std::mutex g_mutex;
// One entry per call, not per thread: three calls from one thread leave three equal ids.
std::vector<std::thread::id> g_threads;
}  // namespace

std::vector<std::thread::id> textureDestroyingThreads() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_threads;
}

void forgetTextureDestroyingThreads() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_threads.clear();
}

}  // namespace library_test

extern "C" void SDLCALL SDL_DestroyTexture(SDL_Texture* texture) {
    using Destroy = void(SDLCALL*)(SDL_Texture*);
    // RTLD_NEXT skips this definition, which would otherwise call itself without end.
    static const Destroy sdls = reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "SDL_DestroyTexture"));
    if (!sdls) {
        std::fprintf(stderr, "SDL_DestroyTexture: SDL's own not found: %s\n", dlerror());
        std::abort();
    }
    {
        // Held only for the push, so SDL runs unlocked.
        std::lock_guard<std::mutex> lock(library_test::g_mutex);
        library_test::g_threads.push_back(std::this_thread::get_id());
    }
    sdls(texture);
}
