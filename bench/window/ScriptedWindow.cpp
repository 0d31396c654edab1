// Preloaded into the desktop runner (LD_PRELOAD) to play a recording through its real window,
// frame for frame, and tell the process's peak resident memory when it ends: how the window's
// own memory is measured, beside the whole-play benchmark's offscreen one (scripts/window-peak).
// After each of the runner's presents the inputs recorded before the next frame are pushed as
// fingers (harness/FingerScript.h), and the frame loop's waits for the next frame are
// skipped, so the run is the recorded session however fast the machine draws.
//
//   TIDYNEST_WINDOW_SCRIPT=RECORDING  the recording to play (a --record or --headless --record one)
#include <SDL2/SDL.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/ProcessStatus.h"
#include "harness/FingerScript.h"
#include "harness/NextSymbol.h"

namespace {

fingerscript::Script g_script;
std::uint64_t g_presented = 0;
bool g_scripted = false;
// Where the resident memory peaked, sampled after each present.
long g_mostResident = 0, g_mostAnonymous = 0, g_mostFiles = 0, g_mostShared = 0;
std::uint64_t g_mostAt = 0;

__attribute__((constructor)) void readTheScript() {
    const char* path = std::getenv("TIDYNEST_WINDOW_SCRIPT");
    if (!path) return;
    std::string error;
    if (!fingerscript::readScript(path, g_script, error)) {
        std::fprintf(stderr, "window script: %s\n", error.c_str());
        std::exit(2);
    }
    g_scripted = true;
}

__attribute__((destructor)) void tellThePeak() {
    if (!g_scripted) return;
    std::fprintf(
        stderr,
        "window script: %llu frames presented, %zu of %zu inputs pushed; most resident after frame %llu "
        "(%ld KiB: %ld anonymous, %ld of files, %ld shared); peak resident %ld KiB\n",
        static_cast<unsigned long long>(g_presented), g_script.next, g_script.inputs.size(),
        static_cast<unsigned long long>(g_mostAt), g_mostResident, g_mostAnonymous, g_mostFiles, g_mostShared,
        bench::statusKiB("VmHWM"));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = nextsymbol::next<void (*)(SDL_Renderer*)>("SDL_RenderPresent", "window script");
    real(renderer);
    ++g_presented;
    if (!g_scripted) return;
    if (const long resident = bench::statusKiB("VmRSS"); resident > g_mostResident) {
        g_mostResident = resident;
        g_mostAnonymous = bench::statusKiB("RssAnon");
        g_mostFiles = bench::statusKiB("RssFile");
        g_mostShared = bench::statusKiB("RssShmem");
        g_mostAt = g_presented;
    }
    fingerscript::pushInputsBefore(g_script, g_presented, "window script");
}

// The loop's pacing to 60 frames a second: frames are counted, not timed.
__attribute__((visibility("default"))) void SDL_Delay(Uint32) { sched_yield(); }

}  // extern "C"
