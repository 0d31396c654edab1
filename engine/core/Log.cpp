#include "engine/core/Log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {
std::vector<LogEntry>& store() {
    static std::vector<LogEntry> e;
    return e;
}
bool& echo() {
    static bool on = std::getenv("TIDYNEST_QUIET") == nullptr;
    return on;
}
bool& echoForAPerson() {
    static bool on = false;
    return on;
}
std::FILE*& file() {
    static std::FILE* f = nullptr;
    return f;
}
// The in-memory sink is for tests and short runs; cap it so a long session cannot grow it forever.
constexpr std::size_t kSinkLimit = 100000;

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(s.data(), s.size() + 1, fmt, args);
    return s;
}

// Host callbacks may log from their own thread before handing over to the main thread.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

void writeLine(std::FILE* to, const LogEntry& entry) {
    if (entry.platform)
        std::fprintf(to, "%s: %s\n", entry.tag.c_str(), entry.text.c_str());
    else
        std::fprintf(to, "%s\n", entry.text.c_str());
}

bool forAPerson(const LogEntry& entry) { return entry.platform && entry.priority >= LogPriority::Warn; }

void append(LogEntry entry) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (echo() && (!echoForAPerson() || forAPerson(entry))) {
#ifdef __ANDROID__
        // stderr goes nowhere on a device: logcat, under the line's tag (the framework log's is "tidynest").
        __android_log_write(static_cast<int>(entry.priority), entry.platform ? entry.tag.c_str() : "tidynest",
                            entry.text.c_str());
#else
        writeLine(stderr, entry);
#endif
    }
    if (std::FILE* f = file()) {
        writeLine(f, entry);
        // Line by line, so the file holds everything up to a crash.
        std::fflush(f);
    }
    auto& e = store();
    if (e.size() >= kSinkLimit) e.erase(e.begin(), e.begin() + kSinkLimit / 2);
    e.push_back(std::move(entry));
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    append({false, LogPriority::Debug, {}, format(fmt, args)});
    va_end(args);
}

void platformLog(LogPriority priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    append({true, priority, tag ? tag : "", format(fmt, args)});
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    append({true, LogPriority::Error, "engine", format(fmt, args)});
    va_end(args);
}

namespace logsink {
// Readers copy under the writer's lock: a callback thread may log at any moment.
std::vector<LogEntry> entries() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return store();
}
std::vector<std::string> frameworkLines() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    std::vector<std::string> out;
    for (const auto& e : store())
        if (!e.platform) out.push_back(e.text);
    return out;
}
bool contains(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    for (const auto& e : store())
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}
std::vector<LogEntry> entriesFrom(std::size_t first) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    const auto& e = store();
    if (first >= e.size()) return {};
    return {e.begin() + static_cast<std::ptrdiff_t>(first), e.end()};
}
std::size_t size() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return store().size();
}
void clear() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    store().clear();
}
void setEcho(bool on) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    echo() = on;
}
void setEchoForAPerson(bool on) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    echoForAPerson() = on;
}
bool appendToFile(const std::string& path, std::string& error) {
    // Appending: two games sharing a data folder both keep their lines whole.
    std::FILE* f = std::fopen(path.c_str(), "ae");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (file()) std::fclose(file());
    file() = f;
    return true;
}
void closeFile() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (file()) std::fclose(file());
    file() = nullptr;
}
}  // namespace logsink

}  // namespace engine
