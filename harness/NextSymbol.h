#pragma once
// For the programs that stand in front of a library's own function (defining it, then calling the
// library's): the definition that comes after the caller's, found with dlsym(RTLD_NEXT). A
// missing one is a broken set-up, so it says so and stops.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace nextsymbol {

template <typename Fn>
Fn next(const char* name, const char* who) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "%s: no %s after this one: %s\n", who, name, dlerror());
        std::abort();
    }
    return reinterpret_cast<Fn>(symbol);
}

}  // namespace nextsymbol
