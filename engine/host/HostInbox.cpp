/*
 * Takes calls from host threads under two separate locks and hands their effects to the game's
 * thread. Lifecycle calls act on the sound and the store at once, then leave a change in changes_
 * for applyLifecycle(). Tasks and reports share one queue, posted_, which runPosted() empties.
 * Both drains swap their queue out under the lock and call the game with it released, so a
 * callback may call back into the inbox without deadlock.
 */
#include "engine/host/HostInbox.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

HostInbox::HostInbox(AudioPlayer& audio, KeyValueStore& store) : audio_(audio), store_(store) {}

HostInbox::~HostInbox() {
    // Sums runs, not entries: one task and a report counted 3 times give 4.
    std::size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        for (const Posted& p : posted_) dropped += p.count;
        posted_.clear();
        reportsWaiting_ = 0;
    }
    if (dropped > 0)
        logError("%zu posted task(s) dropped: the game ended before the frame that would have run them",
                 dropped);
}

// ---- lifecycle ----

void HostInbox::toBackground() {
    std::lock_guard<std::mutex> lock(lifecycleMutex_);
    // A repeated call stops here, which is what makes the queued changes alternate;
    // queueChangeLocked() relies on it.
    if (background_) return;
    background_ = true;
    queueChangeLocked(Change::Background);
    setSoundPausedLocked(true);
    store_.flush();
}

void HostInbox::toForeground() {
    std::lock_guard<std::mutex> lock(lifecycleMutex_);
    if (!background_) return;
    background_ = false;
    queueChangeLocked(Change::Foreground);
}

void HostInbox::terminating() {
    std::lock_guard<std::mutex> lock(lifecycleMutex_);
    if (terminated_) return;
    store_.flush();
    // Set after the flush, so a thread that sees terminated() true knows the flush call has
    // returned.
    terminated_ = true;
}

void HostInbox::setSoundPausedLocked(bool paused) {
    // background_ is the host's latest word, while applyLifecycle() may be working through an
    // older change; a stale request must not override it.
    if (background_ != paused) return;  // the host has turned again meanwhile
    audio_.setDevicePaused(paused);
}

void HostInbox::queueChangeLocked(Change change) {
    const std::size_t n = changes_.size();
    // With Background, Foreground waiting, a new Background pops Foreground and leaves just
    // Background; the next Foreground is pushed again.
    if (n >= 2 && changes_[n - 2] == change)
        changes_.pop_back();
    else
        changes_.push_back(change);
}

void HostInbox::applyLifecycle(const std::function<void(Change)>& game) {
    std::vector<Change> changes;
    {
        std::lock_guard<std::mutex> lock(lifecycleMutex_);
        if (changes_.empty()) return;
        changes.swap(changes_);
    }
    for (Change change : changes) {
        if (change == Change::Background) {
            game(change);
            std::lock_guard<std::mutex> lock(lifecycleMutex_);
            setSoundPausedLocked(true);
        } else {
            {
                std::lock_guard<std::mutex> lock(lifecycleMutex_);
                setSoundPausedLocked(false);
            }
            game(change);
        }
    }
}

// ---- reports and tasks ----

void HostInbox::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    Posted entry;
    entry.task = std::move(task);
    posted_.push_back(std::move(entry));
}

void HostInbox::report(const char* name, void (*apply)(bool), bool value) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    if (!posted_.empty()) {
        Posted& last = posted_.back();
        // Only the last entry is compared, so a task or a different report in between starts a new
        // run and order is kept.
        if (!last.task && last.apply == apply && last.value == value) {
            ++last.count;
            return;
        }
    }
    Posted entry;
    entry.apply = apply;
    entry.name = name;
    entry.value = value;
    queueReportLocked(std::move(entry));
}

void HostInbox::queueReportLocked(Posted entry) {
    if (reportsWaiting_ >= kMaxWaiting) {
        // Tasks are skipped and never dropped. The search must find a report, because
        // reportsWaiting_ is at least kMaxWaiting here; keep that counter in step with posted_.
        const auto oldest =
            std::find_if(posted_.begin(), posted_.end(), [](const Posted& p) { return !p.task; });
        overflowed_ += oldest->count;
        posted_.erase(oldest);
        --reportsWaiting_;
    }
    posted_.push_back(std::move(entry));
    ++reportsWaiting_;
}

std::size_t HostInbox::pendingTaskCount() const {
    std::lock_guard<std::mutex> lock(postedMutex_);
    return posted_.size();
}

void HostInbox::runPosted() {
    {  // most frames have nothing posted, and an empty deque still allocates
        std::lock_guard<std::mutex> lock(postedMutex_);
        if (posted_.empty()) return;
    }
    std::deque<Posted> tasks;
    unsigned long long overflowed = 0;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        tasks.swap(posted_);
        overflowed = std::exchange(overflowed_, 0);
        // Reset under the same lock as the swap, since it counts entries of the queue just taken.
        reportsWaiting_ = 0;
    }
    if (overflowed > 0)
        logError("host: %llu report(s) dropped, the oldest first: more than %zu waited for this frame",
                 overflowed, kMaxWaiting);
    for (auto& p : tasks) {
        if (p.task) {
            p.task();
            continue;
        }
        // A run of 10 calls apply 4 times and logs 10 and 4; a run of 3 is replayed in full,
        // without a line.
        const unsigned long long replays = std::min<unsigned long long>(p.count, kMaxReplays);
        for (unsigned long long i = 0; i < replays; ++i) p.apply(p.value);
        if (p.count > replays)
            platformLog(LogPriority::Warn, "engine",
                        "host: %s(%d) came %llu times in a row before this frame; %llu replayed, the "
                        "rest change nothing",
                        p.name ? p.name : "a report", p.value ? 1 : 0, p.count, replays);
    }
}

}  // namespace engine
