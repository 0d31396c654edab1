#pragma once
// Runs a command line and collects what it printed, for the tests that start the runner.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Finished {
    int status = -1;
    std::string output;  // stdout and stderr together
};

inline Finished run(const std::string& command) {
    Finished r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.output += buf;
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The desktop runner as a shell command: through the emulator when the build is for another CPU.
inline std::string runnerCommand() {
    const std::string emulator = TIDYNEST_RUNNER_EMULATOR;
    return (emulator.empty() ? std::string() : emulator + " ") + quoted(TIDYNEST_DESKTOP_RUNNER);
}
