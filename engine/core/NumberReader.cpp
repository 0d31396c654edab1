#include "engine/core/NumberReader.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace engine {
namespace {

// Made once and never freed: the conversions below may run on any thread at any time.
locale_t cLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

double convert(const char* text, char** end, double) { return ::strtod_l(text, end, cLocale()); }
float convert(const char* text, char** end, float) { return ::strtof_l(text, end, cLocale()); }

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isDigit(char c, bool hex) {
    return isDecimalDigit(c) || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWith(const char* p, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - p) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(p[i]) != word[i]) return false;
    return true;
}

template <class T>
std::from_chars_result read(const char* first, const char* last, T& value, NumberForm form) {
    const bool hex = form == NumberForm::Hex;
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (startsWith(p, last, "inf")) {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p + (startsWith(p, last, "infinity") ? 8 : 3), std::errc()};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        // "nan(chars)": letters, digits and '_' up to a closing parenthesis, or only "nan".
        const char* q = p;
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (isDigit(*q, false) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
        return {p, std::errc()};
    }

    // The extent of the number: digits with at most one point, then an exponent if it is whole.
    const char* digits = p;
    bool anyDigit = false, nonZero = false;
    const auto scanDigits = [&] {
        for (; p != last && isDigit(*p, hex); ++p) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
        }
    };
    scanDigits();
    if (p != last && *p == '.') {
        ++p;
        scanDigits();
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && lower(*p) == (hex ? 'p' : 'e')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDecimalDigit(*q)) {
            while (q != last && isDecimalDigit(*q)) ++q;
            p = q;
        }
    }

    // strtod wants a terminated string, and "0x" before hex digits. Its "C" locale reads exactly
    // the grammar scanned above, and rounds correctly.
    std::string text;
    text.reserve(static_cast<std::size_t>(p - digits) + 3);
    if (negative) text += '-';
    if (hex) text += "0x";
    text.append(digits, p);
    const int savedErrno = errno;
    char* end = nullptr;
    const T result = convert(text.c_str(), &end, T());
    errno = savedErrno;
    if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    if (std::isinf(result) || (result == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc()};
}

}  // namespace

std::from_chars_result readNumber(const char* first, const char* last, double& value, NumberForm form) {
    return read(first, last, value, form);
}

std::from_chars_result readNumber(const char* first, const char* last, float& value, NumberForm form) {
    return read(first, last, value, form);
}

}  // namespace engine
