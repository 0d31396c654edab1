#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/EventListener.h"
#include "engine/screen/View.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::HeadlessEngine;
using test::VecNear;

struct ExactFitCase {
    const char* label;
    Size window;
    FramePoint viewPixel;     // origin top-left, y down
    DesignPoint designPoint;  // origin bottom-left, y up, 1024 x 768
};

// The design area is stretched along x and y independently to fill the window.
const ExactFitCase kExactFitCases[] = {
    {"square_topLeft", {1024, 768}, {0, 0}, {0, 768}},
    {"square_bottomRight", {1024, 768}, {1024, 768}, {1024, 0}},
    {"square_inner", {1024, 768}, {100, 668}, {100, 100}},
    {"wide_topLeft", {1136, 640}, {0, 0}, {0, 768}},
    {"wide_bottomRight", {1136, 640}, {1136, 640}, {1024, 0}},
    {"wide_centre", {1136, 640}, {568, 320}, {512, 384}},
    {"wide_quarter", {1136, 640}, {284, 480}, {256, 192}},
    {"portrait_centre", {768, 1024}, {384, 512}, {512, 384}},
    {"portrait_bottomLeft", {768, 1024}, {0, 1024}, {0, 0}},
    {"portrait_quarter", {768, 1024}, {192, 256}, {256, 576}},
    {"tallPortrait_quarter", {640, 1136}, {160, 852}, {256, 192}},
};

class ExactFitTest : public ::testing::TestWithParam<ExactFitCase> {
protected:
    void SetUp() override { engine.emplace(GetParam().window); }
    std::optional<HeadlessEngine> engine;
};

TEST_P(ExactFitTest, ViewPixelsMapToDesignUnitsAndBack) {
    const auto& c = GetParam();
    const View& view = *engine->controller.openGLView();
    EXPECT_THAT(view.frameToDesign(c.viewPixel), VecNear(c.designPoint, 1e-3f));
    EXPECT_THAT(view.designToFrame(c.designPoint), VecNear(c.viewPixel, 1e-3f));
    EXPECT_THAT(engine->controller.convertToGL(c.viewPixel), VecNear(c.designPoint, 1e-3f));
    EXPECT_EQ(engine->controller.winSize(), HeadlessEngine::kDesign);
    EXPECT_EQ(engine->controller.windowPixels(), c.window);
}

TEST_P(ExactFitTest, TouchArrivesWithBothItsViewAndItsDesignPoint) {
    const auto& c = GetParam();
    auto scene = engine->runNewScene();
    std::optional<Touch> got;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&got](const Touch& t) {
        got = t;
        return true;
    };
    engine->controller.eventDispatcher().addListener(listener, scene.get());

    engine->controller.handleTouch(TouchPhase::Began, 3, c.viewPixel);

    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->id, 3);
    EXPECT_THAT(got->location(), VecNear(c.designPoint, 1e-3f));
    EXPECT_THAT(got->locationInView(), VecNear(c.viewPixel, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Windows, ExactFitTest, ::testing::ValuesIn(kExactFitCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Until the game makes its view, a frame pixel is one design unit, y flipped: a touch that
// arrives that early lands where it was made, and a player can aim at a design point.
TEST(ControllerWithoutView, MapsFramePixelsToDesignUnitsOneForOne) {
    HeadlessEngine engine({1136, 640});
    engine.controller.setOpenGLView(nullptr);
    EXPECT_EQ(engine.controller.winSize(), (Size{1136, 640}));
    EXPECT_THAT(engine.controller.convertToGL({100, 40}), VecNear(Vec2(100, 600), 1e-3f));
    EXPECT_THAT(engine.controller.designToFrame({100, 600}), VecNear(FramePoint{100, 40}, 1e-3f));
}

}  // namespace
}  // namespace engine
