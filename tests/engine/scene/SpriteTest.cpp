/*
 * Checks how a sprite takes its size, anchor and look from a picture file, and what it shows when
 * that file is missing or broken. Tests write pictures into a temporary folder at the front of the
 * search path, create a sprite by name and read its properties back; no frames are run. Search
 * paths and the log outlast a single test, so the fixture's constructor and destructor put them in
 * order around each one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/scene/Sprite.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using test::countLogLines;
using test::kNear;
using test::RectNear;
using test::TempFolder;
using test::uniqueName;
using test::writePng;

class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() {
        assets::prependSearchPath(pictures.path().string());
        logsink::clear();
    }
    ~SpriteTest() override {
        assets::resetSearchPaths();
        logsink::clear();
    }
    TempFolder pictures;
    test::HeadlessEngine engine;  // the game whose catalogue finds the sprites' pictures
};

TEST_F(SpriteTest, ContentSizeIsThePicturesPixelSizeAndTheAnchorItsCentre) {
    writePng(pictures.path(), "duck.png", 120, 90);
    auto sprite = Sprite::create("duck.png");
    EXPECT_EQ(sprite->contentSize(), Size(120, 90));
    EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->picture(), "duck.png");
    sprite->setPosition(200, 100);
    // The anchor sits at the position: 200 - 120 / 2 = 140 and 100 - 90 / 2 = 55.
    EXPECT_THAT(sprite->boundingBox(), RectNear(Rect(140, 55, 120, 90), kNear));
}

TEST_F(SpriteTest, ChangingThePictureChangesTheContentSizeAboutTheSameAnchor) {
    writePng(pictures.path(), "small.png", 20, 10);
    writePng(pictures.path(), "big.png", 200, 100);
    auto sprite = Sprite::create("small.png");
    sprite->setPosition(50, 50);
    sprite->setPicture("big.png");
    EXPECT_EQ(sprite->picture(), "big.png");
    EXPECT_EQ(sprite->contentSize(), Size(200, 100));
    // 50 - 200 / 2 = -50 and 50 - 100 / 2 = 0: the position stays put and the box grows around it.
    EXPECT_THAT(sprite->boundingBox(), RectNear(Rect(-50, 0, 200, 100), kNear));
}

TEST_F(SpriteTest, AMissingPictureLogsOneLineNamingItOnceAndShowsAFixedSizePlaceholder) {
    const std::string name = uniqueName(".png");
    auto first = Sprite::create(name);
    auto second = Sprite::create(name);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first->contentSize(), Sprite::kPlaceholderSize);
    EXPECT_EQ(second->contentSize(), Sprite::kPlaceholderSize);
    EXPECT_EQ(first->picture(), name);
    // The constructor cleared the log, so this counts the lines of both sprites; the second one
    // added none.
    EXPECT_EQ(logsink::entries().size(), 1u);
    EXPECT_EQ(countLogLines(name), 1);

    const std::string other = uniqueName("-other.png");
    first->setPicture(other);
    EXPECT_EQ(countLogLines(other), 1) << "each missing name gets its own line";
}

TEST_F(SpriteTest, APictureThatTurnsUpReplacesThePlaceholder) {
    const std::string name = uniqueName(".png");
    auto sprite = Sprite::create(name);
    ASSERT_TRUE(sprite->isPlaceholder());
    writePng(pictures.path(), name, 30, 40);
    // Setting the same name again has to look the file up afresh; neither the earlier miss nor the
    // unchanged name may cut that short.
    sprite->setPicture(name);
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->contentSize(), Size(30, 40));
}

TEST_F(SpriteTest, ABrokenPictureGetsOneLineAndAPlaceholder) {
    const std::string name = uniqueName(".png");
    // The file is found but cannot be decoded, which is a different failure from a missing name.
    std::ofstream(pictures.path() / name) << "this is not a picture";
    auto sprite = Sprite::create(name);
    EXPECT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->contentSize(), Sprite::kPlaceholderSize);
    EXPECT_EQ(logsink::entries().size(), 1u);
    EXPECT_EQ(countLogLines(name), 1);
}

TEST_F(SpriteTest, FlippingIsAFlagOfTheLookThatLeavesTheBoxAlone) {
    writePng(pictures.path(), "arrow.png", 40, 20);
    auto sprite = Sprite::create("arrow.png");
    const Rect before = sprite->boundingBox();
    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->boundingBox(), before);
    sprite->setFlippedX(false);
    EXPECT_FALSE(sprite->isFlippedX());
}

TEST_F(SpriteTest, TheFirstFolderHoldingTheNameWins) {
    TempFolder artwork;
    writePng(artwork.path(), "chair.png", 300, 200);
    writePng(pictures.path(), "chair.png", 100, 100);
    assets::setSearchPaths({artwork.path().string(), pictures.path().string()});
    // Both folders hold the name with different sizes, so the size tells which file was taken.
    EXPECT_EQ(Sprite::create("chair.png")->contentSize(), Size(300, 200));
}

TEST_F(SpriteTest, TheArtworkFolderFromTheEnvironmentComesFirst) {
    TempFolder artwork;
    writePng(artwork.path(), "lamp.png", 64, 128);
    ::setenv("TIDYNEST_ARTWORK", artwork.path().c_str(), 1);
    // The reset reads the variable, so it has to come while the variable is set. The resulting
    // list is taken out, the variable removed so that it does not reach later tests, and the list
    // put back by hand.
    assets::resetSearchPaths();
    const auto paths = assets::searchPaths();
    ::unsetenv("TIDYNEST_ARTWORK");
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), artwork.path().string());
    assets::setSearchPaths(paths);
    EXPECT_EQ(Sprite::create("lamp.png")->contentSize(), Size(64, 128));
}

}  // namespace
}  // namespace engine
