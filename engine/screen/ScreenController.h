#pragma once
// The screen controller of a game (its GameContext owns it): the view and its design
// resolution, the running scene and scene changes, the game clock (pause and resume), and the
// services that every screen reaches (scheduler, event dispatcher, and the game's audio and
// store). Scene changes are applied between frames, never inside the callback that asked for them.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/DrawOrder.h"
#include "engine/screen/View.h"
#include "engine/time/Scheduler.h"

namespace engine {

class AudioPlayer;
class GameContext;
class KeyValueStore;
class Node;
class Scene;
class TransitionFade;

enum class Projection { TwoD, ThreeD };

class ScreenController {
public:
    // Made by `game`, whose services it reaches; the window size is in pixels.
    ScreenController(GameContext& game, Size windowPixels);
    ~ScreenController();
    ScreenController(const ScreenController&) = delete;
    ScreenController& operator=(const ScreenController&) = delete;

    // The current game's controller (GameContext::current()), the front the game code calls; the
    // main thread only.
    static ScreenController* current();
    GameContext& game() const { return game_; }

    // ---- view ----
    View* openGLView() const { return view_.get(); }
    void setOpenGLView(std::shared_ptr<View> view);
    Size windowPixels() const { return windowPixels_; }
    // The design size once the design resolution is set, else the window size.
    Size winSize() const;
    // Frame pixels (the view's) to design units and back, through the view once there is one.
    DesignPoint convertToGL(FramePoint p) const;
    FramePoint designToFrame(DesignPoint p) const;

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

    // One frame: what the host posted (HostInbox::runPosted()), the sound's turn, a pending
    // scene change, then dt of game time unless paused.
    void mainLoop(double dt);
    unsigned long long frameCount() const { return frames_; }
    double gameTime() const { return gameTime_; }

    // ---- input from the platform ----
    void handleTouch(TouchPhase phase, int id, FramePoint p);
    void handleKeyReleased(int keyCode);

    // ---- services ----
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& eventDispatcher() { return dispatcher_; }
    AudioPlayer& audio();
    KeyValueStore& store();

    // Nodes of the running scene in drawing order (back to front), visible or not.
    std::vector<Node*> drawOrder() const;
    // Live nodes in the running tree.
    std::size_t liveNodeCount() const;

private:
    void applyPendingScene();
    void finishTransitionIfDone();
    void completeTransitionNow(TransitionFade* fade);

    GameContext& game_;
    Size windowPixels_;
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
};

}  // namespace engine
