// The rule of the stand-in host's grown-ups' check, as the Android activity's: a two-digit
// product of four to nine, one try, and a new question each time.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "desktop/GrownUpCheck.h"

namespace {

using desktop::GrownUpCheck;
using State = GrownUpCheck::State;

// Keys are pressed in order on one check, and expected is its state after the last of them.
struct AnswerCase {
    const char* name;
    std::vector<int> keys;
    State expected;
};

class GrownUpCheckAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(GrownUpCheckAnswers, EndAsTheRuleSays) {
    // The question is fixed at 7 x 8 = 56, so every key list in the table below is written against
    // that product.
    GrownUpCheck check(7, 8);
    for (int key : GetParam().keys) check.press(key);
    EXPECT_EQ(check.state(), GetParam().expected);
    // Holds for the lists longer than the answer too: keys that come after the second digit must
    // not be stored.
    EXPECT_LE(check.entered().size(), static_cast<std::size_t>(GrownUpCheck::kAnswerDigits));
}

// The answer is judged at its second digit: in 5, 5, 5, 6 the entry 55 has already failed, so the
// 5, 6 after it cannot pass. In 5, 10, -1, 6 the two middle keys take up no place, which leaves
// 56.
INSTANTIATE_TEST_SUITE_P(
    GrownUpCheck, GrownUpCheckAnswers,
    ::testing::Values(AnswerCase{"TheProductPasses", {5, 6}, State::Passed},
                      AnswerCase{"ItsDigitsSwappedFail", {6, 5}, State::Failed},
                      AnswerCase{"TheSumFails", {1, 5}, State::Failed},
                      AnswerCase{"OneDigitWaits", {5}, State::Asking},
                      AnswerCase{"KeysAfterAWrongAnswerChangeNothing", {5, 5, 5, 6}, State::Failed},
                      AnswerCase{"KeysAfterTheRightAnswerChangeNothing", {5, 6, 1}, State::Passed},
                      AnswerCase{"AKeyOutsideZeroToNineIsNotADigit", {5, 10, -1, 6}, State::Passed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GrownUpQuestions, AreTwoDigitProductsOfFourToNineAndVary) {
    desktop::GrownUpQuestions questions;
    std::set<std::pair<int, int>> asked;
    for (int i = 0; i < 2000; ++i) {
        const GrownUpCheck check = questions.next();
        // These bounds keep the product between 4 x 4 = 16 and 9 x 9 = 81, so it always has two
        // digits.
        ASSERT_GE(check.first(), 4);
        ASSERT_LE(check.first(), 9);
        ASSERT_GE(check.second(), 4);
        ASSERT_LE(check.second(), 9);
        asked.insert({check.first(), check.second()});
    }
    // Pairs are ordered, so 4 x 9 and 9 x 4 count separately: 6 x 6 = 36.
    EXPECT_EQ(asked.size(), 36u) << "every pair of four to nine comes up";
}

// Keys tapped at random: of the hundred two-digit entries, exactly one opens the link.
TEST(GrownUpQuestions, RandomKeysPassOnceInAHundredTries) {
    int passed = 0;
    for (int entry = 0; entry < 100; ++entry) {
        // Each entry needs a new check, because a finished one ignores further keys.
        GrownUpCheck check(7, 8);
        // Entries below ten get a leading zero: 5 is pressed as 0, then 5.
        check.press(entry / 10);
        if (check.press(entry % 10) == State::Passed) ++passed;
    }
    EXPECT_EQ(passed, 1);
}

TEST(GrownUpQuestions, AreTheSameInEveryReplay) {
    // Two sources built separately must agree question by question, so the sequence cannot depend
    // on a clock or on state they share.
    desktop::GrownUpQuestions a, b;
    for (int i = 0; i < 10; ++i) {
        const GrownUpCheck x = a.next(), y = b.next();
        EXPECT_EQ(std::pair(x.first(), x.second()), std::pair(y.first(), y.second()));
    }
}

}  // namespace
