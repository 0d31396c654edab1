#pragma once
// TIDYNEST_UNDER_ASAN is 1 in a build with AddressSanitizer (GCC or clang), whose own memory use
// and allocator make memory and allocation figures meaningless.
#if defined(__SANITIZE_ADDRESS__)
#define TIDYNEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDYNEST_UNDER_ASAN 1
#endif
#endif
