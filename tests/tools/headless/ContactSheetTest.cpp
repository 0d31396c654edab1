// The contact sheet: the shots in order, row by row, each shrunk into its cell with its number
// under it; a shot that cannot be read is named in the log and leaves its cell empty; a sheet
// that cannot be written says so.
#include "engine/core/Log.h"
#include "tests/support/OffscreenFixture.h"
#include "tools/headless/ContactSheet.h"

namespace {

using desktop_test::kBlue;
using desktop_test::kGreen;
using desktop_test::kRed;

constexpr engine::Size kShot{64, 36};

// The colour at (x, y) of a PNG, origin top-left.
SDL_Color pixelOf(const std::string& png, int x, int y) {
    return desktop_test::pixelOf(desktop_test::readPicture(png), x, y);
}

// Scaling may shift a flat colour slightly, so each channel may be off by up to 8: a caption dot
// of 235 passes from 227 to 243. Alpha is not compared.
MATCHER_P(IsColour, c, "") {
    return std::abs(arg.r - c.r) <= 8 && std::abs(arg.g - c.g) <= 8 && std::abs(arg.b - c.b) <= 8;
}

TEST(ContactSheet, ShrinksEachShotIntoItsCellInOrder) {
    desktop_test::TempDir dir;
    const SDL_Color colours[] = {kRed, kGreen, kBlue};
    std::vector<headless::Shot> shots;
    for (int i = 0; i < 3; ++i) {
        const std::string file = dir.file("shot" + std::to_string(i) + ".png");
        desktop_test::writePicture(file, static_cast<int>(kShot.width), static_cast<int>(kShot.height),
                                   desktop_test::solid(colours[i]));
        // Shot numbers start at 1 while cells are counted from 0, so shot i + 1 is looked for in
        // cell i.
        shots.push_back({file, i + 1});
    }
    const std::string sheet = dir.file("sheet.png");
    ASSERT_TRUE(headless::writeContactSheet(shots, kShot, sheet));

    const headless::SheetLayout l = headless::sheetLayout(3, kShot);
    // Cross-multiplied to stay in whole numbers: a thumbnail 160 wide would have to be 90 high,
    // since 90 * 64 and 160 * 36 are both 5760. A height rounded off the 64:36 shape fails.
    EXPECT_EQ(l.thumbHeight * 64, l.thumbWidth * 36) << "thumbnails keep the window's shape";
    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(pixelOf(sheet, l.thumbX(i) + l.thumbWidth / 2, l.thumbY(i) + l.thumbHeight / 2),
                    IsColour(colours[i]))
            << "shot " << i;
    // Two pixels in from the bottom right corner. A shot drawn too small for its cell could still
    // pass the check at the centre, but not this one.
    EXPECT_THAT(pixelOf(sheet, l.thumbX(0) + l.thumbWidth - 2, l.thumbY(0) + l.thumbHeight - 2),
                IsColour(kRed))
        << "the whole shot fills the cell";
}

// The headless player's shots carry their thumbnails, made while the frame was at hand: the sheet
// draws them without reading a file back (here the files were never written).
TEST(ContactSheet, DrawsTheThumbnailsItIsHandedWithoutReadingTheFiles) {
    desktop_test::TempDir dir;
    const SDL_Color colours[] = {kRed, kGreen, kBlue};
    const int w = static_cast<int>(kShot.width), h = static_cast<int>(kShot.height);
    std::vector<headless::Shot> shots;
    for (int i = 0; i < 3; ++i) {
        // Tightly packed RGBA, 64 * 36 * 4 = 9216 bytes. The row length handed to thumbnailOf
        // below, w * 4 = 256 bytes, has to match this packing.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = colours[i].r;
            rgba[p + 1] = colours[i].g;
            rgba[p + 2] = colours[i].b;
            rgba[p + 3] = 255;
        }
        shots.emplace_back(dir.file("never-written" + std::to_string(i) + ".png"), i + 1,
                           headless::thumbnailOf(rgba.data(), w, h, w * 4, kShot));
    }
    // Emptied so that the check below sees just what this sheet logs. The files do not exist, so
    // an attempt to read one would leave a "cannot read" line.
    engine::logsink::clear();
    const std::string sheet = dir.file("sheet.png");
    ASSERT_TRUE(headless::writeContactSheet(shots, kShot, sheet));
    EXPECT_FALSE(engine::logsink::contains("cannot read"));
    const headless::SheetLayout l = headless::sheetLayout(3, kShot);
    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(pixelOf(sheet, l.thumbX(i) + l.thumbWidth / 2, l.thumbY(i) + l.thumbHeight / 2),
                    IsColour(colours[i]))
            << "shot " << i;
}

TEST(ContactSheet, NumbersEachCellUnderItsThumbnail) {
    desktop_test::TempDir dir;
    const std::string shot = dir.file("shot.png"), sheet = dir.file("sheet.png");
    desktop_test::writePicture(shot, 64, 36, desktop_test::solid(kBlue));
    // Both cells show the same picture, so only the captions can differ. The numbers 8 and 1 do
    // not follow the cell order, which proves the caption comes from the shot and not from its
    // position.
    ASSERT_TRUE(headless::writeContactSheet({{shot, 8}, {shot, 1}}, kShot, sheet));
    const headless::SheetLayout l = headless::sheetLayout(2, kShot);
    // The digits' dots are 3 pixels; the top row of an 8 is lit across, a 1's only in the middle.
    auto dot = [&](int cell, int column) {
        // Centres a digit 15 pixels high, five dots of 3, in the caption strip below the
        // thumbnail.
        const int top = l.thumbY(cell) + l.thumbHeight + (headless::SheetLayout::kCaption - 15) / 2;
        // Digits start 2 pixels in from the thumbnail's left edge, and the + 1 aims at the middle
        // of a dot: column 2 is read at 2 + 6 + 1 = 9 pixels.
        return pixelOf(sheet, l.thumbX(cell) + 2 + 3 * column + 1, top + 1);
    };
    const SDL_Color lit{235, 235, 235, 255};
    EXPECT_THAT(dot(0, 0), IsColour(lit));
    EXPECT_THAT(dot(0, 2), IsColour(lit));
    EXPECT_THAT(dot(1, 0), ::testing::Not(IsColour(lit)));
    EXPECT_THAT(dot(1, 1), IsColour(lit));
}

TEST(ContactSheet, RowsHoldSixShots) {
    const headless::SheetLayout l = headless::sheetLayout(7, kShot);
    EXPECT_EQ(l.columns, 6);
    // Seven shots are one more than a row holds, so cell 6 opens the second row: it shares its x
    // with cell 0 and must clear the caption under the row above.
    EXPECT_EQ(l.rows, 2);
    EXPECT_EQ(l.thumbX(6), l.thumbX(0));
    EXPECT_GT(l.thumbY(6), l.thumbY(5) + l.thumbHeight);
    EXPECT_GE(l.width, l.thumbX(5) + l.thumbWidth);
    EXPECT_GE(l.height, l.thumbY(6) + l.thumbHeight + headless::SheetLayout::kCaption);
}

TEST(ContactSheet, AShotThatCannotBeReadIsNamedAndLeavesItsCellEmpty) {
    desktop_test::TempDir dir;
    const std::string good = dir.file("good.png"), broken = dir.file("broken.png");
    desktop_test::writePicture(good, 64, 36, desktop_test::solid(kGreen));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // sheet is made. This file exists but does not decode, while the missing one cannot even be
    // opened.
    std::ofstream(broken) << "not a picture";
    const std::string missing = dir.file("missing.png");
    engine::logsink::clear();
    const std::string sheet = dir.file("sheet.png");
    // Unreadable shots do not make the sheet fail: it is still written and the call still returns
    // true.
    ASSERT_TRUE(headless::writeContactSheet({{missing, 1}, {broken, 2}, {good, 3}}, kShot, sheet));

    EXPECT_TRUE(engine::logsink::contains("cannot read " + missing));
    EXPECT_TRUE(engine::logsink::contains("cannot read " + broken));
    const headless::SheetLayout l = headless::sheetLayout(3, kShot);
    // Green here would mean the good shot had moved up into a cell left empty. It has to stay in
    // the third, under its own number.
    for (int i = 0; i < 2; ++i)
        EXPECT_THAT(pixelOf(sheet, l.thumbX(i) + l.thumbWidth / 2, l.thumbY(i) + l.thumbHeight / 2),
                    ::testing::Not(IsColour(kGreen)));
    EXPECT_THAT(pixelOf(sheet, l.thumbX(2) + l.thumbWidth / 2, l.thumbY(2) + l.thumbHeight / 2),
                IsColour(kGreen));
}

TEST(ContactSheet, ASheetThatCannotBeWrittenSaysSo) {
    desktop_test::TempDir dir;
    engine::logsink::clear();
    // The parent folder is never created, so the sheet cannot be opened for writing. The list of
    // shots is empty, so no unreadable shot can be the cause of the failure.
    const std::string sheet = dir.file("no-such-folder/sheet.png");
    EXPECT_FALSE(headless::writeContactSheet({}, kShot, sheet));
    EXPECT_TRUE(engine::logsink::contains("cannot write " + sheet));
}

}  // namespace
