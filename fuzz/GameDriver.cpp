#include "fuzz/GameDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "bridge/BridgeClass.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/screen/TransitionFade.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/Room.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

namespace fuzzing {
namespace {
constexpr engine::Size kWindows[] = {harness::kWide, harness::kLandscape, harness::kPortrait};
constexpr float kFrameMargin = 0.05f;  // raw touches reach a little past the glass's edge
constexpr float kCarryDistance = 100;  // pieces and tools ride this far from the finger
constexpr int kMaxDragSteps = 16;
constexpr int kMaxRubMoves = 64;
constexpr int kGlideSteps = 6;
// While a child waits for a tool (nothing touched), game time runs in frames of a quarter of a
// second: the game's time is exact for any frame length, and an input then costs a few frames
// where it cost a hundred.
constexpr double kWaitFrame = 0.25;
constexpr double kEnterFade = 1.0;     // the game's own screen changes fade over a second
constexpr double kListensAfter = 2.1;  // a screen takes touches 2 s after it is built
constexpr int kToolWaitFrames = 20;    // 5 s: a tool slides in within a second or two
// Touch moves a finger makes between two frames: a digitiser samples faster than the screen
// draws, and the host delivers each sample.
constexpr int kMovesPerFrame = 4;
constexpr double kLongestFrame = 65535.0 / 2048.0;
constexpr int kBackKeyBelow = 200;  // key bytes below this are the back key, the rest any code
// The bin's mouth in room space, before the wide layout's shift (the rubbish rule's 50 x 50 square).
constexpr engine::Vec2 kMouthMiddle{86, 174};

// The middle of the part of `node` the window shows, or its middle pulled into the window.
engine::Vec2 touchPointOf(const engine::Node* node, const engine::Size& win) {
    const engine::Rect box = harness::GameHarness::screenBox(node);
    const float x0 = std::max(box.minX(), 0.0f), x1 = std::min(box.maxX(), win.width);
    const float y0 = std::max(box.minY(), 0.0f), y1 = std::min(box.maxY(), win.height);
    if (x0 < x1 && y0 < y1) return {(x0 + x1) / 2, (y0 + y1) / 2};
    return {std::clamp(box.midX(), 1.0f, win.width - 1), std::clamp(box.midY(), 1.0f, win.height - 1)};
}

engine::TouchPhase phaseOf(std::uint8_t b) { return static_cast<engine::TouchPhase>(b % 4); }

// Panel items a child can pick: the close-up's four tools, or tools 1 to 5 (item 0 is the bin).
int firstTool(const Room& room) { return dynamic_cast<const Bathroom_Zoom*>(&room) ? 0 : 1; }

bool loose(const engine::Sprite& piece) { return piece.scaleX() > 0 && piece.numberOfRunningActions() == 0; }
bool dirty(const engine::Sprite& piece) { return piece.opacity() > 0; }

template <class Pieces, class Test>
engine::Node* firstOf(const Pieces& pieces, std::size_t from, std::size_t count, Test test) {
    for (std::size_t i = from; i < from + count && i < pieces.size(); ++i)
        if (pieces[i] && test(*pieces[i])) return &*pieces[i];
    return nullptr;
}

// The first piece of rubbish still lying about where the window shows it.
engine::Node* looseRubbish(const Room& r, const engine::Size& win) {
    const engine::Rect window{0, 0, win.width, win.height};
    return firstOf(r.dustbinItems, 0, r.dustbinItems.size(), [&](const engine::Sprite& piece) {
        return loose(piece) && harness::GameHarness::screenBox(&piece).intersectsRect(window);
    });
}

// The first piece still to clean that `tool` works on, as the room's rules pair them.
engine::Node* dirtFor(const Room& r, int tool) {
    const RoomCatalogue& c = r.catalogue();
    if (const auto* zoom = dynamic_cast<const Bathroom_Zoom*>(&r)) {
        switch (tool) {
            case 0:
                return firstOf(r.greenDust, 1, c.greenDust.count(), loose);
            case 1:
                return firstOf(r.colourDust, 0, r.colourDust.size(), dirty);
            case 2:
                return firstOf(r.wallDust, 1, c.wallDust.count(), dirty);
            case 3:
                return zoom->liquid;
            default:
                return nullptr;
        }
    }
    switch (tool) {
        case 1:
            return firstOf(r.colourDust, 0, r.colourDust.size(), dirty);
        case 2:
            return firstOf(r.wallDust, 1, c.wallDust.count(), dirty);
        case 3:
            return firstOf(r.floorDust, 1, c.floorDust.count(), loose);
        case 4:
            return firstOf(r.whiteDust, 1, c.whiteDust.count(), dirty);
        case 5:
            return firstOf(r.greenDust, 1, c.greenDust.count(), loose);
        default:
            return nullptr;
    }
}
}  // namespace

GameDriver::GameDriver(std::string storeFolder)
    : storeFolder_(std::move(storeFolder)), trace_(std::getenv("TIDYNEST_FUZZ_TRACE") != nullptr) {}
GameDriver::~GameDriver() = default;

void GameDriver::launch() {
    invariants_.forgetScenes();
    game_.reset();  // the old game goes before the new one boots
    harness::GameHarness::Options options;
    options.window = window_;
    options.seed = seed_;
    options.storeFolder = storeFolder_;
    game_ = std::make_unique<harness::GameHarness>(options);
    afterStep();
}

void GameDriver::enter(Start start) {
    std::shared_ptr<engine::Scene> (*create)() = nullptr;
    switch (start) {
        case Start::LevelScreen:
            create = &LevelScreen::createScene;
            break;
        case Start::Bathroom:
            create = &Bathroom::createScene;
            break;
        case Start::BedRoom:
            create = &BedRoom::createScene;
            break;
        case Start::FoodTable:
            create = &FoodTable::createScene;
            break;
        case Start::Kitchen:
            create = &Kitchen::createScene;
            break;
        case Start::StudyRoom:
            create = &StudyRoom::createScene;
            break;
        case Start::BathroomZoom:
            create = &Bathroom_Zoom::createScene;
            break;
        case Start::MainScreen:
        case Start::kCount:
            break;
    }
    if (create) {
        game_->controller().replaceScene(engine::TransitionFade::create(kEnterFade, create()));
        for (double t = 0; t < kEnterFade + kListensAfter; t += kWaitFrame)
            game_->controller().mainLoop(kWaitFrame);
    }
    if (engine::Node* screen = game_->screen()) startScreen_ = screen->handle();
}

void GameDriver::run(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    window_ = kWindows[in.byte() % std::size(kWindows)];
    seed_ = in.byte();
    const auto start = static_cast<Start>(in.byte() % static_cast<std::uint8_t>(Start::kCount));
    framesUsed_ = 0;

    // Each input starts from a fresh install.
    std::error_code ec;
    std::filesystem::remove_all(storeFolder_, ec);
    std::filesystem::create_directories(storeFolder_, ec);
    engine::logsink::clear();
    invariants_.reset();

    launch();
    enter(start);
    while (!in.empty() && framesUsed_ < kFrameBudget) {
        const unsigned long long before = game_->controller().frameCount();
        step(in);
        framesUsed_ += game_->controller().frameCount() - before;
        afterStep();
    }
    game_.reset();
    engine::logsink::clear();  // what the input logged goes with it
}

void GameDriver::afterStep() {
    invariants_.check(*game_);
    ScreenKind kind;
    const bool onScreen = screenKind(game_->screen(), kind);
    if (onScreen && startScreen_.lock().get() != game_->screen()) tally_.saw(kind);
    if (trace_) {
        std::fprintf(stderr, "t=%7.2f f=%5llu %-13s", game_->now(), framesUsed_,
                     onScreen ? screenName(kind) : "(fading)");
        if (auto* r = game_->screenAs<Room>())
            std::fprintf(stderr, " items %d colour %d wall %d floor %d white %d green %d, item %d tool %d",
                         r->ItemCount, r->colourDustCount, r->wallDustCount, r->floorDustCount,
                         r->whiteDustCount, r->greenDustCount, r->selectedItem, r->selectedTool);
        std::fprintf(stderr, "\n");
    }
    if (game_->ended()) launch();  // the main screen's back key ended the game: start it again
}

void GameDriver::frames(int n) {
    for (int i = 0; i < n; ++i) game_->frame();
}

void GameDriver::drag(engine::Vec2 from, engine::Vec2 to, int steps, bool lift, int id) {
    game_->touchDown(from, id);
    game_->frame();
    for (int i = 1; i <= steps; ++i) {
        game_->touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
        if (i % kMovesPerFrame == 0 || i == steps) game_->frame();
    }
    if (lift) game_->touchUp(to, id);
}

void GameDriver::rub(engine::Vec2 at, int moves, int id) {
    for (int i = 1; i <= moves; ++i) {
        game_->touchMove({at.x + ((i % 2) ? 1.0f : -1.0f), at.y}, id);
        if (i % kMovesPerFrame == 0 || i == moves) game_->frame();
    }
}

int GameDriver::touchId(FuzzInput& in) {
    const std::uint8_t b = in.byte();
    if (b & 0x80) return in.i32();  // any id at all
    return b % 4;
}

engine::FramePoint GameDriver::framePoint(std::uint16_t x, std::uint16_t y) const {
    auto spread = [](std::uint16_t v, float size) {
        return -kFrameMargin * size + static_cast<float>(v) / 65535.0f * (1 + 2 * kFrameMargin) * size;
    };
    return {spread(x, window_.width), spread(y, window_.height)};
}

std::vector<std::optional<engine::Vec2>> GameDriver::targets(int tool) const {
    const engine::Size win = game_->controller().winSize();
    std::vector<std::optional<engine::Vec2>> out;
    auto add = [&](const engine::Node* node) {
        out.push_back(node ? std::optional<engine::Vec2>(touchPointOf(node, win)) : std::nullopt);
    };
    engine::Node* screen = game_->screen();

    // The screen's own controls and pieces first, at fixed places in the list.
    if (auto* m = dynamic_cast<MainScreen*>(screen)) {
        for (const engine::Node* n : {m->playButton, m->soundButton, m->moreAppsButton, m->rateUsButton,
                                      m->titleSprite, m->character})
            add(n);
    } else if (auto* l = dynamic_cast<LevelScreen*>(screen)) {
        const auto shown = static_cast<std::size_t>(l->shownIndex);
        add(shown < l->levelCards.size() ? l->levelCards[shown].get() : nullptr);
        for (const engine::Node* n : {l->nextButton, l->previousButton, l->homeButton}) add(n);
    } else if (auto* r = dynamic_cast<Room*>(screen)) {
        add(r->menuButton);
        add(r->nextButton);
        out.push_back(r->convertToWorldSpace({kMouthMiddle.x - r->xOffset, kMouthMiddle.y}));
        add(looseRubbish(*r, win));
        add(dirtFor(*r, tool == -1 ? r->selectedTool : tool));
        for (const auto& p : r->dustbinItems) add(p.get());
        for (const auto& p : r->panelItems) add(p.get());
        for (const auto& p : r->colourDust) add(p.get());
        const RoomCatalogue& c = r->catalogue();
        auto slots = [&](const auto& pieces, std::size_t count) {
            for (std::size_t i = 1; i <= count && i < pieces.size(); ++i) add(pieces[i]);
        };
        slots(r->wallDust, c.wallDust.count());
        slots(r->whiteDust, c.whiteDust.count());
        slots(r->floorDust, c.floorDust.count());
        slots(r->greenDust, c.greenDust.count());
        if (auto* zoom = dynamic_cast<Bathroom_Zoom*>(r)) add(zoom->liquid);
    }
    // Then every sprite on show, in drawing order: whatever other screens put up.
    for (engine::Node* n : game_->controller().drawOrder())
        if (dynamic_cast<engine::Sprite*>(n) && harness::GameHarness::isShown(n)) add(n);
    return out;
}

std::optional<engine::Vec2> GameDriver::targetPoint(std::uint8_t index, int tool) const {
    const auto all = targets(tool);
    if (all.empty()) return std::nullopt;
    return all[index % all.size()];
}

engine::Vec2 GameDriver::carried(engine::Vec2 target, Carry carry) const {
    if (carry == Carry::None) return target;
    const float offset = carry == Carry::Above ? -kCarryDistance : kCarryDistance;
    // In a room the ride is in the room's own (squeezed) space.
    if (engine::Node* screen = game_->screen()) {
        const engine::Vec2 local = screen->convertToNodeSpace(target);
        return screen->convertToWorldSpace({local.x, local.y + offset});
    }
    return {target.x, target.y + offset};
}

int GameDriver::currentTool(Room& room) {
    if (room.selectedTool != -1) return room.selectedTool;
    const engine::Size win = game_->controller().winSize();
    for (int n = 0; n < kToolWaitFrames; ++n) {
        bool moving = false;
        for (int t = firstTool(room); t < static_cast<int>(room.panelItems.size()); ++t) {
            engine::Sprite* item = room.panelItems[static_cast<std::size_t>(t)].get();
            if (item->numberOfRunningActions() > 0) {
                moving = true;
                continue;
            }
            if (harness::GameHarness::screenBox(item).intersectsRect({0, 0, win.width, win.height})) return t;
        }
        if (!moving) return -1;  // every tool rests out of sight: none is coming
        game_->controller().mainLoop(kWaitFrame);
        if (game_->screenAs<Room>() != &room) return -1;
    }
    return -1;
}

void GameDriver::useTool(std::uint8_t toolByte, std::uint8_t targetIndex, int rubs) {
    harness::GameHarness& g = *game_;
    Room* room = g.screenAs<Room>();
    if (!room || room->panelItems.empty()) return;
    // Held for the move, so a screen change in the middle of it cannot free what it looks at;
    // the move just stops when the room is no longer on screen.
    const std::shared_ptr<engine::Node> keepScene = g.scene()->handle(), keepRoom = room->handle();
    auto stillHere = [&] { return g.screenAs<Room>() == room; };
    const engine::Size win = g.controller().winSize();

    // A child waits until the room listens (its first 2 s, a hold-off) before reaching for a tool.
    auto listening = [&] {
        return room->touchListener && room->touchListener->isEnabled() &&
               g.controller().eventDispatcher().isEnabled();
    };
    for (int n = 0; n < kToolWaitFrames && !listening(); ++n) {
        g.controller().mainLoop(kWaitFrame);
        if (!stillHere()) return;
    }
    const int tool =
        toolByte == kToolOnShow ? currentTool(*room) : toolByte % static_cast<int>(room->panelItems.size());
    if (tool < 0 || !stillHere()) return;
    engine::Sprite* item = room->panelItems[static_cast<std::size_t>(tool)].get();
    for (int n = 0; n < kToolWaitFrames && room->selectedTool != tool && item->numberOfRunningActions() > 0;
         ++n) {
        g.controller().mainLoop(kWaitFrame);
        if (!stillHere()) return;
    }
    const std::optional<engine::Vec2> target = targetPoint(targetIndex, tool);
    if (!target) return;  // nothing there to clean

    engine::Vec2 finger = touchPointOf(item, win);
    g.touchDown(finger);
    g.frame();
    if (!stillHere()) return;
    if (room->selectedTool != tool) {
        g.touchUp(finger);
        return;
    }
    // The first move puts the tool where it rides; aim so that the middle of its box lands on the target.
    g.touchMove(finger);
    const engine::Rect box = harness::GameHarness::screenBox(item);
    const engine::Vec2 ride{box.midX() - finger.x, box.midY() - finger.y};
    const engine::Vec2 aim{std::clamp(target->x - ride.x, 1.0f, win.width - 1),
                           std::clamp(target->y - ride.y, 1.0f, win.height - 1)};
    const engine::Vec2 start = finger;
    for (int i = 1; i <= kGlideSteps && room->selectedTool == tool; ++i) {
        finger = start + (aim - start) * (static_cast<float>(i) / kGlideSteps);
        g.touchMove(finger);
        if (i % kMovesPerFrame == 0) g.frame();
        if (!stillHere()) return;
    }
    // A child stops rubbing once a piece has come clean.
    auto cleanedPieces = [room] {
        return room->colourDustCount + room->wallDustCount + room->floorDustCount + room->whiteDustCount +
               room->greenDustCount;
    };
    const int cleanedBefore = cleanedPieces();
    for (int n = 0; n < rubs && room->selectedTool == tool && cleanedPieces() == cleanedBefore; ++n) {
        g.touchMove({aim.x + ((n % 2) ? 1.0f : -1.0f), aim.y});
        if (n % kMovesPerFrame == kMovesPerFrame - 1) g.frame();
        if (!stillHere()) return;
    }
    g.touchUp(finger);
}

void GameDriver::step(FuzzInput& in) {
    harness::GameHarness& g = *game_;
    const auto op = static_cast<GameOp>(in.byte() % static_cast<std::uint8_t>(GameOp::kCount));
    switch (op) {
        case GameOp::RawTouch: {
            const engine::TouchPhase phase = phaseOf(in.byte());
            const int id = touchId(in);
            const std::uint16_t x = in.u16(), y = in.u16();
            g.controller().handleTouch(phase, id, framePoint(x, y));
            break;
        }
        case GameOp::TargetTouch: {
            const engine::TouchPhase phase = phaseOf(in.byte());
            const int id = touchId(in);
            const std::optional<engine::Vec2> p = targetPoint(in.byte());
            if (!p) break;
            switch (phase) {
                case engine::TouchPhase::Began:
                    g.touchDown(*p, id);
                    break;
                case engine::TouchPhase::Moved:
                    g.touchMove(*p, id);
                    break;
                case engine::TouchPhase::Ended:
                    g.touchUp(*p, id);
                    break;
                case engine::TouchPhase::Cancelled:
                    g.touchCancel(*p, id);
                    break;
            }
            break;
        }
        case GameOp::Tap: {
            const int id = touchId(in);
            if (const auto p = targetPoint(in.byte())) g.tap(*p, id);
            break;
        }
        case GameOp::Drag: {
            const int id = touchId(in);
            const std::optional<engine::Vec2> from = targetPoint(in.byte());
            const std::optional<engine::Vec2> to = targetPoint(in.byte());
            const auto carry = static_cast<Carry>(in.byte() % static_cast<std::uint8_t>(Carry::kCount));
            const std::uint8_t shape = in.byte();
            if (!from || !to) break;
            drag(*from, carried(*to, carry), 1 + (shape & 0x7f) % kMaxDragSteps, (shape & 0x80) == 0, id);
            break;
        }
        case GameOp::Rub: {
            const int id = touchId(in);
            const std::optional<engine::Vec2> p = targetPoint(in.byte());
            const int moves = 1 + in.byte() % kMaxRubMoves;
            if (p) rub(*p, moves, id);
            break;
        }
        case GameOp::Key: {
            const std::uint8_t code = in.byte();
            g.controller().handleKeyReleased(code < kBackKeyBelow ? engine::keycode::kBack : code);
            break;
        }
        case GameOp::Background:
            g.enterBackground();
            break;
        case GameOp::Foreground:
            g.enterForeground();
            break;
        case GameOp::Frames:
            frames(1 + in.byte());
            break;
        case GameOp::LongFrame:
            g.controller().mainLoop(std::min(in.u16() / 2048.0, kLongestFrame));
            break;
        case GameOp::UseTool: {
            const std::uint8_t tool = in.byte();
            const std::uint8_t target = in.byte();
            useTool(tool, target, in.byte());
            break;
        }
        case GameOp::HostCallback: {
            const std::uint8_t b = in.byte();
            if (b & 1)
                callScaleMyView((b & 2) != 0);
            else
                callSetRewardedVideoClosed((b & 2) != 0);
            break;
        }
        case GameOp::kCount:
            break;
    }
}

}  // namespace fuzzing
