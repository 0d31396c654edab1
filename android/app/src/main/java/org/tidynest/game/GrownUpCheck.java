package org.tidynest.game;

import java.util.Random;

/**
 * The rule of the grown-ups' check before a link leaves the game, apart from how it is shown:
 * the product of two numbers from 4 to 9 (16 to 81, always two digits), answered digit by digit
 * on a keypad. Digits and the times sign need no reading in any language; a parent answers in a
 * few seconds, while children of 3 to 6 cannot multiply yet, and keys tapped at random pass once
 * in a hundred tries. One try: a wrong answer ends the check. Each check asks a new question, so
 * an answer seen once does not open the next. The desktop stand-in host asks the same
 * (desktop/GrownUpCheck).
 */
final class GrownUpCheck {
    static final int LOWEST_FACTOR = 4;
    static final int HIGHEST_FACTOR = 9;
    static final int ANSWER_DIGITS = 2;

    enum State { ASKING, PASSED, FAILED }

    private final int first;
    private final int second;
    private final StringBuilder entered = new StringBuilder();
    private State state = State.ASKING;

    GrownUpCheck(Random random) {
        first = LOWEST_FACTOR + random.nextInt(HIGHEST_FACTOR - LOWEST_FACTOR + 1);
        second = LOWEST_FACTOR + random.nextInt(HIGHEST_FACTOR - LOWEST_FACTOR + 1);
    }

    int first() { return first; }

    int second() { return second; }

    State state() { return state; }

    /** The digits pressed so far. */
    String entered() { return entered.toString(); }

    /** A key of the keypad (0 to 9); once the check has ended, or for anything else, nothing changes. */
    State press(int digit) {
        if (state != State.ASKING || digit < 0 || digit > 9) return state;
        entered.append((char) ('0' + digit));
        if (entered.length() == ANSWER_DIGITS) {
            state = Integer.parseInt(entered.toString()) == first * second ? State.PASSED : State.FAILED;
        }
        return state;
    }
}
