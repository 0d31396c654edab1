// Where the window's pixels land in the game's frame: all of a window wider than tall is the
// frame, stretched; any other shows it letterboxed across its middle. And the way back, which
// players that press window pixels take.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/platform/WindowFrame.h"

namespace {

using engine::FramePoint;
using engine::Size;
using engine::Vec2;
using engine::WindowPoint;
using engine::platform::PixelRect;

// No point passes for a point of another space without a conversion.
static_assert(!std::is_convertible_v<WindowPoint, FramePoint>);
static_assert(!std::is_convertible_v<FramePoint, WindowPoint>);
static_assert(!std::is_convertible_v<Vec2, FramePoint>);
static_assert(!std::is_convertible_v<FramePoint, Vec2>);
static_assert(!std::is_convertible_v<Vec2, WindowPoint>);
static_assert(!std::is_convertible_v<WindowPoint, Vec2>);

struct WindowCase {
    const char* name;
    Size frame;   // fixed at launch
    Size window;  // as it is now
    WindowPoint inWindow;
    bool onTheGame;
    FramePoint inFrame;  // where it lands, when it is on the game
};

const WindowCase kCases[] = {
    {"WideWindowIsTheFrame", {1136, 640}, {1136, 640}, {568, 320}, true, {568, 320}},
    {"WideWindowCorner", {1136, 640}, {1136, 640}, {0, 0}, true, {0, 0}},
    {"WindowGrownSinceLaunch", {1136, 640}, {2272, 1280}, {1136, 1000}, true, {568, 500}},
    {"WindowSquashedSinceLaunch", {1024, 768}, {2048, 768}, {512, 384}, true, {256, 384}},
    {"PortraitTopOfTheBox", {384, 288}, {384, 512}, {192, 112}, true, {192, 0}},
    {"PortraitInTheBox", {384, 288}, {384, 512}, {96, 256}, true, {96, 144}},
    {"PortraitTopBar", {384, 288}, {384, 512}, {190, 40}, false, {}},
    {"PortraitBottomBar", {384, 288}, {384, 512}, {190, 400}, false, {}},
};

class WindowToFrame : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowToFrame, LandsWhereTheFrameIsShownAndComesBack) {
    const WindowCase& c = GetParam();
    const PixelRect area = engine::platform::viewportFor(c.frame, static_cast<int>(c.window.width),
                                                         static_cast<int>(c.window.height));
    ASSERT_EQ(area.contains(c.inWindow), c.onTheGame);
    if (!c.onTheGame) return;
    const FramePoint p = engine::platform::windowToFrame(c.inWindow, area, c.frame);
    EXPECT_FLOAT_EQ(p.x, c.inFrame.x);
    EXPECT_FLOAT_EQ(p.y, c.inFrame.y);
    const WindowPoint back = engine::platform::frameToWindow(p, area, c.frame);
    EXPECT_FLOAT_EQ(back.x, c.inWindow.x);
    EXPECT_FLOAT_EQ(back.y, c.inWindow.y);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowToFrame, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
