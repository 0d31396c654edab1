/*
 * Trims glibc's heap once enough freed bytes are counted, or at once when asked.
 */
#include "engine/render/MemoryReturn.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void MemoryReturn::betweenFrames() {
    if (pending_ >= kWorthGivingBack) now();
}

void MemoryReturn::now() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    // Cleared on other C libraries too, or betweenFrames() would call this every frame once past
    // the threshold.
    pending_ = 0;
    ++givenBack_;
}

}  // namespace engine
