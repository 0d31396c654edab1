// The food table's own scenery: four props over the background at fixed places, in either layout.
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "rooms/FoodTable.h"
#include "tests/rooms/RoomFixture.h"

using engine::Vec2;
using harness::GameHarness;
using rooms_test::RoomFixture;

namespace {
class FoodTableTest : public RoomFixture, public ::testing::Test {
protected:
    FoodTableTest() : RoomFixture(&FoodTable::createScene) {}
};
}  // namespace

TEST_F(FoodTableTest, FourPropsStandOverTheBackgroundAtFixedPlaces) {
    auto* food = game.screenAs<FoodTable>();
    ASSERT_NE(food, nullptr);
    struct Expect {
        engine::Sprite* prop;
        const char* picture;
        Vec2 at;
    };
    const Expect props[] = {{food->backProp, "K_back.png", {373, 452}},
                            {food->fridgeProp, "K_fridge.png", {817, 502}},
                            {food->chairProp, "K_chair.png", {526, 311}},
                            {food->tableProp, "K_table.png", {512, 231}}};
    // Children in drawing order: the background first, then each prop over the one before.
    const auto& kids = food->children();
    auto drawnAt = [&](const engine::Node* n) {
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == n) return static_cast<int>(i);
        return -1;
    };
    int previous = drawnAt(food->background);
    ASSERT_GE(previous, 0);
    for (const Expect& e : props) {
        ASSERT_NE(e.prop, nullptr) << e.picture;
        EXPECT_EQ(e.prop->picture(), e.picture);
        EXPECT_EQ(e.prop->position(), e.at) << e.picture;
        EXPECT_EQ(e.prop->localZOrder(), 0);
        const int index = drawnAt(e.prop);
        EXPECT_GT(index, previous) << e.picture;
        previous = index;
    }
    // Nor does the wide layout move them.
    isIphone5 = false;
    auto narrow = FoodTable::create();
    isIphone5 = true;
    ASSERT_NE(narrow, nullptr);
    ASSERT_EQ(narrow->xOffset, 0);
    EXPECT_EQ(narrow->backProp->position(), food->backProp->position());
    EXPECT_EQ(narrow->tableProp->position(), food->tableProp->position());
}
