#pragma once
// Reading the picture manifest: one "name|width|height|kind|colour|shape" line per picture. The
// generator draws from it and the tests hold the game to it, through this one reader.
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

struct Picture {
    std::string line;  // the manifest line as written: a changed line means a redraw
    std::string name;
    int width = 0;
    int height = 0;
    std::string kind;
    Rgb colour;
    std::string shape;
    // Counted from 1, blank and comment lines included. parsePictureLine leaves it 0 and
    // readManifest fills it in.
    int lineNumber = 0;
};

struct ManifestError {
    // Stays 0 when the failure belongs to no line, as when the manifest cannot be opened.
    int lineNumber = 0;
    std::string message;
};

inline constexpr int kMaxPictureSide = 4096;

inline std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        // Empty fields are kept, so there is one field more than there are bars: a||b gives three.
        fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

inline std::optional<int> parseSide(const std::string& text) {
    // Five digits at most keep the sum far from overflowing an int. Leading zeros pass, so 0064 is
    // 64.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxPictureSide) return std::nullopt;
    return value;
}

inline std::optional<Rgb> parseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    double channel[3];
    for (int i = 0; i < 3; ++i) {
        // In #3498db the second channel reads positions 3 and 4: 9 and 8 make 152, about 0.596.
        const int hi = hex(text[1 + 2 * i]), lo = hex(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channel[i] = (hi * 16 + lo) / 255.0;
    }
    return Rgb{channel[0], channel[1], channel[2]};
}

// Why `line` is not a picture line, or "" when it is; fills `out` on success.
inline std::string parsePictureLine(const std::string& line, Picture& out) {
    const std::vector<std::string> f = splitFields(line);
    if (f.size() != 6)
        return "expected 6 fields name|width|height|kind|colour|shape, found " + std::to_string(f.size());
    const std::string& name = f[0];
    if (name.empty()) return "empty picture name";
    if (name.front() == ' ' || name.back() == ' ') return "picture name starts or ends with a space";
    // At least 5 characters means something stands before the ending, and testing the size first
    // keeps the start position from wrapping below zero.
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0)
        return "picture name must end in .png";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return "picture name must not hold a folder";
    const auto width = parseSide(f[1]);
    const auto height = parseSide(f[2]);
    if (!width || !height)
        return "width and height must be whole numbers from 1 to " + std::to_string(kMaxPictureSide);
    if (f[3].empty()) return "empty kind";
    const auto colour = parseColour(f[4]);
    if (!colour) return "colour must be #rrggbb, got \"" + f[4] + "\"";
    if (f[5].empty()) return "empty shape";
    // The only write to out, so a refused line leaves it as it was.
    out = Picture{line, name, *width, *height, f[3], *colour, f[5], 0};
    return "";
}

// A manifest as read: its pictures in order, and each line that is not one, with its number and
// why (the file that cannot be opened is a problem of line 0).
struct Manifest {
    std::vector<Picture> entries;
    std::vector<ManifestError> problems;

    const Picture* find(const std::string& name) const {
        for (const Picture& p : entries)
            if (p.name == name) return &p;
        return nullptr;
    }
};

// Every line of a manifest's text: blank lines and '#' comments are skipped, a malformed line or a
// name listed again is a problem and no picture.
inline Manifest parseManifest(const std::string& text) {
    Manifest manifest;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Picture picture;
        if (std::string why = parsePictureLine(line, picture); !why.empty()) {
            manifest.problems.push_back({number, why + ": \"" + line + "\""});
            continue;
        }
        picture.lineNumber = number;
        if (!seen.insert(picture.name).second) {
            manifest.problems.push_back({number, "picture \"" + picture.name + "\" is listed twice"});
            continue;
        }
        manifest.entries.push_back(std::move(picture));
    }
    return manifest;
}

inline Manifest readManifest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, {{0, "cannot open the manifest"}}};
    std::ostringstream text;
    text << in.rdbuf();
    return parseManifest(text.str());
}

// The whole manifest, or false with its first malformed line's number and reason.
inline bool readManifest(const std::string& path, std::vector<Picture>& pictures, ManifestError& error) {
    Manifest manifest = readManifest(path);
    if (!manifest.problems.empty()) {
        error = manifest.problems.front();
        return false;
    }
    pictures = std::move(manifest.entries);
    return true;
}

}  // namespace art
