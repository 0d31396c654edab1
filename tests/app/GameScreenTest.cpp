// Once the host has shown its banner, every screen opened afterwards leaves the banner's strip
// free: in every room, each thing a child must touch (rubbish, dirt, tools on their home slots,
// the bin, the buttons) is drawn above the strip, in window pixels, in every window shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/BridgeClass.h"
#include "engine/screen/TransitionFade.h"
#include "harness/GameHarness.h"
#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "tests/support/Windows.h"

using harness::GameHarness;
using harness::NamedWindow;

namespace {

// The banner's height in design units of the wide layout: the strip the squeeze frees.
constexpr float kBannerReserve = 75;

struct ScreenCase {
    const char* name;
    std::shared_ptr<engine::Scene> (*scene)();
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const ScreenCase kScreens[] = {
    {"Bathroom", &Bathroom::createScene},       {"BathroomCloseUp", &Bathroom_Zoom::createScene},
    {"BedRoom", &BedRoom::createScene},         {"FoodTable", &FoodTable::createScene},
    {"Kitchen", &Kitchen::createScene},         {"StudyRoom", &StudyRoom::createScene},
    {"LevelScreen", &LevelScreen::createScene}, {"MainScreen", &MainScreen::createScene},
};

// A thing to touch and where it is drawn, in window pixels (origin top-left, y down).
struct Drawn {
    std::string what;
    engine::Rect box;  // y is the top edge, y + height the bottom edge
};

class StripChecker {
public:
    explicit StripChecker(GameHarness& game) : game_(game) {}

    // `node` where it stands now.
    void add(const std::string& what, const engine::Node* node) {
        if (node) addParentBox(what, node, node->boundingBox());
    }
    // `node` as it stands once it has slid onto `home` (a tool waiting off the panel).
    void addAt(const std::string& what, const engine::Node* node, engine::Vec2 home) {
        if (!node) return;
        engine::Rect box = node->boundingBox();
        box.origin.x += home.x - node->position().x;
        box.origin.y += home.y - node->position().y;
        addParentBox(what, node, box);
    }
    // `node` at full size (a button that grows from scale 0 when the room is complete).
    void addFullSize(const std::string& what, const engine::Node* node) {
        if (!node) return;
        const engine::Size s = node->contentSize();
        const engine::Vec2 p = node->position();
        addParentBox(what, node, {p.x - s.width / 2, p.y - s.height / 2, s.width, s.height});
    }

    // Everything added whose box reaches into the strip at the bottom of the window.
    std::vector<std::string> underTheBanner() const {
        const engine::Size window = game_.controller().windowPixels();
        const float designHeight = game_.controller().winSize().height;
        const float stripTop = window.height * (1 - kBannerReserve / designHeight);
        std::vector<std::string> under;
        for (const Drawn& d : drawn_)
            if (d.box.origin.y + d.box.size.height > stripTop + 0.01f)
                under.push_back(d.what + " reaches down to y " +
                                std::to_string(d.box.origin.y + d.box.size.height) + " (strip from " +
                                std::to_string(stripTop) + ")");
        return under;
    }
    std::size_t count() const { return drawn_.size(); }

private:
    // Only what the screen shows counts: a piece at the screen's edge may reach past the screen's
    // own area (the design area that fills the window when nothing is squeezed), and a piece
    // parked out of sight is not there to touch.
    void addParentBox(const std::string& what, const engine::Node* node, engine::Rect inParent) {
        const engine::Rect drawn = node->parent()->nodeToWorldTransform().apply(inParent);
        const engine::Rect design = clipped(drawn, screenArea());
        if (design.empty()) return;  // parked out of sight by the room's own layout
        const engine::View& view = *game_.controller().openGLView();
        const engine::FramePoint a = view.designToFrame({design.origin.x, design.origin.y});
        const engine::FramePoint b =
            view.designToFrame({design.origin.x + design.size.width, design.origin.y + design.size.height});
        drawn_.push_back(
            {what, {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}});
    }

    engine::Rect screenArea() const {
        const engine::Scene* scene = game_.scene();
        const engine::Size area = game_.controller().winSize();
        return scene->nodeToWorldTransform().apply(engine::Rect{0, 0, area.width, area.height});
    }
    static engine::Rect clipped(engine::Rect a, engine::Rect b) {
        const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
        const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    GameHarness& game_;
    std::vector<Drawn> drawn_;
};

template <std::size_t N>
void addSlots(StripChecker& check, const std::string& kind, const Room::Slots<N>& slots) {
    for (std::size_t i = 1; i < N; ++i)
        if (slots[i]) check.add(kind + " " + std::to_string(i), slots[i]);
}
void addList(StripChecker& check, const std::string& kind, const Room::Sprites& list) {
    for (std::size_t i = 0; i < list.size(); ++i) check.add(kind + " " + std::to_string(i), list[i].get());
}

void addRoom(StripChecker& check, const Room& room) {
    addList(check, "rubbish", room.dustbinItems);
    if (room.catalogue().colourStage) addList(check, "colour dust", room.colourDust);
    addSlots(check, "white dust", room.whiteDust);
    addSlots(check, "wall dust", room.wallDust);
    addSlots(check, "floor dust", room.floorDust);
    addSlots(check, "green dust", room.greenDust);
    const auto* zoom = dynamic_cast<const Bathroom_Zoom*>(&room);
    // The close-up's panel is tools 0..3; elsewhere element 0 is the bin and 1..5 the tools.
    const std::size_t firstTool = zoom ? 0 : 1;
    if (!zoom) check.add("the bin", room.panelItems[0].get());
    for (std::size_t i = firstTool; i < room.panelItems.size(); ++i) {
        if (i == 1 && !zoom && !room.catalogue().colourStage) continue;  // never enters
        check.addAt("tool " + std::to_string(i), room.panelItems[i].get(), room.PanelItemPos[i]);
    }
    if (zoom) check.add("the puddle", zoom->liquid);
    check.add("menu button", room.menuButton);
    if (!room.catalogue().parkNextButton) check.addFullSize("next button", room.nextButton);
}

void addScreen(StripChecker& check, engine::Node* screen) {
    if (auto* room = dynamic_cast<Room*>(screen)) return addRoom(check, *room);
    if (auto* level = dynamic_cast<LevelScreen*>(screen)) {
        check.add("next", level->nextButton);
        check.add("previous", level->previousButton);
        check.add("home", level->homeButton);
        check.add("the card on show", level->levelCards[static_cast<std::size_t>(level->shownIndex)].get());
    }
    if (auto* main = dynamic_cast<MainScreen*>(screen)) {
        check.add("play", main->playButton);
        check.add("more apps", main->moreAppsButton);
        check.add("rate us", main->rateUsButton);
        check.add("sound", main->soundButton);
    }
}

class BannerStrip : public ::testing::TestWithParam<std::tuple<ScreenCase, NamedWindow>> {};

}  // namespace

TEST_P(BannerStrip, NothingToTouchLiesUnderTheBannerOnAScreenOpenedAfterIt) {
    const auto& [screen, window] = GetParam();
    GameHarness game(GameHarness::Options::in(window.window));
    callScaleMyView(true);
    game.advance(0.6);
    game.controller().replaceScene(engine::TransitionFade::create(1.0, screen.scene()));
    game.advance(2.5);  // the fade, the bin sliding in, the menu buttons jumping in
    ASSERT_FALSE(game.isFading());

    StripChecker check(game);
    addScreen(check, game.screen());
    ASSERT_GT(check.count(), 0u);
    EXPECT_EQ(check.underTheBanner(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BannerStrip,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::ValuesIn(harness::kWindows)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });
