#pragma once
// How the game reaches its host activity: one static "()V" method of the host class by name
// (BridgeClass makes the four calls the game has). A link that cannot find the method skips the
// call silently; nothing waits for the host. Links: JNI (bridge/jni), the desktop's stand-in, a
// recording one for tests (RecordingHostLink.h), and none.
#include <memory>
#include <string>

namespace engine {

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

// The link a game takes when it is given none: the one the library was loaded with (JNI_OnLoad
// sets it when a JVM loads the library, before any game starts), else none. Set it before the
// game's thread starts, or on that thread.
void setLoadedHostLink(std::shared_ptr<HostLink> link);
std::shared_ptr<HostLink> loadedHostLink();

}  // namespace engine
