#pragma once
// The two logs the game writes to: the framework log (printf-style lines) and the platform
// log (tag and priority, like Android's). Both go to stderr unless muted, and to an
// in-memory sink that tests read.
#include <string>
#include <vector>

namespace engine {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

struct LogEntry {
    bool platform = false;  // false: framework log
    LogPriority priority = LogPriority::Debug;
    std::string tag;  // platform log only
    std::string text;
};

// Framework log: one printf-style line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Platform log: a tagged line with a priority.
void platformLog(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Errors at the edges (files, store, host): a platform line with tag "engine" and priority Error.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What the logs hold, for tests and tools. Safe from any thread: each reader returns a copy (or
// an answer) taken under the lock the writers take.
namespace logsink {
std::vector<LogEntry> entries();
std::vector<std::string> frameworkLines();             // text of every framework-log line, in order
bool contains(const std::string& fragment);            // any line of either log containing fragment
std::vector<LogEntry> entriesFrom(std::size_t first);  // entries from index `first` on
std::size_t size();                                    // entries().size() without the copy
void clear();
void setEcho(bool toStderr);  // default: on, unless TIDYNEST_QUIET is set
}  // namespace logsink

}  // namespace engine
