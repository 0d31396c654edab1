/*
 * Keeps all timers in one vector and fires them in the order they were added. Removal has two
 * stages: cancelling marks a timer and purge() erases it. While updating_ is set the erasing
 * waits, so the index update() holds stays valid when callbacks add or cancel timers.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Absorbs rounding: ten frames of 0.1 add up to slightly less than 1.0, yet a one-second timer
// must fire on the tenth.
constexpr double kTimeEpsilon = 1e-9;
// A repeating timer fires at most this often in one frame, however long the frame.
constexpr int kMaxCatchUp = 1000;
}  // namespace

void Scheduler::add(std::weak_ptr<Node> owner, const std::string& key, double t, bool repeat,
                    std::function<void()> f) {
    auto locked = owner.lock();
    if (!locked) {
        // A node schedules through its shared handle, which does not exist inside its constructor.
        logError("timer \"%s\" dropped: its node is not owned by anything yet", key.c_str());
        return;
    }
    // During an update the replaced timer stays in the vector, marked cancelled, beside its
    // successor.
    unschedule(locked.get(), key);
    Timer timer;
    timer.owner = owner;
    // Only compared, never dereferenced, so matching still works once the owner has expired.
    timer.ownerKey = locked.get();
    timer.key = key;
    timer.callback = std::make_shared<std::function<void()>>(std::move(f));
    timer.interval = std::max(0.0, t);
    timer.repeat = repeat;
    timer.fresh = updating_;
    timers_.push_back(std::move(timer));
}

void Scheduler::scheduleOnce(std::weak_ptr<Node> owner, const std::string& key, double delay,
                             std::function<void()> f) {
    add(std::move(owner), key, delay, false, std::move(f));
}

void Scheduler::schedule(std::weak_ptr<Node> owner, const std::string& key, double interval,
                         std::function<void()> f) {
    add(std::move(owner), key, interval, true, std::move(f));
}

void Scheduler::unschedule(const Node* owner, const std::string& key) {
    for (auto& t : timers_)
        if (t.ownerKey == owner && t.key == key) t.cancelled = true;
    if (!updating_) purge();
}

void Scheduler::unscheduleAll(const Node* owner) {
    for (auto& t : timers_)
        if (t.ownerKey == owner) t.cancelled = true;
    if (!updating_) purge();
}

void Scheduler::unscheduleEverything() {
    for (auto& t : timers_) t.cancelled = true;
    if (!updating_) purge();
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.cancelled && t.ownerKey == owner && t.key == key && !t.owner.expired();
    });
}

std::size_t Scheduler::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [](const Timer& t) { return !t.cancelled && !t.owner.expired(); }));
}

void Scheduler::purge() {
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled || t.owner.expired(); });
}

void Scheduler::update(double dt) {
    updating_ = true;
    // Timers appended by callbacks lie beyond this count; those added since holdNewTimers() lie
    // within it and are skipped by their fresh flag.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (timers_[i].cancelled || timers_[i].fresh) continue;
        // This strong reference keeps the owner alive while its callbacks run.
        auto owner = timers_[i].owner.lock();
        if (!owner) {
            timers_[i].cancelled = true;
            continue;
        }
        if (!owner->isRunning()) continue;
        timers_[i].elapsed += std::max(0.0, dt);
        int fired = 0;
        // Rechecked after each call, since a callback may cancel its own timer. With interval 0.25
        // and a frame of 0.6 it fires twice and carries 0.1 over.
        while (i < timers_.size() && !timers_[i].cancelled &&
               timers_[i].elapsed + kTimeEpsilon >= timers_[i].interval) {
            if (!timers_[i].repeat) {
                // Marked before the call, so the callback can schedule the same key again.
                timers_[i].cancelled = true;
                auto f = std::move(timers_[i].callback);
                (*f)();  // may add timers: timers_ can reallocate, so index again afterwards
                break;
            }
            timers_[i].elapsed -= timers_[i].interval;
            auto f = timers_[i].callback;
            (*f)();
            // A zero interval would loop forever, so it fires once a frame. At the cap, the
            // remaining time is dropped.
            if (++fired >= kMaxCatchUp || timers_[i].interval <= 0) {
                if (i < timers_.size()) timers_[i].elapsed = 0;
                break;
            }
        }
    }
    for (auto& t : timers_) t.fresh = false;
    updating_ = false;
    purge();
}

}  // namespace engine
