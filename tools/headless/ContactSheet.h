#pragma once
// One picture of a run's screenshots: a grid of thumbnails in the order they were taken, each
// with its number under it (the NN of its file name), drawn with Cairo. The numbers come from
// a small built-in digit font, so the sheet needs no fonts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace headless {

// A shot already shrunk to its cell, held in memory so the sheet need not read its file back.
class Thumbnail;

struct Shot {
    Shot(std::string f, int n, std::shared_ptr<const Thumbnail> t = nullptr)
        : file(std::move(f)), number(n), thumbnail(std::move(t)) {}
    std::string file;  // a PNG
    int number = 0;
    std::shared_ptr<const Thumbnail> thumbnail;  // when null, the sheet reads `file`
};

struct SheetLayout {
    static constexpr int kColumns = 6;
    static constexpr int kThumbWidth = 256;  // the height keeps the window's shape
    static constexpr int kGap = 8;
    static constexpr int kCaption = 22;  // the strip under each thumbnail that holds its number

    int columns = 0, rows = 0;
    int thumbWidth = 0, thumbHeight = 0;
    int width = 0, height = 0;
    // Top-left pixel of thumbnail `i`; its number is drawn in the strip under it.
    int thumbX(int i) const;
    int thumbY(int i) const;
};

// The sheet for `count` shots of a window of `shotSize` pixels.
SheetLayout sheetLayout(int count, engine::Size shotSize);

// The cell picture of a shot of `shotSize` pixels, from its pixels (bytes R, G, B, A, rows
// `pitch` bytes apart), made while they are at hand.
std::shared_ptr<const Thumbnail> thumbnailOf(const std::uint8_t* rgba, int width, int height, int pitch,
                                             engine::Size shotSize);

// Writes the sheet; false (with one log line) when it cannot be written. A shot that cannot be
// read is logged and leaves its cell empty.
bool writeContactSheet(const std::vector<Shot>& shots, engine::Size shotSize, const std::string& pngPath);

}  // namespace headless
