#pragma once
// Lets GoogleTest show sizes as "140x200" in failure messages instead of raw bytes.
#include <ostream>

#include "engine/core/Geometry.h"

namespace engine {
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }
}  // namespace engine
