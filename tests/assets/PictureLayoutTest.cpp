// The rooms and menus stay playable with the pictures' sizes: the hint marker fits inside
// every piece, every rubbish piece can be carried into the bin's mouth, every tool can reach
// its dirt and be picked from the panel, and the menu items do not cover each other.
// Geometry is in design units of the wide layout the game always runs in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "tests/assets/AssetFiles.h"

namespace assets_test {
namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr float kXOffset = 130;     // wide-layout shift of edge items
constexpr float kSqueeze = 0.8f;    // wide-layout scale of a screen's layer along the long axis
constexpr float kFingerMargin = 8;  // a finger cannot touch the very edge of the glass

const Manifest& manifest() {
    static const Manifest m = readManifest(manifestPath());
    return m;
}

Size sizeOf(const std::string& name) {
    const PictureEntry* e = manifest().find(name);
    return e ? e->size() : Size{};
}

Rect boxAt(Vec2 position, Size size, Vec2 anchor = {0.5f, 0.5f}) {
    return {position.x - anchor.x * size.width, position.y - anchor.y * size.height, size.width, size.height};
}

// The part of a screen's layer a finger can touch, in the layer's own units: the layer is
// squeezed about the screen centre, so more of it than the design area shows.
struct Screen {
    const char* name;
    float width, height;
    bool landscape;
    Rect touchable() const {
        const float wide = landscape ? width / kSqueeze : width;
        const float tall = landscape ? height : height / kSqueeze;
        return {width / 2 - wide / 2 + kFingerMargin, height / 2 - tall / 2 + kFingerMargin,
                wide - 2 * kFingerMargin, tall - 2 * kFingerMargin};
    }
};
constexpr Screen kLandscape{"landscape", 1024, 768, true};
constexpr Screen kPortrait{"portrait", 768, 1024, false};

// Whether a box of extent [-before, +after] around (finger + offset) can overlap [lo, hi] with the
// finger somewhere in [fingerLo, fingerHi].
bool reachable1d(float fingerLo, float fingerHi, float offset, float before, float after, float lo,
                 float hi) {
    const float from = lo - offset - after, to = hi - offset + before;
    return std::max(from, fingerLo) <= std::min(to, fingerHi);
}

// A test name made of the letters and digits of `text`.
std::string testId(const std::string& text) {
    std::string id;
    for (char c : text) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return id;
}

// ---- marker inside every piece ----------------------------------------------------------

const std::vector<std::string>& markedPieces() {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> v = {"B_DustBinItem1.png",   "B_DustBinItem2.png",   "B_ColorToolDust1.png",
                                      "B_ColorToolDust2.png", "K1_BlueColorTool.png", "BedWallDust1.png",
                                      "BedWallDust2.png",     "BedWhiteDust1.png",    "B_GreenDust1.png",
                                      "B_GreenDust2.png",     "BZ_Dust1.png",         "BZ_dust.png",
                                      "BZ_liquid.png"};
        auto series = [&v](const char* format, int last) {
            for (int i = 1; i <= last; ++i) {
                char name[64];
                std::snprintf(name, sizeof name, format, i);
                v.emplace_back(name);
            }
        };
        series("Bed_DustBinItem%d.png", 13);
        series("K_DustBinDust%d.png", 5);
        series("BedFloorDust%d.png", 3);
        series("BedDust%d.png", 4);
        series("Bed_GreenDust%d.png", 5);
        series("BZ_GreenDust%d.png", 3);
        return v;
    }();
    return pieces;
}

class PictureMarkedPiece : public ::testing::TestWithParam<std::string> {};

TEST_P(PictureMarkedPiece, IsLargeEnoughAndHoldsItsMarker) {
    const Size piece = sizeOf(GetParam());
    const Size marker = sizeOf("Indication1.png");
    ASSERT_GT(marker.width, 0) << "Indication1.png is not listed";
    ASSERT_GT(piece.width, 0) << GetParam() << " is not listed";
    EXPECT_GE(std::min(piece.width, piece.height), 60) << "too small to see and to touch";
    // The marker sits on the piece's centre and turns: it must fit whichever way it faces.
    EXPECT_LT(std::max(marker.width, marker.height), std::min(piece.width, piece.height));
}

INSTANTIATE_TEST_SUITE_P(Pieces, PictureMarkedPiece, ::testing::ValuesIn(markedPieces()),
                         [](const auto& info) { return testId(info.param); });

// ---- the dust bin ----------------------------------------------------------------

const Rect kMouth{61 - kXOffset, 149, 50, 50};
const Vec2 kBinAtRest{70 - kXOffset, 100};

TEST(PictureDustBin, HoldsTheMouthAtItsTop) {
    const Rect bin = boxAt(kBinAtRest, sizeOf("B_PanelItem1.png"));
    EXPECT_LE(bin.minX(), kMouth.minX());
    EXPECT_GE(bin.maxX(), kMouth.maxX());
    EXPECT_LE(bin.minY(), kMouth.minY());
    EXPECT_GE(bin.maxY(), kMouth.maxY());
    EXPECT_LE(bin.maxY() - kMouth.maxY(), 30) << "the mouth should sit at the top of the bin";
}

struct RubbishCase {
    std::string name;
    Screen screen;
};

void PrintTo(const RubbishCase& c, std::ostream* os) { *os << c.name << " in " << c.screen.name; }

class PictureRubbishToBin : public ::testing::TestWithParam<RubbishCase> {};

// Carried 100 above the finger and turned any way; the box of a turned piece is at least as
// wide and tall as its shorter side. In portrait the mouth lies left of the glass, so only a
// piece wide enough reaches it; in landscape the squeezed layer shows the mouth itself.
TEST_P(PictureRubbishToBin, CanTouchTheMouth) {
    const Size piece = sizeOf(GetParam().name);
    ASSERT_GT(piece.width, 0) << GetParam().name << " is not listed";
    const float half = std::min(piece.width, piece.height) / 2;
    const Rect finger = GetParam().screen.touchable();
    EXPECT_TRUE(reachable1d(finger.minX(), finger.maxX(), 0, half, half, kMouth.minX(), kMouth.maxX()));
    EXPECT_TRUE(reachable1d(finger.minY(), finger.maxY(), 100, half, half, kMouth.minY(), kMouth.maxY()));
}

std::vector<RubbishCase> rubbishCases() {
    std::vector<RubbishCase> cases;
    for (const std::string& name : markedPieces())
        if (name.find("DustBin") != std::string::npos) cases.push_back({name, kPortrait});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rubbish, PictureRubbishToBin, ::testing::ValuesIn(rubbishCases()),
                         [](const auto& info) {
                             return testId(info.param.name.substr(0, info.param.name.size() - 4) + "_" +
                                           info.param.screen.name);
                         });

// ---- tools reach their dirt ---------------------------------------------------------

enum class Reach {
    // Rubbing with the finger on the piece's centre rubs it: the tool's box, carried off the
    // finger, still stretches back over the piece. Only size decides this.
    FingerOnPiece,
    // The box starts beyond the offset whatever its size (the close-up brush), or must hold the
    // piece's very position (tapping): some finger position on screen must do it.
    FromSomewhereOnScreen,
};

struct ToolReach {
    const char* room;
    const char* tool;
    float anchorY;  // 0 bottom, 0.5 centre, 1 top
    float followY;  // the tool sits this far above the finger
    Reach reach;
    bool tap;  // tapping needs the piece's position inside the box; rubbing needs overlap
    const char* dirt;
    Vec2 at;
};

void PrintTo(const ToolReach& c, std::ostream* os) { *os << c.room << ": " << c.tool << " on " << c.dirt; }

class PictureToolReachesDirt : public ::testing::TestWithParam<ToolReach> {};

TEST_P(PictureToolReachesDirt, CleansThePiece) {
    const ToolReach& c = GetParam();
    const Size tool = sizeOf(c.tool);
    const Size dirt = sizeOf(c.dirt);
    ASSERT_GT(tool.width, 0) << c.tool << " is not listed";
    ASSERT_GT(dirt.width, 0) << c.dirt << " is not listed";
    // Some dirt is turned at random: count only the box a turned piece always covers.
    const float half = c.tap ? 0 : std::min(dirt.width, dirt.height) / 2;
    const float below = c.anchorY * tool.height, above = (1 - c.anchorY) * tool.height;
    if (c.reach == Reach::FingerOnPiece) {
        EXPECT_LE(c.followY - below, half) << "the tool's box stops short of the piece under the finger";
        EXPECT_GE(c.followY + above, -half) << "the tool's box stops short of the piece under the finger";
        return;
    }
    const Rect finger = kLandscape.touchable();
    EXPECT_TRUE(reachable1d(finger.minX(), finger.maxX(), 0, tool.width / 2, tool.width / 2, c.at.x - half,
                            c.at.x + half));
    EXPECT_TRUE(
        reachable1d(finger.minY(), finger.maxY(), c.followY, below, above, c.at.y - half, c.at.y + half));
}

// Every rubbed dirt picture with its tool, and the tapped pieces nearest the screen's edges.
INSTANTIATE_TEST_SUITE_P(
    Rooms, PictureToolReachesDirt,
    ::testing::Values(
        ToolReach{"Bathroom",
                  "B_PanelItem2.png",
                  0.5f,
                  100,
                  Reach::FingerOnPiece,
                  false,
                  "B_ColorToolDust1.png",
                  {}},
        ToolReach{"Bathroom",
                  "B_PanelItem2.png",
                  0.5f,
                  100,
                  Reach::FingerOnPiece,
                  false,
                  "B_ColorToolDust2.png",
                  {}},
        ToolReach{"Kitchen",
                  "B_PanelItem2.png",
                  0.5f,
                  100,
                  Reach::FingerOnPiece,
                  false,
                  "K1_BlueColorTool.png",
                  {}},
        ToolReach{
            "Bathroom", "B_PanelItem3.png", 0, -100, Reach::FingerOnPiece, false, "BedWallDust1.png", {}},
        ToolReach{
            "Bathroom", "B_PanelItem3.png", 0, -100, Reach::FingerOnPiece, false, "BedWallDust2.png", {}},
        ToolReach{
            "Bathroom", "B_PanelItem5.png", 1, 100, Reach::FingerOnPiece, false, "BedWhiteDust1.png", {}},
        ToolReach{
            "Bathroom_Zoom", "BZ_PanelItem2.png", 0.5f, 100, Reach::FingerOnPiece, false, "BZ_dust.png", {}},
        ToolReach{"Bathroom_Zoom",
                  "BZ_PanelItem3.png",
                  0,
                  100,
                  Reach::FromSomewhereOnScreen,
                  false,
                  "BedWallDust2.png",
                  {383, 303}},
        ToolReach{"Bathroom_Zoom",
                  "BZ_PanelItem3.png",
                  0,
                  100,
                  Reach::FromSomewhereOnScreen,
                  false,
                  "BZ_Dust1.png",
                  {544, 667}},
        ToolReach{"BedRoom",
                  "B_PanelItem4.png",
                  0.5f,
                  -100,
                  Reach::FromSomewhereOnScreen,
                  true,
                  "BedDust1.png",
                  {604, 31}},
        ToolReach{"Bathroom",
                  "B_PanelItem4.png",
                  0.5f,
                  -100,
                  Reach::FromSomewhereOnScreen,
                  true,
                  "BedFloorDust2.png",
                  {735, 262}},
        ToolReach{"Bathroom",
                  "B_PanelItem6.png",
                  0.5f,
                  100,
                  Reach::FromSomewhereOnScreen,
                  true,
                  "B_GreenDust1.png",
                  {236 - kXOffset, 249}},
        ToolReach{"Bathroom",
                  "B_PanelItem6.png",
                  0.5f,
                  100,
                  Reach::FromSomewhereOnScreen,
                  true,
                  "B_GreenDust2.png",
                  {931 + kXOffset, 632}},
        ToolReach{"BedRoom",
                  "B_PanelItem6.png",
                  0.5f,
                  100,
                  Reach::FromSomewhereOnScreen,
                  true,
                  "Bed_GreenDust3.png",
                  {962, 706}},
        ToolReach{"Bathroom_Zoom",
                  "BZ_PanelItem1.png",
                  0.5f,
                  100,
                  Reach::FromSomewhereOnScreen,
                  true,
                  "BZ_GreenDust2.png",
                  {573, 483}},
        ToolReach{"Bathroom_Zoom",
                  "BZ_PanelItem4.png",
                  0.5f,
                  100,
                  Reach::FromSomewhereOnScreen,
                  true,
                  "BZ_liquid.png",
                  {555, 369}}),
    [](const auto& info) {
        const ToolReach& c = info.param;
        return testId(std::string(c.room) + "_" + c.tool + "_" + c.dirt + "_" + std::to_string(info.index));
    });

// ---- tools can be picked from the panel -----------------------------------------------

struct PanelSlot {
    const char* item;
    Vec2 home;
    float anchorY;
};

void PrintTo(const PanelSlot& s, std::ostream* os) { *os << s.item; }

class PicturePanelItemOnScreen : public ::testing::TestWithParam<PanelSlot> {};

// A finger-sized part of each panel item shows on screen where it waits to be picked.
TEST_P(PicturePanelItemOnScreen, LeavesAFingerSizedPartInView) {
    const PanelSlot& slot = GetParam();
    const Size size = sizeOf(slot.item);
    ASSERT_GT(size.width, 0) << slot.item << " is not listed";
    const Rect box = boxAt(slot.home, size, {0.5f, slot.anchorY});
    const Rect view = kLandscape.touchable();
    const float visibleWide = std::min(box.maxX(), view.maxX()) - std::max(box.minX(), view.minX());
    const float visibleTall = std::min(box.maxY(), view.maxY()) - std::max(box.minY(), view.minY());
    EXPECT_GE(visibleWide, 40) << slot.item;
    EXPECT_GE(visibleTall, 40) << slot.item;
}

INSTANTIATE_TEST_SUITE_P(Panel, PicturePanelItemOnScreen,
                         ::testing::Values(PanelSlot{"B_PanelItem1.png", {70 - kXOffset, 100}, 0.5f},
                                           PanelSlot{"B_PanelItem2.png", {106 - kXOffset, 115}, 0.5f},
                                           PanelSlot{"B_PanelItem3.png", {46 - kXOffset, 5}, 0},
                                           PanelSlot{"B_PanelItem4.png", {96 - kXOffset, 155}, 0.5f},
                                           PanelSlot{"B_PanelItem5.png", {46 - kXOffset, 315}, 1},
                                           PanelSlot{"B_PanelItem6.png", {46 - kXOffset, 115}, 0.5f},
                                           PanelSlot{"BZ_PanelItem1.png", {120 - kXOffset, 100}, 0.5f},
                                           PanelSlot{"BZ_PanelItem2.png", {106 - kXOffset, 115}, 0.5f},
                                           PanelSlot{"BZ_PanelItem3.png", {96 - kXOffset, 50}, 0},
                                           PanelSlot{"BZ_PanelItem4.png", {96 - kXOffset, 155}, 0.5f},
                                           PanelSlot{"setting_Menu.png", {60 - kXOffset, 768 - 60}, 0.5f},
                                           PanelSlot{
                                               "setting_next.png", {1024 - 60 + kXOffset, 768 - 60}, 0.5f}),
                         [](const auto& info) { return testId(info.param.item); });

// The jugs' streams start at fixed points of the jug picture; they must lie on the jug.
TEST(PictureJugs, HoldTheirStreamsStart) {
    const Size jug1 = sizeOf("BZ_PanelItem2.png"), jug2 = sizeOf("BZ_PanelItem4.png");
    EXPECT_TRUE(
        Rect(0, 0, jug1.width, jug1.height).containsPoint({jug1.width / 2 + 10, jug1.height / 2 + 80}));
    EXPECT_TRUE(
        Rect(0, 0, jug2.width, jug2.height).containsPoint({jug2.width / 2 - 30, jug2.height / 2 + 80}));
}

// ---- sizes the design names ----------------------------------------------------------

struct SizeRule {
    const char* name;
    float minWidth, maxWidth, minHeight, maxHeight;
};

void PrintTo(const SizeRule& r, std::ostream* os) {
    *os << r.name << " within " << r.minWidth << ".." << r.maxWidth << " x " << r.minHeight << ".."
        << r.maxHeight;
}

class PictureDesignSize : public ::testing::TestWithParam<SizeRule> {};

TEST_P(PictureDesignSize, IsWithinTheDesignRange) {
    const SizeRule& r = GetParam();
    const Size s = sizeOf(r.name);
    EXPECT_GE(s.width, r.minWidth) << r.name;
    EXPECT_LE(s.width, r.maxWidth) << r.name;
    EXPECT_GE(s.height, r.minHeight) << r.name;
    EXPECT_LE(s.height, r.maxHeight) << r.name;
}

std::vector<SizeRule> designSizes() {
    std::vector<SizeRule> rules;
    // Room backgrounds and the curtain fill the squeezed wide layout exactly; menus are stretched 1.27.
    for (const char* name : {"Bathroombg.png", "B_bg.png", "K1_bg.png", "K_bg.png", "S_bg.png", "BZ_bg.png",
                             "Loading_Bg1.png", "Loading_Bg2.png", "Loading_Bg3.png", "Loading_Bg4.png"})
        rules.push_back({name, 1280, 1280, 768, 768});
    for (const char* name : {"MS_background.png", "level bg.png"})
        rules.push_back({name, 1024, 1024, 768, 768});
    rules.push_back({"B_PanelItem1.png", 100, 180, 180, 240});
    std::vector<const char*> carried = {"B_PanelItem2.png",  "B_PanelItem3.png",  "B_PanelItem4.png",
                                        "B_PanelItem5.png",  "B_PanelItem6.png",  "BZ_PanelItem1.png",
                                        "BZ_PanelItem2.png", "BZ_PanelItem3.png", "BZ_PanelItem4.png"};
    for (const std::string& piece : markedPieces())
        if (piece.find("DustBin") != std::string::npos) carried.push_back(piece.c_str());
    for (const char* name : carried) rules.push_back({name, 60, 180, 60, 180});
    for (const char* name : {"setting_Menu.png", "setting_next.png", "home.png", "Sound-On.png",
                             "Sound-OFF.png", "more-appss.png", "RateUs.png"})
        rules.push_back({name, 80, 130, 80, 130});
    rules.push_back({"Indication1.png", 32, 64, 32, 64});
    for (const char* name : {"Level1.png", "Level2.png", "Level3.png", "Level4.png", "Level5.png"})
        rules.push_back({name, 400, 600, 300, 460});
    return rules;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureDesignSize, ::testing::ValuesIn(designSizes()),
                         [](const auto& info) { return testId(info.param.name); });

// ---- menus --------------------------------------------------------------------

struct Placed {
    const char* name;
    Vec2 at;
    Vec2 anchor = {0.5f, 0.5f};
    Rect box() const { return boxAt(at, sizeOf(name), anchor); }
};

void expectApartAndInView(const std::vector<Placed>& items, const Screen& screen) {
    const Rect view = screen.touchable();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rect a = items[i].box();
        ASSERT_GT(a.size.width, 0) << items[i].name << " is not listed";
        EXPECT_TRUE(a.maxX() > view.minX() && a.minX() < view.maxX() && a.maxY() > view.minY() &&
                    a.minY() < view.maxY())
            << items[i].name << " is off screen";
        for (std::size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(a.intersectsRect(items[j].box())) << items[i].name << " covers " << items[j].name;
    }
}

TEST(PictureMainScreenLayout, ButtonsTitleAndCharacterDoNotCoverEachOther) {
    expectApartAndInView({{"Ms_title.png", {318, 760}, {0.5f, 1}},
                          {"MS_play-button.png", {313, 278}},
                          {"more-appss.png", {224, 124}},
                          {"RateUs.png", {334, 124}},
                          {"Sound-On.png", {443, 125}},
                          {"MS_Character.png", {kXOffset + 769, 385}}},
                         kLandscape);
}

TEST(PictureMainScreenLayout, EyelidsLieOnTheCharacter) {
    const Size character = sizeOf("MS_Character.png");
    const Rect lids = boxAt({378, 575}, sizeOf("MS_Eb.png"));
    EXPECT_GE(lids.minX(), 0);
    EXPECT_GE(lids.minY(), 0);
    EXPECT_LE(lids.maxX(), character.width);
    EXPECT_LE(lids.maxY(), character.height);
}

TEST(PictureLevelScreenLayout, CardAndButtonsDoNotCoverEachOther) {
    expectApartAndInView({{"Level1.png", {512, 384}},
                          {"setting_next.png", {1024 - 60 + kXOffset, 384}},
                          {"setting_next.png", {60 - kXOffset, 384}},
                          {"home.png", {70 - kXOffset, 768 - 70}}},
                         kLandscape);
    const Size card = sizeOf("Level1.png"), badge = sizeOf("video ads.png");
    EXPECT_LT(badge.width, card.width / 2);
    EXPECT_LT(badge.height, card.height / 2);
}

}  // namespace
}  // namespace assets_test
