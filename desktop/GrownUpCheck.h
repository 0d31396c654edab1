#pragma once
// The rule of the grown-ups' check the stand-in host puts before a link, the same as the
// Android activity's (android/.../GrownUpCheck.java): the product of two numbers from 4 to 9
// (16 to 81, always two digits), answered digit by digit on a keypad, one try. Digits and the
// times sign need no reading in any language; a parent answers in a few seconds, children of 3
// to 6 cannot multiply yet, and keys tapped at random pass once in a hundred tries. Each check
// asks a new question.
#include <cstdint>
#include <string>

namespace desktop {

class GrownUpCheck {
public:
    static constexpr int kLowestFactor = 4;
    static constexpr int kHighestFactor = 9;
    static constexpr int kAnswerDigits = 2;

    enum class State { Asking, Passed, Failed };

    GrownUpCheck(int first, int second) : first_(first), second_(second) {}

    int first() const { return first_; }
    int second() const { return second_; }
    State state() const { return state_; }
    const std::string& entered() const { return entered_; }  // the digits pressed so far

    // A key of the keypad (0 to 9); once the check has ended, or for anything else, nothing changes.
    State press(int digit);

private:
    int first_;
    int second_;
    std::string entered_;
    State state_ = State::Asking;
};

// The questions one host asks, one after another: from a fixed seed, so a replayed session asks
// the same ones (nothing else of the host is random).
class GrownUpQuestions {
public:
    GrownUpCheck next();

private:
    int factor();
    std::uint32_t state_ = 0x9e3779b9u;
};

}  // namespace desktop
