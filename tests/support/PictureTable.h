#pragma once
// The table of valid pictures every host's decoder must draw as they should look: one picture of
// each kind a tool or a PNG optimiser writes, under the names the main screen shows at their
// sizes there, so a host can draw the whole table on its first screen. Each picture is four
// quadrants: where a kind holds alpha, one quadrant is see-through, one half so, two opaque;
// where it does not, four opaque colours (grey ones for the grey kinds). No colour is the
// placeholder's magenta.
#include <string>
#include <vector>

#include "tests/support/PngFiles.h"

namespace pictable {

struct Entry {
    const char* name;
    testpng::Kind kind;
    int width, height;
};

inline const std::vector<Entry>& table() {
    using K = testpng::Kind;
    static const std::vector<Entry> t = {
        {"MS_background.png", K::Rgb, 1024, 768},      {"Ms_title.png", K::IndexedTransparent, 560, 200},
        {"MS_play-button.png", K::Rgba16, 220, 130},   {"more-appss.png", K::Grey, 100, 100},
        {"RateUs.png", K::GreyAlpha, 100, 100},        {"Sound-On.png", K::Indexed, 100, 100},
        {"MS_Character.png", K::Interlaced, 560, 700}, {"MS_Eb.png", K::Rgba, 130, 44},
    };
    return t;
}

inline bool holdsAlpha(testpng::Kind k) {
    return k != testpng::Kind::Rgb && k != testpng::Kind::Grey && k != testpng::Kind::Indexed;
}

inline bool grey(testpng::Kind k) { return k == testpng::Kind::Grey || k == testpng::Kind::GreyAlpha; }

// The colour of quadrant `q` (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) of a
// picture of `kind`.
inline testpng::Rgba quadrantColour(testpng::Kind kind, int q) {
    static const testpng::Rgba colours[4] = {
        {230, 120, 20, 255}, {20, 160, 80, 255}, {40, 60, 200, 255}, {250, 220, 40, 255}};
    static const std::uint8_t greys[4] = {40, 110, 180, 240};
    testpng::Rgba c = grey(kind) ? testpng::Rgba{greys[q], greys[q], greys[q], 255} : colours[q];
    if (holdsAlpha(kind)) {
        if (q == 1) c.a = 0;
        if (q == 2) c.a = 128;
    }
    return c;
}

inline testpng::Paint painter(const Entry& e) {
    return [e](int x, int y) {
        return quadrantColour(e.kind, (x * 2 >= e.width ? 1 : 0) + (y * 2 >= e.height ? 2 : 0));
    };
}

inline std::vector<std::uint8_t> encode(const Entry& e) {
    return testpng::encode(e.width, e.height, e.kind, painter(e));
}

}  // namespace pictable
