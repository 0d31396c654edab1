/*
 * Runs the frame loop and swaps scenes, while input goes on to the event dispatcher.
 * replaceScene() only stores the new scene in pending_; mainLoop() applies it after posted work
 * and audio but before game time advances, and runWithScene() applies it at once if nothing runs
 * yet. A fade stands in running_ while it holds both scenes, and the dispatcher stays disabled
 * from that moment until completeTransitionNow() puts the incoming scene there.
 */
#include "engine/screen/ScreenController.h"

#include <cstdlib>
#include <utility>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/TransitionFade.h"

namespace engine {

ScreenController::ScreenController(GameContext& game, Size windowPixels)
    : game_(game), windowPixels_(windowPixels) {
    // Reads running_ at the time of each call, so the order follows scene changes without being
    // set again.
    dispatcher_.setFrontOrder([this](const Node* n) { return order_.frontRank(running_.get(), n); });
}

ScreenController::~ScreenController() {
    // Let the scenes leave while the services they reach still exist.
    std::shared_ptr<Scene> running = std::move(running_);
    pending_.reset();
    // running_ is already empty here, so an onExit() that asks for runningScene() gets null.
    if (running && running->isRunning()) running->onExit();
    running.reset();
    dispatcher_.removeAll();
    scheduler_.unscheduleEverything();
}

ScreenController* ScreenController::current() {
    GameContext* game = GameContext::current();
    return game ? &game->controller() : nullptr;
}

AudioPlayer& ScreenController::audio() { return game_.audio(); }
KeyValueStore& ScreenController::store() { return game_.store(); }

void ScreenController::setOpenGLView(std::shared_ptr<View> view) {
    view_ = std::move(view);
    if (view_) view_->setFrameSize(windowPixels_);
}

Size ScreenController::winSize() const { return view_ ? view_->designResolutionSize() : windowPixels_; }

DesignPoint ScreenController::convertToGL(FramePoint p) const {
    // Without a view both sizes are equal, so only y flips: in a window 768 high, y 100 becomes
    // 668.
    return view_ ? view_->frameToDesign(p) : frameToDesign(p, windowPixels_, windowPixels_);
}

FramePoint ScreenController::designToFrame(DesignPoint p) const {
    return view_ ? view_->designToFrame(p) : engine::designToFrame(p, windowPixels_, windowPixels_);
}

void ScreenController::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        logError("runWithScene: no scene");
        return;
    }
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    // The first scene may come in through a fade (from black); it starts as a change would.
    pending_ = std::move(scene);
    applyPendingScene();
}

void ScreenController::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        logError("replaceScene: no scene; the running scene stays");
        return;
    }
    if (pending_)
        platformLog(LogPriority::Warn, "engine",
                    "replaceScene: a second change in one frame; the last one wins");
    pending_ = std::move(scene);
}

void ScreenController::completeTransitionNow(TransitionFade* fade) {
    // Keeps the fade alive to the end of this method, since assigning running_ may drop the last
    // other reference to it.
    std::shared_ptr<Scene> keepFade = running_;
    std::shared_ptr<Scene> in = fade->complete();
    // complete() has already detached the incoming scene, so it is no longer a child of the fade
    // when the fade leaves.
    if (fade->isRunning()) fade->onExit();
    running_ = in;
    dispatcher_.setEnabled(true);
}

void ScreenController::applyPendingScene() {
    if (!pending_) return;
    // Emptying pending_ first lets a replaceScene() made from onExit() or onEnter() below wait for
    // the next frame instead of being lost.
    std::shared_ptr<Scene> next = std::move(pending_);
    if (auto* fading = dynamic_cast<TransitionFade*>(running_.get())) completeTransitionNow(fading);

    if (auto fade = std::dynamic_pointer_cast<TransitionFade>(next)) {
        if (!fade->inScene()) {
            logError("replaceScene: a fade without a scene; ignored");
            return;
        }
        std::shared_ptr<Scene> old = std::move(running_);
        fade->begin(old);
        running_ = fade;
        dispatcher_.setEnabled(false);
        fade->onEnter();
        return;
    }
    std::shared_ptr<Scene> old = std::move(running_);
    // Set before the old scene leaves, so runningScene() already names the new one during its
    // onExit().
    running_ = next;
    if (old && old->isRunning()) old->onExit();
    old.reset();
    running_->onEnter();
}

void ScreenController::finishTransitionIfDone() {
    if (auto* fade = dynamic_cast<TransitionFade*>(running_.get()); fade && fade->isFinished())
        completeTransitionNow(fade);
}

void ScreenController::end() {
    ended_ = true;
    if (endHook_)
        endHook_();
    else
        std::exit(0);
}

void ScreenController::mainLoop(double dt) {
    game_.inbox().runPosted();
    game_.audio().update();
    applyPendingScene();
    // Pausing stops game time and the advance of the tree, so a fade stands still too; scene
    // changes and the frame count go on.
    if (!paused_ && running_) {
        gameTime_ += dt;
        order_.advance(running_.get(), dt, scheduler_);
    }
    finishTransitionIfDone();
    ++frames_;
}

void ScreenController::handleTouch(TouchPhase phase, int id, FramePoint p) {
    Touch t;
    t.id = id;
    t.framePoint = p;
    t.designPoint = convertToGL(p);
    dispatcher_.dispatchTouch(phase, t);
}

void ScreenController::handleKeyReleased(int keyCode) { dispatcher_.dispatchKeyReleased(keyCode); }

std::vector<Node*> ScreenController::drawOrder() const { return order_.of(running_.get()); }

std::size_t ScreenController::liveNodeCount() const { return order_.of(running_.get()).size(); }

}  // namespace engine
