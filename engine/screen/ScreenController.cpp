#include "engine/screen/ScreenController.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/PictureHints.h"
#include "engine/scene/Scene.h"
#include "engine/screen/TransitionFade.h"

namespace engine {
namespace {
// The current controller. It is set and cleared under g_currentMutex, and postToCurrent() holds
// that lock while it queues, so a controller being destroyed waits for a post in progress and is
// never reached by a later one.
std::atomic<ScreenController*> g_current{nullptr};
std::mutex g_currentMutex;
}  // namespace

ScreenController::ScreenController(Size windowPixels, AudioPlayer& audio, KeyValueStore& store)
    : windowPixels_(windowPixels), audio_(audio), store_(store) {
    dispatcher_.setFrontOrder([this](const Node* n) { return order_.frontRank(running_.get(), n); });
    hints::forgetEarlierGames();
    // Last, so that another thread posts only to a whole controller.
    std::lock_guard<std::mutex> lock(g_currentMutex);
    if (g_current) logError("a second screen controller replaces the first; there should be one per process");
    g_current = this;
}

ScreenController::~ScreenController() {
    // First, so that no other thread queues anything from here on.
    {
        std::lock_guard<std::mutex> lock(g_currentMutex);
        if (g_current == this) g_current = nullptr;
    }
    // Let the scenes leave while the services they reach still exist.
    std::shared_ptr<Scene> running = std::move(running_);
    pending_.reset();
    if (running && running->isRunning()) running->onExit();
    running.reset();
    dispatcher_.removeAll();
    scheduler_.unscheduleEverything();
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

ScreenController* ScreenController::current() { return g_current; }

bool ScreenController::postToCurrent(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(g_currentMutex);
    ScreenController* controller = g_current;
    if (!controller) return false;
    controller->post(std::move(task));
    return true;
}

bool ScreenController::reportToCurrent(const char* name, void (*apply)(bool), bool value) {
    std::lock_guard<std::mutex> lock(g_currentMutex);
    ScreenController* controller = g_current;
    if (!controller) return false;
    controller->report(name, apply, value);
    return true;
}

void ScreenController::setOpenGLView(std::shared_ptr<View> view) {
    view_ = std::move(view);
    if (view_) view_->setFrameSize(windowPixels_);
}

Size ScreenController::winSize() const { return view_ ? view_->designResolutionSize() : windowPixels_; }

Vec2 ScreenController::convertToGL(Vec2 viewPoint) const {
    if (view_) return view_->viewToDesign(viewPoint);
    return {viewPoint.x, windowPixels_.height - viewPoint.y};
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
    std::shared_ptr<Scene> keepFade = running_;
    std::shared_ptr<Scene> in = fade->complete();
    if (fade->isRunning()) fade->onExit();
    running_ = in;
    dispatcher_.setEnabled(true);
}

void ScreenController::applyPendingScene() {
    if (!pending_) return;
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

void ScreenController::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    Posted entry;
    entry.task = std::move(task);
    posted_.push_back(std::move(entry));
}

void ScreenController::report(const char* name, void (*apply)(bool), bool value) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    if (!posted_.empty()) {
        Posted& last = posted_.back();
        if (!last.task && last.apply == apply && last.value == value) {
            ++last.count;
            return;
        }
    }
    Posted entry;
    entry.apply = apply;
    entry.name = name;
    entry.value = value;
    queueLocked(std::move(entry));
}

void ScreenController::queueLocked(Posted entry) {
    if (reportsWaiting_ >= kMaxWaiting) {
        const auto oldest =
            std::find_if(posted_.begin(), posted_.end(), [](const Posted& p) { return !p.task; });
        overflowed_ += oldest->count;
        posted_.erase(oldest);
        --reportsWaiting_;
    }
    posted_.push_back(std::move(entry));
    ++reportsWaiting_;
}

std::size_t ScreenController::pendingTaskCount() const {
    std::lock_guard<std::mutex> lock(postedMutex_);
    return posted_.size();
}

void ScreenController::runPostedTasks() {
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
        const unsigned long long replays = std::min<unsigned long long>(p.count, kMaxReplays);
        for (unsigned long long i = 0; i < replays; ++i) p.apply(p.value);
        if (p.count > replays)
            platformLog(LogPriority::Warn, "engine",
                        "host: %s(%d) came %llu times in a row before this frame; %llu replayed, the "
                        "rest change nothing",
                        p.name ? p.name : "a report", p.value ? 1 : 0, p.count, replays);
    }
}

void ScreenController::mainLoop(double dt) {
    runPostedTasks();
    audio_.update();
    applyPendingScene();
    if (!paused_ && running_) {
        gameTime_ += dt;
        order_.advance(running_.get(), dt, scheduler_);
    }
    finishTransitionIfDone();
    ++frames_;
}

void ScreenController::handleTouch(TouchPhase phase, int id, Vec2 viewPoint) {
    Touch t;
    t.id = id;
    t.viewPoint = viewPoint;
    t.designPoint = convertToGL(viewPoint);
    dispatcher_.dispatchTouch(phase, t);
}

void ScreenController::handleKeyReleased(int keyCode) { dispatcher_.dispatchKeyReleased(keyCode); }

std::vector<Node*> ScreenController::drawOrder() const { return order_.of(running_.get()); }

std::size_t ScreenController::liveNodeCount() const { return order_.of(running_.get()).size(); }

}  // namespace engine
