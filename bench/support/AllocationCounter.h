#pragma once
// Counts the program's heap allocations: every benchmark executable replaces the global
// operator new and delete with counting ones (AllocationCounter.cpp), so a figure can say how
// many allocations and bytes a frame or a burst made.
#include <cstdint>

namespace bench {

struct Allocations {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};

// Allocations so far, from every thread.
Allocations allocationsSoFar();

// Allocations between construction and `made()`.
class AllocationScope {
public:
    AllocationScope() : start_(allocationsSoFar()) {}
    Allocations made() const {
        const Allocations now = allocationsSoFar();
        return {now.count - start_.count, now.bytes - start_.bytes};
    }

private:
    Allocations start_;
};

}  // namespace bench
