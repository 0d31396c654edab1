#pragma once
// Per-owner timers on the game clock. Each timer has a key; scheduling a key that is pending
// replaces it. A timer is "once" (fires after its delay) or repeating (first call one interval
// after scheduling). Timers advance only while their owner is in the running scene, and stop
// for good when it leaves. Timers added while timers fire wait for the next frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    void scheduleOnce(std::weak_ptr<Node> owner, const std::string& key, double delay,
                      std::function<void()> f);
    void schedule(std::weak_ptr<Node> owner, const std::string& key, double interval,
                  std::function<void()> f);
    void unschedule(const Node* owner, const std::string& key);
    void unscheduleAll(const Node* owner);
    void unscheduleEverything();
    bool isScheduled(const Node* owner, const std::string& key) const;
    std::size_t pendingCount() const;

    void update(double dt);

private:
    friend class ScreenController;
    friend class DrawOrder;
    // From here to the end of the next update(), new timers wait for the next frame: the frame
    // calls it before its actions run, as their callbacks may ask for timers.
    void holdNewTimers() { updating_ = true; }

    struct Timer {
        std::weak_ptr<Node> owner;
        const Node* ownerKey = nullptr;
        std::string key;
        // Shared, so a repeating timer can be called while it may be rescheduled from inside
        // itself without copying the callback (and whatever it captured) each time it fires.
        std::shared_ptr<std::function<void()>> callback;
        double interval = 0;
        double elapsed = 0;
        bool repeat = false;
        bool cancelled = false;
        bool fresh = false;  // added during update: waits for the next frame
    };
    void add(std::weak_ptr<Node> owner, const std::string& key, double t, bool repeat,
             std::function<void()> f);
    void purge();

    std::vector<Timer> timers_;
    bool updating_ = false;
};

}  // namespace engine
