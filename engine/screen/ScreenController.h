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
    // The same for a task that stands for the latest state of something (a host callback's
    // value), as postLatest() does.
    static bool postLatestToCurrent(const void* kind, std::function<void()> task);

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

    // One frame: posted tasks, a pending scene change, then dt of game time unless paused.
    void mainLoop(double dt);
    unsigned long long frameCount() const { return frames_; }
    double gameTime() const { return gameTime_; }

    // Runs `task` on the main thread at the start of the next frame; safe from any thread.
    void post(std::function<void()> task);
    // As post(), for a task that makes a previous one of the same `kind` moot: one still waiting
    // is dropped and this one queued last. So a sender that repeats itself faster than frames
    // run (or while the game is paused and makes none) keeps at most one task per kind waiting,
    // and what runs is each kind's latest, in the order the latest ones came.
    void postLatest(const void* kind, std::function<void()> task);
    // Tasks queued and not yet run.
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
        const void* kind;  // null: an ordinary task
        std::function<void()> task;
    };
    mutable std::mutex postedMutex_;
    std::deque<Posted> posted_;
};

}  // namespace engine
