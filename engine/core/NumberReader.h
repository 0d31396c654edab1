#pragma once
// Floating-point numbers read from text the way std::from_chars reads them: the same grammar
// (no leading whitespace or '+', "inf", "infinity", "nan", "nan(...)"), correctly rounded, a value
// out of the type's range reported instead of stored, and never the process's locale. The C++
// library of the Android NDK has no std::from_chars for float or double, so every file the game
// reads numbers from goes through this one reader, on every host.
#include <charconv>

namespace engine {

enum class NumberForm {
    General,  // decimal, with or without an exponent
    Hex,      // hex digits and a 'p' exponent, without "0x": what std::to_chars writes for hex
};

// Reads the longest number at the start of [first, last). As std::from_chars: `ptr` is past it;
// `ec` is invalid_argument when there is none (ptr == first), result_out_of_range when it is too
// large for the type or too small to be anything but zero; `value` changes only on success.
std::from_chars_result readNumber(const char* first, const char* last, double& value,
                                  NumberForm form = NumberForm::General);
std::from_chars_result readNumber(const char* first, const char* last, float& value,
                                  NumberForm form = NumberForm::General);

}  // namespace engine
