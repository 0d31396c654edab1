#pragma once
// Picture lists that several rooms' catalogues use, written once.
#include <cstdio>
#include <string>
#include <vector>

namespace pictures {

// "format" with first..last, e.g. ("Bed_GreenDust%d.png", 1, 5).
inline std::vector<std::string> numbered(const char* format, int first, int last) {
    std::vector<std::string> out;
    char name[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, format, i);
        out.emplace_back(name);
    }
    return out;
}

inline std::vector<std::string> repeated(const char* name, std::size_t times) {
    return std::vector<std::string>(times, name);
}

inline std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The bedroom's thirteen pieces of rubbish.
inline std::vector<std::string> bedRubbish() { return numbered("Bed_DustBinItem%d.png", 1, 13); }
// The kitchen's five, then the bedroom's thirteen: the eighteen of the kitchen, food table and study.
inline std::vector<std::string> kitchenRubbish() {
    return joined(numbered("K_DustBinDust%d.png", 1, 5), bedRubbish());
}
// Three of the first smudge, two of the second.
inline std::vector<std::string> colourDust() {
    return joined(repeated("B_ColorToolDust1.png", 3), repeated("B_ColorToolDust2.png", 2));
}
// Four of the second wall dirt, then one of the first.
inline std::vector<std::string> wallDust() {
    return joined(repeated("BedWallDust2.png", 4), repeated("BedWallDust1.png", 1));
}
inline std::vector<std::string> whiteDust() { return repeated("BedWhiteDust1.png", 5); }
inline std::vector<std::string> bedFloorDust() { return numbered("BedDust%d.png", 1, 4); }
inline std::vector<std::string> bedGreenDust() { return numbered("Bed_GreenDust%d.png", 1, 5); }

}  // namespace pictures
