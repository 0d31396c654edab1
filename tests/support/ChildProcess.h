#pragma once
// Runs part of a test in a forked child and hands back what it reported and the child's peak
// resident memory, so a test can measure what one step costs without the test process holding
// it (or being killed by it). The child ends with _exit: nothing of the test runner runs there.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace desktop_test {

struct ChildResult {
    bool ok = false;      // the child ran `body` to its end
    std::string report;   // what `body` returned
    long peakBytes = -1;  // the child's largest resident size
};

inline ChildResult inAChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(fds[0]);
        const std::string report = body();
        std::size_t sent = 0;
        while (sent < report.size()) {
            const ssize_t n = ::write(fds[1], report.data() + sent, report.size() - sent);
            if (n <= 0) ::_exit(1);
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildResult r;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        r.report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return r;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.peakBytes = usage.ru_maxrss * 1024L;  // kilobytes on Linux
    return r;
}

}  // namespace desktop_test
