#pragma once
// How the game reaches the host activity: one static "()V" method of the host class by name.
// A link that cannot find the method skips the call silently; nothing waits for the host.
#include <memory>
#include <string>
#include <vector>

class HostLink {
public:
    virtual ~HostLink() = default;
    // Calls the host's static method `method` with JNI signature `signature`.
    virtual void callStaticVoid(const std::string& method, const std::string& signature) = 0;
};

// No host at all: every call is skipped.
class NoHostLink : public HostLink {
public:
    void callStaticVoid(const std::string&, const std::string&) override {}
};

// Records each call, for tests. With `reachable` false it behaves as a host whose methods
// cannot be found: nothing is recorded as delivered, but the attempt is.
class RecordingHostLink : public HostLink {
public:
    void callStaticVoid(const std::string& method, const std::string& signature) override;
    const std::vector<std::string>& calls() const { return calls_; }  // delivered method names
    const std::vector<std::string>& attempts() const { return attempts_; }
    int count(const std::string& method) const;
    void setReachable(bool r) { reachable_ = r; }
    void clear() {
        calls_.clear();
        attempts_.clear();
    }

private:
    std::vector<std::string> calls_, attempts_;
    bool reachable_ = true;
};
