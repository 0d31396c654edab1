#pragma once
// Finds the picture names that game code spells out: every "....png" string literal.
#include <string>
#include <vector>

namespace assets_test {

// The ".png" string literals of C++ source text, in order; comments and character literals are skipped.
std::vector<std::string> pngLiterals(const std::string& source);

// Whether `name` is what the printf format `pattern` can produce with whole numbers ("Level%d.png").
// A pattern without a conversion matches only itself.
bool matchesFormat(const std::string& pattern, const std::string& name);

// Source files (.cpp, .h, ...) under the given folders of the repository; folders that do not exist are
// skipped.
std::vector<std::string> sourceFiles(const std::string& root, const std::vector<std::string>& folders);

}  // namespace assets_test
