/*
 * Judges a typed product when its last digit arrives, and draws each question's factors from a
 * seeded generator.
 */
#include "desktop/GrownUpCheck.h"

namespace desktop {

GrownUpCheck::State GrownUpCheck::press(int digit) {
    if (state_ != State::Asking || digit < 0 || digit > 9) return state_;
    entered_.push_back(static_cast<char>('0' + digit));
    // For 7 x 8, pressing 5 only waits; 6 then makes "56" and passes.
    if (static_cast<int>(entered_.size()) == kAnswerDigits)
        state_ = std::stoi(entered_) == first_ * second_ ? State::Passed : State::Failed;
    return state_;
}

int GrownUpQuestions::factor() {
    // xorshift32: enough to vary the questions, and the same in every replay.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    constexpr std::uint32_t kChoices = GrownUpCheck::kHighestFactor - GrownUpCheck::kLowestFactor + 1;
    return GrownUpCheck::kLowestFactor + static_cast<int>(state_ % kChoices);
}

GrownUpCheck GrownUpQuestions::next() {
    // Drawn in its own statement: two calls in one argument list have no fixed order, so the
    // factors could swap between builds.
    const int first = factor();
    return GrownUpCheck(first, factor());
}

}  // namespace desktop
