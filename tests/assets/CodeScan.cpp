/*
 * Scans C++ text in one pass for string literals that end in ".png", tests names against printf
 * patterns by turning the pattern into a regular expression, and gathers source files from disk.
 * The functions share no state: a caller lists the files, reads them itself, and passes the text
 * and then the literals on.
 */
#include "tests/assets/CodeScan.h"

#include <filesystem>
#include <regex>
#include <set>

namespace assets_test {

std::vector<std::string> pngLiterals(const std::string& s) {
    std::vector<std::string> found;
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        // Comments go first so that a quote inside one cannot open a literal. An unclosed block
        // comment ends the scan.
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (s[i] == '\'') {
            for (++i; i < n && s[i] != '\'' && s[i] != '\n'; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (s[i] == '"') {
            std::string text;
            for (++i; i < n && s[i] != '"' && s[i] != '\n'; ++i) {
                // Drops the backslash and keeps the next character as it is, so an escaped quote
                // does not end the literal.
                if (s[i] == '\\' && i + 1 < n) ++i;
                text += s[i];
            }
            ++i;
            // The bare suffix ".png" is not taken as a name.
            if (text.size() > 4 && text.compare(text.size() - 4, 4, ".png") == 0) found.push_back(text);
        } else {
            ++i;
        }
    }
    return found;
}

bool matchesFormat(const std::string& pattern, const std::string& name) {
    std::string expression;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            expression += '%';
            ++i;
        } else if (c == '%') {
            // Skips flags and width, which are not enforced: "Level%02d.png" becomes
            // "Level[0-9]+\.png" and matches Level7.png too.
            std::size_t j = i + 1;
            while (j < pattern.size() && std::string("-+ #0123456789").find(pattern[j]) != std::string::npos)
                ++j;
            if (j < pattern.size() && std::string("diu").find(pattern[j]) != std::string::npos) {
                expression += "[0-9]+";
            } else {
                expression += ".+";
            }
            i = j;
        } else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            expression += '\\';
            expression += c;
        } else {
            expression += c;
        }
    }
    // The whole name has to match, not just a part of it.
    return std::regex_match(name, std::regex(expression));
}

std::vector<std::string> sourceFiles(const std::string& root, const std::vector<std::string>& folders) {
    static const std::set<std::string> kExtensions = {".cpp", ".cc", ".cxx", ".h", ".hpp", ".inl"};
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        const std::filesystem::path dir = std::filesystem::path(root) / folder;
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
            if (entry.is_regular_file() && kExtensions.count(entry.path().extension().string()))
                files.push_back(entry.path().string());
    }
    return files;
}

}  // namespace assets_test
