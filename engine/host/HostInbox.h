#pragma once
// What the host tells the game from its own threads, and the one way it reaches the game's main
// thread. Two roads post here: SDL's event filter (the app going to the background and back,
// ending, low memory; on Android the activity's thread raises them) and the host's native
// callbacks (banner and video reports, the audio focus; the JNI callbacks, through
// GameContext::reportToCurrent). Each kind has its own lane, drained where the game can take it:
//
// - Lifecycle. The host's part is done at once, on the thread that tells it, because the process
//   may be frozen or killed right after: going to the background pauses the sound (through the
//   audio player's own thread-safe call) and writes the store; ending writes the store. It never
//   waits for a frame. The game's part (its own pause and resume) waits for the loop's next turn,
//   in the order the changes came (applyLifecycle()). Changes alternate; when the two waiting are
//   a change and its undoing and the change comes again, the undoing is dropped instead, so the
//   game hears of it once and a host that goes back and forth faster than the loop turns leaves
//   at most two changes waiting. The lane's lock is held across the sound's pause and the store's
//   write, never across a frame or an SDL call.
// - Reports and tasks. Every report runs on the main thread at the start of the next frame
//   (runPosted(), called by the screen controller), in the order they came, each with its own
//   effect, whether frames run or not (in the background none do, and reports wait). The queue
//   stays bounded however fast the host calls:
//   - a report identical to the last one waiting (same `apply`, same value, nothing between) is
//     counted on it instead of queued, and at most kMaxReplays of such a run are replayed; the
//     rest are dropped with one line, since a repeat changes nothing the first ones did not;
//   - at most kMaxWaiting report entries wait; past that the oldest is dropped, and one line at
//     the next frame says how many went.
//   Its lock is held only while an entry goes in or the queue is taken, so a report never waits
//   for the disk.
//
// Tasks and reports still waiting when the game ends are dropped with one line.
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class AudioPlayer;
class KeyValueStore;

class HostInbox {
public:
    // The sound and the store the host's part acts on; both must outlive the inbox.
    HostInbox(AudioPlayer& audio, KeyValueStore& store);
    ~HostInbox();
    HostInbox(const HostInbox&) = delete;
    HostInbox& operator=(const HostInbox&) = delete;

    // ---- lifecycle: any thread ----
    enum class Change : unsigned char { Background, Foreground };
    void toBackground();
    void toForeground();
    // The app is ending: the store is written, and the run is over.
    void terminating();
    // The system wants memory back: the textures not in use go at the loop's next turn (they
    // belong to its thread).
    void lowMemory() { lowMemory_ = true; }

    bool inBackground() const { return background_; }
    bool terminated() const { return terminated_; }

    // ---- lifecycle: the loop's thread ----
    // Tells `game` the changes waiting, in order, with the sound following each: paused again
    // after the game's own pause (an effect it started meanwhile would sound on), resumed before
    // its resume unless the host has gone away again since.
    void applyLifecycle(const std::function<void(Change)>& game);
    // Whether low memory was told since the last call.
    bool takeLowMemory() { return lowMemory_.exchange(false); }

    // ---- reports and tasks: any thread ----
    // Runs `task` on the main thread at the start of the next frame.
    void post(std::function<void()> task);
    // A report from the host: `apply(value)` at the next frame, `name` for the log.
    void report(const char* name, void (*apply)(bool), bool value);
    // Two identical reports in a row are two effects (a banner reported twice squeezes twice);
    // four leaves room for that and keeps the frame that replays a long run short.
    static constexpr unsigned kMaxReplays = 4;
    // Far more than a host sends between two frames, or while an advert is in front (a few);
    // it bounds what a flood holds, and the frame after it (at most kMaxWaiting * kMaxReplays
    // callbacks).
    static constexpr std::size_t kMaxWaiting = 64;
    // Entries queued and not yet run, tasks and reports (a run of identical reports is one).
    std::size_t pendingTaskCount() const;

    // ---- reports and tasks: the main thread ----
    // Runs what was posted before this call; what those post waits for the next.
    void runPosted();

private:
    void queueChangeLocked(Change change);  // with lifecycleMutex_ held
    void setSoundPausedLocked(bool paused);

    AudioPlayer& audio_;
    KeyValueStore& store_;

    mutable std::mutex lifecycleMutex_;
    std::vector<Change> changes_;  // at most two: see queueChangeLocked()
    std::atomic<bool> background_ = false;
    std::atomic<bool> terminated_ = false;
    std::atomic<bool> lowMemory_ = false;

    struct Posted {
        std::function<void()> task;     // an ordinary task, or empty for a report
        void (*apply)(bool) = nullptr;  // a report's callback
        const char* name = nullptr;     // a report's name, for the log
        bool value = false;             // a report's value
        unsigned long long count = 1;   // identical reports in this run
    };
    void queueReportLocked(Posted entry);  // with postedMutex_ held

    mutable std::mutex postedMutex_;
    std::deque<Posted> posted_;
    std::size_t reportsWaiting_ = 0;     // entries of posted_ that are reports
    unsigned long long overflowed_ = 0;  // reports dropped as the oldest since the last frame
};

}  // namespace engine
