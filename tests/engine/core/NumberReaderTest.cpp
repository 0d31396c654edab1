// How numbers are read from the game's files: the shared reader's grammar, rounding and ranges,
// what a particle file and a store line accept, and all of it under a comma-decimal locale.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <zlib.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/NumberReader.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFormat.h"
#include "tests/engine/EngineFixture.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnset = 12345.0;  // what a failed read must leave in place

// Collects the texts of the error entries now in the sink, in the sink's order. The sink is
// shared, so a test that counts these lines has to clear it first.
std::vector<std::string> errorLines() {
    std::vector<std::string> lines;
    for (const auto& e : logsink::entries())
        if (e.priority == LogPriority::Error) lines.push_back(e.text);
    return lines;
}

// Same value, same sign of zero; any NaN matches a NaN.
bool sameNumber(double a, double b) {
    // NaN is unequal to everything, itself included, so it has to be settled before the comparison
    // below.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // The == alone would take 0 and -0 for the same number; the sign bit tells them apart.
    return a == b && std::signbit(a) == std::signbit(b);
}

// ---- the reader ---------------------------------------------------------------------------------

enum class Type { Double, Float };

// One text with what reading it must give. When there is no number, used is 0; when the number is
// out of range, used still covers all of it, as in "1e400" with 5. A float result is kept as a
// double, which holds any float exactly.
struct ReadCase {
    const char* label;
    std::string text;
    Type type;
    NumberForm form;
    std::size_t used;  // characters taken
    std::errc ec;
    double value;  // the float or double read (kUnset when the read fails)
};

// GoogleTest finds this overload by the argument's type and shows the text in its messages;
// without it a case would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Holds the end of the number as a count from the start, which can be compared with the table
// without the text's own pointers.
struct ReadResult {
    std::size_t used;
    std::errc ec;
    double value;
};

// Reads the text as the given type and form. The target starts as kUnset, so a read that fails yet
// writes something shows up as a changed value.
ReadResult readAs(Type type, NumberForm form, const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (type == Type::Double) {
        double v = kUnset;
        const auto r = readNumber(first, last, v, form);
        return {static_cast<std::size_t>(r.ptr - first), r.ec, v};
    }
    // 12345 fits a float exactly, so an untouched value still equals kUnset when it is widened
    // again.
    float v = static_cast<float>(kUnset);
    const auto r = readNumber(first, last, v, form);
    return {static_cast<std::size_t>(r.ptr - first), r.ec, v};
}

constexpr auto D = Type::Double;
constexpr auto F = Type::Float;
constexpr auto Dec = NumberForm::General;
constexpr auto Hex = NumberForm::Hex;
// The zero value of std::errc, which is what a successful read reports.
constexpr std::errc ok{};
constexpr auto bad = std::errc::invalid_argument;
constexpr auto range = std::errc::result_out_of_range;

// The cases are what std::from_chars of GCC's library reads, which the files were read with
// before; hex values are written as hex literals so that each is exact.
std::vector<ReadCase> readCases() {
    // Labels become test names, so each must be unique and made of letters, digits or underscores.
    // In hex the digits after the point are sixteenths: "1.5" is 1 + 5/16 = 1.3125. Ties go to the
    // even neighbour: 16777217 lies midway between the floats 16777216 and 16777218 and falls to
    // the first, while 16777219 rises to 16777220. "1.000001p0" sets the 24th bit after the point,
    // one past a float's 23, so it is a tie too and becomes 1.
    return {
        // Whole decimal numbers.
        {"Integer", "1", D, Dec, 1, ok, 1},
        {"Negative", "-1", D, Dec, 2, ok, -1},
        {"Fraction", "1.5", D, Dec, 3, ok, 1.5},
        {"NoIntegerPart", ".5", D, Dec, 2, ok, 0.5},
        {"NoFractionDigits", "5.", D, Dec, 2, ok, 5},
        {"NegativeNoIntegerPart", "-.5", D, Dec, 3, ok, -0.5},
        {"Exponent", "1e5", D, Dec, 3, ok, 1e5},
        {"CapitalExponent", "1E5", D, Dec, 3, ok, 1e5},
        {"SignedExponent", "1e-3", D, Dec, 4, ok, 0.001},
        {"ExponentAfterPoint", "1.e5", D, Dec, 4, ok, 1e5},
        {"LeadingZeros", "00012", D, Dec, 5, ok, 12},
        {"ExponentLeadingZeros", "1e0005", D, Dec, 6, ok, 1e5},
        {"NegativeZero", "-0", D, Dec, 2, ok, -0.0},
        {"ZeroWithHugeExponent", "0e99999999999999999999", D, Dec, 22, ok, 0},
        // Partial reads: the number stops where the grammar does.
        {"ExponentWithoutDigits", "1e", D, Dec, 1, ok, 1},
        {"ExponentSignOnly", "1e+", D, Dec, 1, ok, 1},
        {"TrailingSpace", "1 ", D, Dec, 1, ok, 1},
        {"HexPrefixIsAZero", "0x10", D, Dec, 1, ok, 0},
        {"NegativeHexPrefix", "-0x1", D, Dec, 2, ok, -0.0},
        {"SecondPoint", "1..2", D, Dec, 2, ok, 1},
        {"CommaIsNotAPoint", "1,5", D, Dec, 1, ok, 1},
        {"HexExponentInDecimal", "1p3", D, Dec, 1, ok, 1},
        {"InfinityCutShort", "infinit", D, Dec, 3, ok, kInf},
        {"InfinityWithTail", "-INFINITYx", D, Dec, 9, ok, -kInf},
        {"NanOpenParenthesis", "nan(", D, Dec, 3, ok, kNaN},
        {"NanBadPayload", "nan(a-b)", D, Dec, 3, ok, kNaN},
        // No number at the start.
        {"LeadingPlus", "+1", D, Dec, 0, bad, kUnset},
        {"LeadingSpace", " 1", D, Dec, 0, bad, kUnset},
        {"LeadingTab", "\t1", D, Dec, 0, bad, kUnset},
        {"Empty", "", D, Dec, 0, bad, kUnset},
        {"MinusOnly", "-", D, Dec, 0, bad, kUnset},
        {"PlusOnly", "+", D, Dec, 0, bad, kUnset},
        {"PointOnly", ".", D, Dec, 0, bad, kUnset},
        {"ExponentOnly", "e5", D, Dec, 0, bad, kUnset},
        {"PointThenExponent", ".e1", D, Dec, 0, bad, kUnset},
        {"TwoMinuses", "--1", D, Dec, 0, bad, kUnset},
        // Infinities and NaNs, in any case.
        {"Inf", "inf", D, Dec, 3, ok, kInf},
        {"InfCapitals", "INF", D, Dec, 3, ok, kInf},
        {"Infinity", "infinity", D, Dec, 8, ok, kInf},
        {"NegativeInf", "-inf", D, Dec, 4, ok, -kInf},
        {"Nan", "nan", D, Dec, 3, ok, kNaN},
        {"NanMixedCase", "NaN", D, Dec, 3, ok, kNaN},
        {"NanPayload", "nan(123)", D, Dec, 8, ok, kNaN},
        {"NanEmptyPayload", "nan()", D, Dec, 5, ok, kNaN},
        {"NanUnderscorePayload", "nan(a_b)", D, Dec, 8, ok, kNaN},
        // Out of range: too large, or too small to be anything but zero. Subnormals are fine.
        {"Overflow", "1e400", D, Dec, 5, range, kUnset},
        {"NegativeOverflow", "-1e400", D, Dec, 6, range, kUnset},
        {"Underflow", "1e-400", D, Dec, 6, range, kUnset},
        {"Subnormal", "4e-320", D, Dec, 6, ok, 0x1fa0p-1074},
        {"JustRoundsToZero", "2.4703282292062327e-324", D, Dec, 23, range, kUnset},
        {"JustRoundsToSmallest", "2.4703282292062328e-324", D, Dec, 23, ok, 0x0.0000000000001p-1022},
        {"Largest", "1.7976931348623158e308", D, Dec, 22, ok, DBL_MAX},
        {"JustRoundsToInfinity", "1.7976931348623159e308", D, Dec, 22, range, kUnset},
        {"FloatOverflow", "3.5e38", F, Dec, 6, range, kUnset},
        {"FloatSmallest", "1e-45", F, Dec, 5, ok, 0x1p-149},
        {"FloatUnderflow", "1e-46", F, Dec, 5, range, kUnset},
        {"FloatUnderflowOfDoubleSubnormal", "4e-320", F, Dec, 6, range, kUnset},
        // Correct rounding, where a short cut would be one unit off.
        {"Tenth", "0.1", D, Dec, 3, ok, 0x1.999999999999ap-4},
        {"LargestSubnormal", "2.2250738585072011e-308", D, Dec, 23, ok, 0x0.fffffffffffffp-1022},
        {"TieRoundsToEven", "9007199254740993", D, Dec, 16, ok, 0x1p53},
        {"JustAboveTheTie", "9007199254740993.0000000000000000001", D, Dec, 36, ok, 0x1.0000000000001p53},
        {"FloatTieRoundsToEven", "16777217", F, Dec, 8, ok, 16777216},
        {"FloatTieRoundsUpToEven", "16777219", F, Dec, 8, ok, 16777220},
        {"FloatExactTie", "1.000000059604644775390625", F, Dec, 26, ok, 1},
        // Read through a double first, this would land on the tie and round down.
        {"FloatJustAboveTheTie", "1.000000059604644775390625001", F, Dec, 29, ok, 0x1.000002p0},
        // Hex, as the store writes it: no "0x", 'p' exponent in decimal, exponent optional.
        {"HexInteger", "1", F, Hex, 1, ok, 1},
        {"HexNegative", "-1", F, Hex, 2, ok, -1},
        {"HexFraction", "1.5", F, Hex, 3, ok, 1.3125},
        {"HexExponent", "1.8p+0", F, Hex, 6, ok, 1.5},
        {"HexWithoutExponent", "1.8", F, Hex, 3, ok, 1.5},
        {"HexNegativeExponent", "-1p-1", F, Hex, 5, ok, -0.5},
        {"HexNoIntegerPart", ".8p1", F, Hex, 4, ok, 1},
        {"HexLetters", "ffp0", F, Hex, 4, ok, 255},
        {"HexCapitalExponent", "1P3", F, Hex, 3, ok, 8},
        {"HexEIsADigit", "1e5", F, Hex, 3, ok, 0x1e5},
        {"HexStartsWithADigitLetter", "e5", F, Hex, 2, ok, 0xe5},
        {"HexMinusAfterDigits", "1e-3", F, Hex, 2, ok, 0x1e},
        {"HexExponentWithoutDigits", "1p", F, Hex, 1, ok, 1},
        {"HexExponentSignOnly", "1p+", F, Hex, 1, ok, 1},
        {"HexPrefixInHexIsAZero", "0x1p0", F, Hex, 1, ok, 0},
        {"HexCapitalPrefixIsAZero", "0X1p3", F, Hex, 1, ok, 0},
        {"HexComma", "1,5p0", F, Hex, 1, ok, 1},
        {"HexLeadingPlus", "+1", F, Hex, 0, bad, kUnset},
        {"HexLeadingSpace", " 1", F, Hex, 0, bad, kUnset},
        {"HexPointThenExponent", ".p1", F, Hex, 0, bad, kUnset},
        {"HexExponentOnly", "p1", F, Hex, 0, bad, kUnset},
        {"HexInf", "inf", F, Hex, 3, ok, kInf},
        {"HexNegativeInf", "-inf", F, Hex, 4, ok, -kInf},
        {"HexInfinity", "infinity", F, Hex, 8, ok, kInf},
        {"HexNan", "nan", F, Hex, 3, ok, kNaN},
        {"HexNegativeNan", "-nan", F, Hex, 4, ok, kNaN},
        {"HexNanPayload", "nan(123)", F, Hex, 8, ok, kNaN},
        {"HexOverflow", "1p+128", F, Hex, 6, range, kUnset},
        {"HexRoundsToInfinity", "1.ffffffp127", F, Hex, 12, range, kUnset},
        {"HexLargest", "1.fffffep127", F, Hex, 12, ok, FLT_MAX},
        {"HexSmallest", "1p-149", F, Hex, 6, ok, 0x1p-149},
        {"HexTieToZero", "1p-150", F, Hex, 6, range, kUnset},
        {"HexAboveTheTieToZero", "1.8p-150", F, Hex, 8, ok, 0x1p-149},
        {"HexTieRoundsToEven", "1.000001p0", F, Hex, 10, ok, 1},
        {"HexJustAboveTheTie", "1.0000010000000000000001p0", F, Hex, 26, ok, 0x1.000002p0},
        {"HexTieRoundsUpToEven", "1.000003p0", F, Hex, 10, ok, 0x1.000004p0},
        {"HexDouble", "1.8p1", D, Hex, 5, ok, 3},
    };
}

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsAsFromCharsDoes) {
    const ReadCase& c = GetParam();
    const ReadResult r = readAs(c.type, c.form, c.text);
    EXPECT_EQ(r.used, c.used) << '"' << c.text << '"';
    // Compared as plain integers, which GoogleTest can print when they differ.
    EXPECT_EQ(static_cast<int>(r.ec), static_cast<int>(c.ec)) << '"' << c.text << '"';
    // sameNumber stands in for an equality check because the table holds NaNs and negative zeros.
    // The message repeats the value in hex form, where a difference in the last bit is visible.
    EXPECT_TRUE(sameNumber(r.value, c.value)) << '"' << c.text << "\" read as " << r.value << " (" << std::hexfloat
                                              << r.value << "), not " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadNumberTest, ::testing::ValuesIn(readCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// sameNumber lets any NaN match another, so the table cannot notice a lost sign; this test looks
// at the sign bit directly.
TEST(ReadNumber, NegativeNanKeepsItsSignInDecimal) {
    double v = 0;
    const std::string text = "-nan";
    readNumber(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::signbit(v));
}

TEST(ReadNumber, ReadsOnlyItsRangeNotUpToATerminator) {
    // The digits after `last` belong to something else.
    const std::string text = "12345";
    double d = 0;
    // Only "12" lies in the range, so the read must stop after two characters although more digits
    // follow in memory.
    const auto r = readNumber(text.data(), text.data() + 2, d);
    EXPECT_EQ(r.ptr, text.data() + 2);
    EXPECT_EQ(d, 12);
    float f = 0;
    readNumber(text.data(), text.data() + 3, f, NumberForm::Hex);
    // Three characters read as hex digits give 0x123, or 291, not 123.
    EXPECT_EQ(f, 0x123);
}

TEST(ReadNumber, LeavesErrnoAsItWas) {
    // Too large for a double. The C library's strtod would set errno to ERANGE here, so a reader
    // that relied on it would have to put errno back.
    const std::string text = "1e400";
    double v = 0;
    errno = 0;
    readNumber(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(errno, 0);
}

// Where the C++ library has std::from_chars for floating point, the reader must agree with it on
// every text: random ones over the grammar's characters, and printed values of random bits.
#if defined(__cpp_lib_to_chars)
template <class T>
void expectSameAsFromChars(const std::string& text, NumberForm form) {
    const std::chars_format format = form == NumberForm::Hex ? std::chars_format::hex : std::chars_format::general;
    // Both targets start from the same number. from_chars leaves its target alone on failure, so
    // the comparison of values below also checks that the reader does so.
    const T unset = static_cast<T>(kUnset);
    T ours = unset, theirs = unset;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto a = readNumber(first, last, ours, form);
    const auto b = std::from_chars(first, last, theirs, format);
    // The assertions are fatal, but they leave only this function. Callers that loop have to ask
    // HasFatalFailure themselves.
    ASSERT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
    ASSERT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec)) << '"' << text << '"';
    // GCC's library drops the sign of a hex "-nan"; any NaN is a NaN here.
    ASSERT_TRUE(std::isnan(ours) ? std::isnan(theirs) : std::bit_cast<std::uint64_t>(double(ours)) ==
                                                            std::bit_cast<std::uint64_t>(double(theirs)))
        << '"' << text << "\": " << std::hexfloat << ours << " against " << theirs;
}

// Any text may go in, since each form gives it its own meaning: "1e5" is 100000 in decimal and
// 0x1e5, or 485, in hex. Where a form finds no number, both readers must refuse alike.
void expectSameAsFromCharsEveryWay(const std::string& text) {
    expectSameAsFromChars<double>(text, NumberForm::General);
    expectSameAsFromChars<float>(text, NumberForm::General);
    expectSameAsFromChars<double>(text, NumberForm::Hex);
    expectSameAsFromChars<float>(text, NumberForm::Hex);
}

// The table test ties the reader to the expected results and this one ties the reader to
// from_chars on the same texts, so together they show that the table itself is right for this
// library.
TEST(ReadNumber, TheCasesAreWhatFromCharsReads) {
    for (const ReadCase& c : readCases()) {
        if (c.type == Type::Double) expectSameAsFromChars<double>(c.text, c.form);
        else expectSameAsFromChars<float>(c.text, c.form);
    }
}

TEST(ReadNumber, AgreesWithFromCharsOnRandomTexts) {
    // Repeated characters weigh the draw: digits, points and signs come often enough to form
    // numbers, and the letters can build exponents, hex digits, prefixes and pieces of "infinity"
    // and "nan".
    static const std::string kAlphabet = "0123456789000111.....eeEEpPxX++--- infatyINFn()_abcf,";
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    // Stops at the first disagreement instead of reporting it again for thousands of further
    // texts.
    for (int i = 0; i < 40000 && !HasFatalFailure(); ++i) {
        std::string text;
        // Lengths run from 0 to 13, so the empty text is drawn as well.
        const int length = static_cast<int>(random() % 14);
        for (int k = 0; k < length; ++k) text += kAlphabet[random() % kAlphabet.size()];
        expectSameAsFromCharsEveryWay(text);
    }
}

TEST(ReadNumber, AgreesWithFromCharsOnPrintedValues) {
    std::mt19937_64 random(7);
    // Room for the longest print: "%.60e" needs a sign, a digit, the point, 60 digits and an
    // exponent such as "e-308", 68 characters and the terminator.
    char text[128];
    for (int i = 0; i < 20000 && !HasFatalFailure(); ++i) {
        // Random bits rather than random numbers spread the values over all exponents and also
        // bring up subnormals, infinities and NaNs.
        const double d = std::bit_cast<double>(random());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Too few digits, just enough, and many more: the last ones are where rounding is decided.
        for (const char* format : {"%.8g", "%.9g", "%.16g", "%.17g", "%.40g", "%.60e"}) {
            std::snprintf(text, sizeof text, format, d);
            expectSameAsFromCharsEveryWay(text);
            // Widening the float is exact, so the printed digits belong to the float's own value.
            std::snprintf(text, sizeof text, format, static_cast<double>(f));
            expectSameAsFromCharsEveryWay(text);
        }
        // "%a" prints a hex float with a "0x" prefix, which the reader's hex form does not take.
        std::snprintf(text, sizeof text, "%a", static_cast<double>(f));
        const std::string hex = text;
        const std::size_t x = hex.find_first_of("xX");
        // Cuts out the "0" and the "x" but keeps a sign in front: in "-0x1.8p+1" the x is at 2, so
        // "-" and "1.8p+1" are joined. Infinities and NaNs print without an x and are passed over
        // here.
        if (x != std::string::npos) expectSameAsFromCharsEveryWay(hex.substr(0, x - 1) + hex.substr(x + 1));
        // Halfway between two neighbouring floats, written out exactly.
        if (std::isfinite(f) && std::isfinite(std::nextafter(f, 1e30f))) {
            // Worked out in double, where the sum of two finite floats cannot overflow and the
            // midpoint needs just one bit more than a float has. Between 1 and the next float, 1 +
            // 2^-23, it is 1 + 2^-24.
            const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
            std::snprintf(text, sizeof text, "%.60e", mid);
            // Only the decimal read as a float is of interest, since the value is a tie for that
            // type alone.
            expectSameAsFromChars<float>(text, NumberForm::General);
        }
    }
}
#else
// Keeps a test of this name in the list, so that a run without the comparison reports it as
// skipped.
TEST(ReadNumber, AgreesWithFromCharsOnRandomTexts) {
    GTEST_SKIP() << "this C++ library has no std::from_chars for floating point to compare with";
}
#endif

// ---- what the files accept --------------------------------------------------------------------

struct FileNumberCase {
    // Used as the test's name, so it must be unique within its table and hold only letters, digits
    // or underscores.
    const char* label;
    std::string text;
    // Decides which of the next two fields counts; the other one is a mere filler.
    bool accepted;
    double value;         // when accepted
    const char* problem;  // when not: part of the error line
};

void PrintTo(const FileNumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Wraps key and value lines in the smallest document that the tests need, so that a case can vary
// a single number.
std::string plist(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + dictBody +
           "</dict>\n</plist>\n";
}

class ParticleNumberTest : public ::testing::TestWithParam<FileNumberCase> {
protected:
    // Each case counts error lines, so those left by earlier tests have to go first.
    void SetUp() override { logsink::clear(); }
};

// A particle value is trimmed of spaces, tabs and line ends, may start with one '+', and must be a
// finite decimal number as a whole.
TEST_P(ParticleNumberTest, SpeedReadsAsBefore) {
    const FileNumberCase& c = GetParam();
    const ParticleConfig config =
        parseParticleConfig(plist("<key>speed</key><real>" + c.text + "</real>\n"), "numbers.plist");
    EXPECT_EQ(config.valid, c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
        // The expected value is narrowed to float the same way as the field, so 0.1 is compared as
        // the float nearest to the double 0.1.
        EXPECT_TRUE(sameNumber(config.speed, static_cast<float>(c.value))) << '"' << c.text << "\" read as "
                                                                           << config.speed;
        EXPECT_TRUE(errorLines().empty());
    } else {
        // Fatal, because the next line reads the first entry and there must be one. It also holds
        // the parser to one line for one bad number.
        ASSERT_EQ(errorLines().size(), 1u);
        EXPECT_THAT(errorLines()[0], HasSubstr(c.problem));
    }
}

// The reader stops where its grammar ends, and anything left over makes the value bad: "0x10" is
// read as 0 with "x10" to spare. One '+' is dropped before reading, so "+-1" is -1 but "++1"
// fails. The number goes through a double first: 4e-320 still fits there and then narrows to 0,
// and 1e300 fits too but not in a float, hence its different message.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParticleNumberTest,
    ::testing::ValuesIn(std::vector<FileNumberCase>{
        {"Plain", "12.5", true, 12.5, ""},
        {"LeadingPlus", "+45.5", true, 45.5, ""},
        {"SpacesAround", " 12 ", true, 12, ""},
        {"LineEndsAndTabs", "\n\t-3.25\r\n", true, -3.25, ""},
        {"PlusThenMinus", "+-1", true, -1, ""},
        {"Exponent", "1E+2", true, 100, ""},
        {"NoIntegerPart", ".5", true, 0.5, ""},
        {"NoFractionDigits", "5.", true, 5, ""},
        {"NegativeZero", "-0", true, -0.0, ""},
        {"TenthRoundedOnceToDoubleThenToFloat", "0.1", true, static_cast<double>(static_cast<float>(0.1)), ""},
        {"DoubleSubnormalIsZero", "4e-320", true, 0, ""},
        {"TwoPluses", "++1", false, 0, "'speed' has a bad number"},
        {"SpaceAfterPlus", "+ 1", false, 0, "'speed' has a bad number"},
        {"SpaceAfterMinus", "- 1", false, 0, "'speed' has a bad number"},
        {"Hex", "0x10", false, 0, "'speed' has a bad number"},
        {"Comma", "1,5", false, 0, "'speed' has a bad number"},
        {"TwoPoints", "1.5.2", false, 0, "'speed' has a bad number"},
        {"ExponentWithoutDigits", "1e", false, 0, "'speed' has a bad number"},
        {"Infinity", "-infinity", false, 0, "'speed' has a bad number"},
        {"Inf", "inf", false, 0, "'speed' has a bad number"},
        {"Nan", "nan", false, 0, "'speed' has a bad number"},
        {"BeyondDouble", "1e400", false, 0, "'speed' has a bad number"},
        {"BelowDouble", "1e-400", false, 0, "'speed' has a bad number"},
        {"BeyondFloat", "1e300", false, 0, "'speed' is out of range"},
    }),
    [](const auto& info) { return std::string(info.param.label); });

// A store file of one float entry written as `text`, with a correct end line.
std::string storeWithFloat(const std::string& text) {
    const std::string body = "tidynest-store 1\nf k " + text + "\n";
    char end[64];
    // The end line carries the number of entries and a CRC-32 of everything before it as eight hex
    // digits. It is computed from the body at hand, so a refusal must come from the number and not
    // from a damaged file.
    std::snprintf(end, sizeof end, "end 1 %08x\n",
                  static_cast<unsigned>(::crc32(0L, reinterpret_cast<const Bytef*>(body.data()),
                                                static_cast<uInt>(body.size()))));
    return body + end;
}

class StoreNumberTest : public ::testing::TestWithParam<FileNumberCase> {};

// A store float is a whole hex float as std::to_chars writes it: no "0x", no '+', no spaces.
TEST_P(StoreNumberTest, FloatLineReadsAsBefore) {
    const FileNumberCase& c = GetParam();
    StoreEntries entries;
    std::string reason;
    const bool read = decodeStore(storeWithFloat(c.text), entries, reason);
    EXPECT_EQ(read, c.accepted) << '"' << c.text << "\": " << reason;
    // A wrong verdict is already reported above; the value is looked at only when the store was
    // read as expected, and the reason only when it should have been refused.
    if (read && c.accepted) {
        ASSERT_EQ(entries.count("k"), 1u);
        // std::get also checks the type, as it throws when the entry holds something other than a
        // float.
        EXPECT_TRUE(sameNumber(std::get<float>(entries.at("k")), c.value)) << '"' << c.text << '"';
    } else if (!c.accepted) {
        EXPECT_EQ(reason, c.problem);
    }
}

// "1.8p-1" is 1.5 times a half, or 0.75. The store takes infinities and NaNs, which a particle
// file refuses. Its range is that of float: "1p-149" is the smallest value above zero, while
// "1p-150" lies midway between that and zero, rounds to zero and is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoreNumberTest,
    ::testing::ValuesIn(std::vector<FileNumberCase>{
        {"ThreeQuarters", "1.8p-1", true, 0.75, ""},
        {"Negative", "-1p+0", true, -1, ""},
        {"WithoutExponent", "1.8", true, 1.5, ""},
        {"Subnormal", "1p-149", true, 0x1p-149, ""},
        {"Largest", "1.fffffep+127", true, FLT_MAX, ""},
        {"Inf", "inf", true, kInf, ""},
        {"NegativeInf", "-inf", true, -kInf, ""},
        {"Nan", "nan", true, kNaN, ""},
        {"NegativeNan", "-nan", true, kNaN, ""},
        {"NegativeZero", "-0p+0", true, -0.0, ""},
        {"Prefix", "0x1p0", false, 0, "bad entry on line 2"},
        {"LeadingPlus", "+1p0", false, 0, "bad entry on line 2"},
        {"LeadingSpace", " 1p0", false, 0, "bad entry on line 2"},
        {"TrailingSpace", "1p0 ", false, 0, "bad entry on line 2"},
        {"Comma", "1,8p-1", false, 0, "bad entry on line 2"},
        {"ExponentWithoutDigits", "1p", false, 0, "bad entry on line 2"},
        {"Empty", "", false, 0, "bad entry on line 2"},
        {"BeyondFloat", "1p+128", false, 0, "bad entry on line 2"},
        {"BelowFloat", "1p-150", false, 0, "bad entry on line 2"},
    }),
    [](const auto& info) { return std::string(info.param.label); });

// ---- under a comma-decimal locale ---------------------------------------------------------------

// The whole process in another locale for one scope, as a host could leave it; back afterwards.
class ProcessLocale {
public:
    // A null name only asks for the current locale. The answer is copied into a string before the
    // switch, as the next setlocale call may overwrite the text it points to.
    explicit ProcessLocale(const char* name) : saved_(::setlocale(LC_ALL, nullptr)) {
        // An unknown locale gives null and leaves the process as it was, so callers must ask
        // switched() before they rely on the change.
        switched_ = ::setlocale(LC_ALL, name) != nullptr;
    }
    // Puts back what was in force at construction, so objects that overlap must end in reverse
    // order, as nested scopes do.
    ~ProcessLocale() { ::setlocale(LC_ALL, saved_.c_str()); }
    // A copy would restore the locale a second time, at a moment of its own.
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    bool switched() const { return switched_; }

private:
    std::string saved_;
    bool switched_ = false;
};

constexpr const char* kCommaLocale = "de_DE.UTF-8";

class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        logsink::clear();
        // The switch happened when the fixture was built; a constructor cannot stop the test, so
        // its outcome is checked here.
        ASSERT_TRUE(locale_.switched()) << "the " << kCommaLocale
                                        << " locale is not installed here (scripts/install-deps generates it)";
        // The locale must really write and read a comma, or these tests would prove nothing.
        ASSERT_STREQ(::localeconv()->decimal_point, ",");
        // With a comma expected, strtod stops at the point and returns just the 0 in front of it.
        ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);
    }
    // As a member it covers SetUp and the whole test body, and the old locale returns when the
    // fixture is destroyed, even after a failed assertion.
    ProcessLocale locale_{kCommaLocale};
};

// Runs the whole table again inside one test. The expected results are the same, "1,5" included,
// which must still stop after the 1.
TEST_F(CommaLocaleTest, TheReaderStillWantsAPoint) {
    for (const ReadCase& c : readCases()) {
        const ReadResult r = readAs(c.type, c.form, c.text);
        EXPECT_EQ(r.used, c.used) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<int>(r.ec), static_cast<int>(c.ec)) << '"' << c.text << '"';
        EXPECT_TRUE(sameNumber(r.value, c.value)) << '"' << c.text << "\" read as " << r.value;
    }
}

TEST_F(CommaLocaleTest, AParticleFileReadsItsFractions) {
    test::TempFolder folder;
    const std::string path = (folder.path() / "fractions.plist").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(path, std::ios::binary)
        << plist("<key>duration</key><real>0.35</real>\n<key>speed</key><real>+112.75</real>\n"
                 "<key>angle</key><real>-0.5</real>\n<key>gravityy</key><real>1.25e2</real>\n"
                 "<key>startColorRed</key><real>0.8582663536</real>\n");

    const ParticleConfig c = loadParticleConfig(path);

    ASSERT_TRUE(c.valid);
    EXPECT_TRUE(errorLines().empty());
    // Fractions without an exact binary form are compared with the double narrowed to float, the
    // path on which the parser gets them; 112.75 and -0.5 are exact and need no cast.
    EXPECT_EQ(c.duration, static_cast<float>(0.35));
    EXPECT_EQ(c.speed, 112.75f);
    EXPECT_EQ(c.angle, -0.5f);
    EXPECT_EQ(c.gravityy, 125.0f);
    EXPECT_EQ(c.startColor.r, static_cast<float>(0.8582663536));
}

// Takes one store through three stages: written under "C", read and changed under the comma
// locale, then read again under "C". A locale that leaked into reading or writing would break at
// least one of the steps.
TEST_F(CommaLocaleTest, TheStoreReadsAndWritesItsFractions) {
    test::TempFolder folder;
    const std::string data = (folder.path() / "data").string();
    {
        // Lies over the fixture's comma locale for this block only; the store is declared after it
        // and is therefore destroyed while "C" still holds.
        ProcessLocale plain("C");
        ASSERT_TRUE(plain.switched());
        KeyValueStore store(data);
        store.setFloat("musicVolume", 0.75f);
        store.setFloat("tenth", 0.1f);
        ASSERT_TRUE(store.flush());
    }

    // Opens the file written under "C" while the comma locale is back in force.
    KeyValueStore store(data);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(store.getFloat("musicVolume"), 0.75f);
    EXPECT_EQ(store.getFloat("tenth"), 0.1f);
    store.setFloat("half", 0.5f);
    // Replaces a value from the first stage, so the last stage can tell a new file from the old
    // one.
    store.setFloat("tenth", 0.3f);
    ASSERT_TRUE(store.flush());

    std::ifstream in(data + "/store.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 0.5 is written as 1p-1 and 0.75 as 1.8p-1. The line breaks on both sides pin the whole line,
    // so extra digits would be noticed too.
    EXPECT_THAT(text, HasSubstr("\nf half 1p-1\n"));
    EXPECT_THAT(text, HasSubstr("\nf musicVolume 1.8p-1\n"));
    // No comma may appear anywhere in the file, whichever entry it came from.
    EXPECT_EQ(text.find(','), std::string::npos) << text;

    // Ends before the fixture's own locale object does, so the two restore in the right order.
    ProcessLocale plain("C");
    KeyValueStore reloaded(data);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(reloaded.getFloat("half"), 0.5f);
    // Exact equality is fair although 0.3 has no finite binary form: the hex text carries each bit
    // of the float.
    EXPECT_EQ(reloaded.getFloat("tenth"), 0.3f);
    EXPECT_EQ(reloaded.getFloat("musicVolume"), 0.75f);
}

}  // namespace
}  // namespace engine
