// The library's dynamic symbol table: the host callbacks under the JNI names of the class it
// was built for, in two builds with different settings.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "JvmTestPaths.h"
#include "tests/support/DynamicSymbols.h"

namespace {

// Names of the functions a shared library exports.
std::set<std::string> exportedFunctions(const std::string& library) {
    std::set<std::string> names;
    for (const std::string& symbol : harness::definedDynamicSymbols(TIDYNEST_NM, library))
        if (symbol.rfind("T ", 0) == 0) names.insert(symbol.substr(2));
    return names;
}

struct Build {
    const char* label;
    const char* library;
    const char* classPath;
    const char* prefix;       // the JNI prefix of classPath, spelled out
    const char* otherPrefix;  // the other build's, which must not appear
};
std::ostream& operator<<(std::ostream& os, const Build& b) { return os << b.label; }

class ExportedNamesTest : public ::testing::TestWithParam<Build> {};

TEST_P(ExportedNamesTest, AreTheJniNamesOfTheConfiguredClass) {
    const Build b = GetParam();
    const auto names = exportedFunctions(b.library);
    ASSERT_FALSE(names.empty()) << "nm found nothing in " << b.library;
    EXPECT_TRUE(names.count("JNI_OnLoad"));
    for (const char* method : {"callScaleMyView", "callSetRewardedVideoClosed", "callAudioFocusChanged"}) {
        EXPECT_TRUE(names.count(std::string(b.prefix) + method))
            << b.prefix << method << " (" << b.classPath << ")";
        EXPECT_FALSE(names.count(std::string(b.otherPrefix) + method));
    }
}

constexpr const char* kDefaultPrefix = "Java_org_tidynest_game_TidyNestActivity_";
// '_' is escaped as "_1" and '$' as "_00024", so the name cannot be mistaken for another path.
constexpr const char* kOtherPrefix = "Java_com_example_kids_1games_Main_00024Host_";

INSTANTIATE_TEST_SUITE_P(Bridge, ExportedNamesTest,
                         ::testing::Values(Build{"DefaultSetting", TIDYNEST_LIBRARY,
                                                 TIDYNEST_HOST_CLASS_SETTING, kDefaultPrefix, kOtherPrefix},
                                           Build{"OtherSetting", TIDYNEST_OTHER_LIBRARY,
                                                 TIDYNEST_OTHER_HOST_CLASS, kOtherPrefix, kDefaultPrefix}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
