#pragma once
// A host link that records each call, for tests. With `reachable` false it behaves as a host
// whose methods cannot be found: nothing is recorded as delivered, but the attempt is.
#include <string>
#include <vector>

#include "engine/host/HostLink.h"

namespace engine {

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

}  // namespace engine
