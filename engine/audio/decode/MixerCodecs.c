/* SDL_mixer's own vendored MP3 decoder, dr_mp3, compiled from its source package (the folder
 * TIDYNEST_SDL2_MIXER_SOURCE names), so that effects decode with the same code on every host
 * whichever MP3 library the system's SDL_mixer uses. Hidden: nothing here may bind to, or stand
 * in for, the copy inside an SDL_mixer library of the process. */
/* The C library's headers first: declared inside the hidden region, its functions would be
 * taken for hidden ones of this library. */
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#if defined(__GLIBC__) || defined(__ANDROID__)
#include <alloca.h>
#include <malloc.h>
#endif

#pragma GCC visibility push(hidden)

#define DR_MP3_IMPLEMENTATION
#define DR_MP3_NO_STDIO
#define DRMP3_API __attribute__((visibility("hidden")))
#include "dr_libs/dr_mp3.h"

#pragma GCC visibility pop
