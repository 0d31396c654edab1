/*
 * Plays a game session from code: it builds a GameSession over a recording audio player and host
 * link, turns design points into touches for the controller, and reads back the scene graph and
 * the log. Inputs are handed over at once, while time moves only through frame(), a sixtieth of a
 * second per call, so a caller runs frames to see what an input leads to. The lookups return plain
 * pointers into the live scene graph, to be fetched again once a scene has changed.
 */
#include "harness/GameHarness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/screen/Application.h"
#include "engine/screen/TransitionFade.h"

namespace harness {
namespace {
constexpr double kFrame = 1.0 / 60;

std::string makeTempFolder() {
    // mkdtemp creates the folder and writes its unique name over the six X in place, hence a
    // mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tidynest-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return (std::filesystem::temp_directory_path() / "tidynest-test").string();
    return pattern;
}

// Collects in drawing order, back to front: with children at z -1, 0 and 2, the first comes before
// the node itself and the others after it. This relies on children being sorted by z. Hidden
// sprites are collected too.
void collect(engine::Node* n, const std::string& picture, std::vector<engine::Sprite*>& out) {
    const auto& kids = n->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collect(kids[i].get(), picture, out);
    if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->picture() == picture) out.push_back(s);
    for (; i < kids.size(); ++i) collect(kids[i].get(), picture, out);
}
}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
    // The log sink outlives a harness, so its length is noted before the session exists;
    // logLines() starts there.
    logStart_ = engine::logsink::entries().size();
    storeFolder_ = options_.storeFolder;
    if (storeFolder_.empty()) {
        storeFolder_ = makeTempFolder();
        ownsStoreFolder_ = true;
    }
    auto audio = std::make_unique<engine::RecordingAudioPlayer>();
    // Taken before the move below; the session owns the player, so this pointer is good only while
    // the session lives.
    audio_ = audio.get();
    host_ = std::make_shared<engine::RecordingHostLink>();
    session_ = std::make_unique<app::GameSession>(
        app::GameSession::Config{options_.window, options_.seed, storeFolder_}, std::move(audio), host_);
    if (options_.launch) launch();
}

GameHarness::~GameHarness() {
    // The session goes before its store folder is removed. A folder the caller named is kept, so
    // another harness can launch over the same store.
    session_.reset();
    if (ownsStoreFolder_) {
        std::error_code ec;
        std::filesystem::remove_all(storeFolder_, ec);
    }
}

void GameHarness::launch() { session_->launch(); }

// Frames go on after the game has ended, as a test that looks at what follows asks.
void GameHarness::frame() { controller().mainLoop(kFrame); }

double GameHarness::now() const { return session_->game().controller().gameTime(); }

void GameHarness::touchDown(engine::Vec2 p, int id) {
    controller().handleTouch(engine::TouchPhase::Began, id, controller().designToFrame(p));
}
void GameHarness::touchMove(engine::Vec2 p, int id) {
    controller().handleTouch(engine::TouchPhase::Moved, id, controller().designToFrame(p));
}
void GameHarness::touchUp(engine::Vec2 p, int id) {
    controller().handleTouch(engine::TouchPhase::Ended, id, controller().designToFrame(p));
}
void GameHarness::touchCancel(engine::Vec2 p, int id) {
    controller().handleTouch(engine::TouchPhase::Cancelled, id, controller().designToFrame(p));
}

// No frame runs after the lift.
void GameHarness::tap(engine::Vec2 p, int id) {
    touchDown(p, id);
    frame();
    touchUp(p, id);
}

void GameHarness::tapOn(const engine::Node* node) { tap(screenCentre(node)); }

// Runs steps + 1 frames. From x 0 to 100 in 4 steps, the moves land on 25, 50, 75 and 100. With
// lift false the finger stays down, so rub() can go on with the same id.
void GameHarness::drag(engine::Vec2 from, engine::Vec2 to, int steps, bool lift, int id) {
    touchDown(from, id);
    frame();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, id);
        frame();
    }
    if (lift) touchUp(to, id);
}

// Sends moves only, so the finger must already be down. Around x 100 they go to 101, 99, 101 and
// so on.
void GameHarness::rub(engine::Vec2 p, int count, int id) {
    for (int i = 0; i < count; ++i) {
        const float wiggle = (i % 2 == 0) ? 1.0f : -1.0f;
        touchMove({p.x + wiggle, p.y}, id);
        frame();
    }
}

void GameHarness::back() { controller().handleKeyReleased(engine::keycode::kBack); }

void GameHarness::enterBackground() { session_->enterBackground(); }
void GameHarness::enterForeground() { session_->enterForeground(); }

engine::Scene* GameHarness::scene() const { return session_->game().controller().runningScene(); }

engine::Node* GameHarness::screen() const {
    engine::Scene* s = scene();
    // During a fade the running scene is the transition itself, so there is no single screen to
    // give.
    if (!s || dynamic_cast<engine::TransitionFade*>(s)) return nullptr;
    const auto& kids = s->children();
    for (const auto& k : kids)
        if (dynamic_cast<engine::Layer*>(k.get())) return k.get();
    return nullptr;
}

bool GameHarness::isFading() const { return dynamic_cast<engine::TransitionFade*>(scene()) != nullptr; }

std::vector<engine::Sprite*> GameHarness::sprites(const std::string& picture) const {
    std::vector<engine::Sprite*> out;
    if (auto* s = scene()) collect(s, picture, out);
    return out;
}

engine::Sprite* GameHarness::sprite(const std::string& picture, std::size_t index) const {
    auto all = sprites(picture);
    return index < all.size() ? all[index] : nullptr;
}

engine::Vec2 GameHarness::onScreen(const engine::Node* node) {
    const engine::Size s = node->contentSize();
    const engine::Vec2 a = node->anchorPoint();
    return node->convertToWorldSpace({a.x * s.width, a.y * s.height});
}

engine::Rect GameHarness::screenBox(const engine::Node* node) {
    const engine::Size s = node->contentSize();
    return node->nodeToWorldTransform().apply(engine::Rect{0, 0, s.width, s.height});
}

// Unlike onScreen(), this ignores the anchor, so a tap lands mid-picture even for a node anchored
// at a corner.
engine::Vec2 GameHarness::screenCentre(const engine::Node* node) {
    const engine::Rect box = screenBox(node);
    return {box.midX(), box.midY()};
}

// One hidden ancestor is enough to hide a node, but only the node's own opacity is looked at.
bool GameHarness::isShown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return node->opacity() > 0 && !screenBox(node).empty();
}

std::vector<std::string> GameHarness::logLines() const {
    std::vector<std::string> out;
    const auto& e = engine::logsink::entries();
    for (std::size_t i = std::min(logStart_, e.size()); i < e.size(); ++i)
        if (!e[i].platform) out.push_back(e[i].text);
    return out;
}

std::vector<std::string> GameHarness::logLinesMatching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : logLines())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace harness
