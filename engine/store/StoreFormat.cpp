/*
 * Turns a map of bools and floats into checksummed text and back, working only on its arguments.
 * Writing builds the header and the escaped entries first, then seals them with an end line
 * computed over those bytes. Reading goes the other way round: header, end line and checksum must
 * hold before the first entry is parsed, and each failure leaves the map empty.
 */
#include "engine/store/StoreFormat.h"

#include <zlib.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "engine/core/NumberReader.h"

namespace engine {
namespace {
// The newline is part of the match, so "tidynest-store 12" is not taken for version 1.
constexpr std::string_view kHeader = "tidynest-store 1\n";
constexpr std::string_view kHeaderName = "tidynest-store ";
constexpr std::string_view kEndTag = "end ";

std::uint32_t checksum(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Writer and reader share this test, so a raw byte the writer would have escaped is refused on
// reading. '%' is included because a key "%41" would otherwise read back as "A".
bool needsEscape(unsigned char c) { return c <= ' ' || c >= 0x7f || c == '%'; }

std::string escapeKey(const std::string& key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : key) {
        // Without the unsigned cast, a byte such as 0xC3 could be negative and index outside kHex;
        // as it is, it becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// On false, `key` may hold the part decoded so far. Escapes that were not needed are accepted, so
// "%41" and "A" name the same key; decodeStore refuses such a pair as a duplicate.
bool unescapeKey(std::string_view text, std::string& key) {
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            if (needsEscape(c)) return false;
            key += text[i];
            continue;
        }
        // Both digits must be there: "%4" has size 2 and fails at i = 0, while "%41" has size 3
        // and passes.
        if (i + 2 >= text.size()) return false;
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        key += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// The shortest exact hex form, without "0x": 0.5 becomes "1p-1".
std::string formatFloat(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
    return std::string(buffer, result.ptr);
}

bool parseFloat(std::string_view text, float& value) {
    const auto result = readNumber(text.data(), text.data() + text.size(), value, NumberForm::Hex);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The number must fill the whole text; from_chars itself refuses leading spaces, '+' and overflow.
template <typename T>
bool parseWhole(std::string_view text, T& value, int base) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// "<kind> <key> <value>"
bool parseEntry(std::string_view line, std::string& key, StoreValue& value) {
    // The kind is exactly one character. In "b sound 1" the search from index 2 finds the space at
    // 7, leaving "sound" and "1". An empty key is valid and gives two spaces in a row.
    if (line.size() < 2 || line[1] != ' ') return false;
    const std::size_t keyEnd = line.find(' ', 2);
    if (keyEnd == std::string_view::npos) return false;
    if (!unescapeKey(line.substr(2, keyEnd - 2), key)) return false;
    const std::string_view text = line.substr(keyEnd + 1);
    if (line[0] == 'b') {
        if (text != "0" && text != "1") return false;
        value = text == "1";
        return true;
    }
    float number = 0.0f;
    if (line[0] != 'f' || !parseFloat(text, number)) return false;
    value = number;
    return true;
}

bool parseEndLine(std::string_view line, std::size_t& count, std::uint32_t& sum) {
    if (line.substr(0, kEndTag.size()) != kEndTag) return false;
    line.remove_prefix(kEndTag.size());
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view sumText = line.substr(space + 1);
    // Exactly eight digits, as "%08x" writes them, so a shortened sum is refused even if its value
    // would match.
    return parseWhole(line.substr(0, space), count, 10) && sumText.size() == 8 &&
           parseWhole(sumText, sum, 16);
}

bool fail(StoreEntries& entries, std::string& reason, std::string why) {
    // Drops entries already parsed too, so a bad tenth line does not leave the first nine behind.
    entries.clear();
    reason = std::move(why);
    return false;
}
}  // namespace

// The map iterates in key order, so equal entries give identical text.
std::string encodeStore(const StoreEntries& entries) {
    std::string text(kHeader);
    for (const auto& [key, value] : entries) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            text += "b " + escapeKey(key) + (*flag ? " 1\n" : " 0\n");
        } else {
            text += "f " + escapeKey(key) + ' ' + formatFloat(std::get<float>(value)) + '\n';
        }
    }
    char end[64];
    // The sum covers the header and all entries but not this line, which cannot include its own
    // checksum.
    std::snprintf(end, sizeof end, "end %zu %08x\n", entries.size(), static_cast<unsigned>(checksum(text)));
    return text + end;
}

bool decodeStore(const std::string& text, StoreEntries& entries, std::string& reason) {
    entries.clear();
    const std::string_view all(text);
    if (all.empty()) return fail(entries, reason, "empty file");
    if (all.substr(0, kHeader.size()) != kHeader) {
        if (all.substr(0, kHeaderName.size()) == kHeaderName)
            return fail(entries, reason, "unsupported version");
        return fail(entries, reason, "not a store file");
    }
    // The end line is the last one, and it must be complete.
    if (all.back() != '\n') return fail(entries, reason, "truncated");
    // Starts before the final newline to find the one ahead of the last line. A store without
    // entries has it at index 16, so endStart is 17, just the header's length; a lone header finds
    // none, gets 0 and is reported as truncated.
    const std::size_t previousNewline = all.rfind('\n', all.size() - 2);
    const std::size_t endStart = previousNewline == std::string_view::npos ? 0 : previousNewline + 1;
    std::size_t count = 0;
    std::uint32_t sum = 0;
    if (endStart < kHeader.size() ||
        !parseEndLine(all.substr(endStart, all.size() - 1 - endStart), count, sum))
        return fail(entries, reason, "truncated");
    const std::string_view body = all.substr(0, endStart);
    if (checksum(body) != sum) return fail(entries, reason, "checksum mismatch");

    std::size_t lineNumber = 1;
    for (std::size_t start = kHeader.size(); start < body.size();) {
        // Always finds a newline, because body ends just after one.
        const std::size_t stop = body.find('\n', start);
        ++lineNumber;
        std::string key;
        StoreValue value;
        if (!parseEntry(body.substr(start, stop - start), key, value) || !entries.emplace(key, value).second)
            return fail(entries, reason, "bad entry on line " + std::to_string(lineNumber));
        start = stop + 1;
    }
    // The checksum does not cover the count, so a wrong count shows up only here.
    if (entries.size() != count) return fail(entries, reason, "entry count mismatch");
    return true;
}

}  // namespace engine
