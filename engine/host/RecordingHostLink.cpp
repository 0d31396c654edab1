/*
 * Logs every call as an attempt, but as delivered only while reachable and with signature "()V";
 * count() looks at deliveries alone.
 */
#include "engine/host/RecordingHostLink.h"

#include <algorithm>

namespace engine {

void RecordingHostLink::callStaticVoid(const std::string& method, const std::string& signature) {
    attempts_.push_back(method);
    if (reachable_ && signature == "()V") calls_.push_back(method);
}

int RecordingHostLink::count(const std::string& method) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), method));
}

}  // namespace engine
