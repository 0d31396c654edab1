#pragma once
// Wall time and this thread's CPU time of the same stretches of work, kept apart: work that
// waits on the disk (a file sync) takes wall time but little CPU, and a busy machine stretches
// wall time but not CPU time, so a figure says which one it is.
#include <time.h>

#include <chrono>

namespace bench {

class CpuAndWall {
public:
    void start() {
        wall0_ = std::chrono::steady_clock::now();
        cpu0_ = threadCpu();
    }
    void stop() {
        wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0_).count();
        cpu_ += threadCpu() - cpu0_;
    }
    double wallSeconds() const { return wall_; }
    double cpuSeconds() const { return cpu_; }

    static double threadCpu() {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

private:
    std::chrono::steady_clock::time_point wall0_;
    double cpu0_ = 0;
    double wall_ = 0, cpu_ = 0;
};

}  // namespace bench
