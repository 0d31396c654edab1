#pragma once
// The two logs the game writes to: the framework log (printf-style lines) and the platform
// log (tag and priority, like Android's). Both go to stderr unless muted (or only the lines a
// person acts on, when a runner asks), to a log file when one is open, and to an in-memory sink
// that tests read.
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
// While on (and echo is on), stderr gets only what a person at the terminal acts on: platform
// lines of priority Warn and above. The file and the sink still get every line.
void setEchoForAPerson(bool on);
// From now on every line is also appended to the file at `path` (created when missing), as
// stderr shows it: "tag: text" for platform lines, the text alone for framework lines. False,
// with the reason in `error`, when it cannot be opened; lines then go on without a file.
bool appendToFile(const std::string& path, std::string& error);
void closeFile();
}  // namespace logsink

}  // namespace engine
