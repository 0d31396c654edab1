/*
 * Supplies named window sizes to value-parameterised gtest suites: a suite draws its cases from
 * one of the arrays, and an entry's name labels both the generated test and the parameter printed
 * when a case fails.
 */
#pragma once
// Window shapes for parameterised game tests, named for the tests' names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "harness/GameHarness.h"

namespace harness {

struct NamedWindow {
    const char* name;
    engine::Size window;
    bool landscape;
};
inline void PrintTo(const NamedWindow& w, std::ostream* os) { *os << w.name; }

inline constexpr NamedWindow kWindows[] = {
    {"Wide", kWide, true}, {"Landscape", kLandscape, true}, {"Portrait", kPortrait, false}};
inline constexpr NamedWindow kLandscapeWindows[] = {{"Wide", kWide, true}, {"Landscape", kLandscape, true}};

inline std::string windowName(const ::testing::TestParamInfo<NamedWindow>& info) { return info.param.name; }

}  // namespace harness
