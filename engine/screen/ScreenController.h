#pragma once
// The one screen controller of the process: the view and its design resolution, the running
// scene and scene changes, the game clock (pause and resume), and the services that every
// screen reaches (scheduler, event dispatcher, audio, store). Scene changes are applied between
// frames, never inside the callback that asked for them.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/DrawOrder.h"
#include "engine/screen/View.h"
#include "engine/time/Scheduler.h"

namespace engine {

class AudioPlayer;
class KeyValueStore;
class Node;
class Scene;
class TransitionFade;

enum class Projection { TwoD, ThreeD };

class ScreenController {
public:
    // The platform gives the window size in pixels and the services; they must outlive this.
    ScreenController(Size windowPixels, AudioPlayer& audio, KeyValueStore& store);
    ~ScreenController();
    ScreenController(const ScreenController&) = delete;
    ScreenController& operator=(const ScreenController&) = delete;

    // The controller of the process, for the main thread. Another thread must not use what this
    // returns: the controller may be destroyed at any moment; it posts through postToCurrent().
    static ScreenController* current();
    // Queues `task` on the current controller, as post() does; safe from any thread at any time,
    // also while the game ends. False, and nothing queued, when there is no controller (not made
    // yet, or being destroyed). Tasks queued but not yet run when the controller goes are dropped
    // with one log line.
    static bool postToCurrent(std::function<void()> task);
    // The same for a report from the host, as report() takes it.
    static bool reportToCurrent(const char* name, void (*apply)(bool), bool value);

    // ---- view ----
    View* openGLView() const { return view_.get(); }
    void setOpenGLView(std::shared_ptr<View> view);
    Size windowPixels() const { return windowPixels_; }
    // The design size once the design resolution is set, else the window size.
    Size winSize() const;
    Vec2 convertToGL(Vec2 viewPoint) const;  // view pixels to design units

    // ---- settings ----
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setProjection(Projection p) { projection_ = p; }
    Projection projection() const { return projection_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }

    // ---- scenes ----
    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene);  // a TransitionFade fades; others cut
    Scene* runningScene() const { return running_.get(); }
    bool hasPendingScene() const { return pending_ != nullptr; }

    // ---- clock ----
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Ends the game through the end hook (default: exit the process with status 0).
    void end();
    void setEndHook(std::function<void()> hook) { endHook_ = std::move(hook); }
    bool hasEnded() const { return ended_; }

    // One frame: posted tasks, the sound's turn, a pending scene change, then dt of game time
    // unless paused.
    void mainLoop(double dt);
    unsigned long long frameCount() const { return frames_; }
    double gameTime() const { return gameTime_; }

    // Runs `task` on the main thread at the start of the next frame; safe from any thread.
    void post(std::function<void()> task);
    // A report from the host (`apply(value)`, `name` for the log), queued as post() does: every
    // report runs, in the order they came, each with its own effect. The queue stays bounded
    // however fast the host calls, and whether frames run or not (in the background none do):
    // - a report identical to the last one waiting (same `apply`, same value, nothing between)
    //   is counted on it instead of queued, and at most kMaxReplays of such a run are replayed;
    //   the rest are dropped with one line, since a repeat changes nothing the first ones did not;
    // - at most kMaxWaiting report entries wait; past that the oldest is dropped, and one line
    //   at the next frame says how many went.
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

    // ---- input from the platform ----
    void handleTouch(TouchPhase phase, int id, Vec2 viewPoint);
    void handleKeyReleased(int keyCode);

    // ---- services ----
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& eventDispatcher() { return dispatcher_; }
    AudioPlayer& audio() { return audio_; }
    KeyValueStore& store() { return store_; }

    // Nodes of the running scene in drawing order (back to front), visible or not.
    std::vector<Node*> drawOrder() const;
    // Live nodes in the running tree.
    std::size_t liveNodeCount() const;

private:
    void applyPendingScene();
    void finishTransitionIfDone();
    void completeTransitionNow(TransitionFade* fade);
    void runPostedTasks();

    Size windowPixels_;
    AudioPlayer& audio_;
    KeyValueStore& store_;
    std::shared_ptr<View> view_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    mutable DrawOrder order_;

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> pending_;

    bool displayStats_ = false;
    Projection projection_ = Projection::ThreeD;
    double animationInterval_ = 1.0 / 60;
    bool paused_ = false;
    bool ended_ = false;
    std::function<void()> endHook_;
    unsigned long long frames_ = 0;
    double gameTime_ = 0;

    struct Posted {
        std::function<void()> task;     // an ordinary task, or empty for a report
        void (*apply)(bool) = nullptr;  // a report's callback
        const char* name = nullptr;     // a report's name, for the log
        bool value = false;             // a report's value
        unsigned long long count = 1;   // identical reports in this run
    };
    void queueLocked(Posted entry);  // with postedMutex_ held

    mutable std::mutex postedMutex_;
    std::deque<Posted> posted_;
    std::size_t reportsWaiting_ = 0;     // entries of posted_ that are reports
    unsigned long long overflowed_ = 0;  // reports dropped as the oldest since the last frame
};

}  // namespace engine
