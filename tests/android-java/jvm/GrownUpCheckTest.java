package org.tidynest.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import java.util.HashSet;
import java.util.Random;
import java.util.Set;

import org.junit.Test;
import org.junit.experimental.runners.Enclosed;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameters;

/** The grown-ups' check's rule: what passes it, what ends it, and how hard it is to guess. */
@RunWith(Enclosed.class)
public class GrownUpCheckTest {
    /** A question of 7 x 8 (the two draws of a random source that gives 3, then 4). */
    private static GrownUpCheck sevenTimesEight() {
        final GrownUpCheck check = new GrownUpCheck(new Random() {
            private static final long serialVersionUID = 1L;
            private final int[] draws = {3, 4};
            private int next;

            @Override
            public int nextInt(int bound) {
                return draws[next++];
            }
        });
        assertEquals(7, check.first());
        assertEquals(8, check.second());
        return check;
    }

    @RunWith(Parameterized.class)
    public static class Answers {
        @Parameters(name = "{0}")
        public static Iterable<Object[]> cases() {
            return Arrays.asList(new Object[][] {
                {"the product passes", new int[] {5, 6}, GrownUpCheck.State.PASSED},
                {"its digits swapped fail", new int[] {6, 5}, GrownUpCheck.State.FAILED},
                {"the sum fails", new int[] {1, 5}, GrownUpCheck.State.FAILED},
                {"one digit waits", new int[] {5}, GrownUpCheck.State.ASKING},
                {"keys after a wrong answer change nothing", new int[] {5, 5, 5, 6}, GrownUpCheck.State.FAILED},
                {"keys after the right answer change nothing", new int[] {5, 6, 1}, GrownUpCheck.State.PASSED},
                {"a key outside 0 to 9 is not a digit", new int[] {5, 10, 6}, GrownUpCheck.State.PASSED},
            });
        }

        private final int[] keys;
        private final GrownUpCheck.State expected;

        public Answers(String name, int[] keys, GrownUpCheck.State expected) {
            this.keys = keys;
            this.expected = expected;
        }

        @Test
        public void endAsTheRuleSays() {
            final GrownUpCheck check = sevenTimesEight();
            for (int key : keys) check.press(key);
            assertEquals(expected, check.state());
            assertTrue("keys taken past the answer: " + check.entered(),
                       check.entered().length() <= GrownUpCheck.ANSWER_DIGITS);
        }
    }

    public static class Questions {
        @Test
        public void areTwoDigitProductsOfFourToNineAndChange() {
            final Random random = new Random(1);
            final Set<String> asked = new HashSet<>();
            for (int i = 0; i < 2000; ++i) {
                final GrownUpCheck check = new GrownUpCheck(random);
                assertTrue(check.first() >= 4 && check.first() <= 9 && check.second() >= 4 && check.second() <= 9);
                final int product = check.first() * check.second();
                assertTrue("a one-digit answer: " + product, product >= 10 && product <= 99);
                asked.add(check.first() + "x" + check.second());
            }
            assertEquals("every pair of four to nine comes up", 36, asked.size());
        }

        // Keys tapped at random: every two-digit entry, of which exactly one opens the link.
        @Test
        public void randomKeysPassOnceInAHundredTries() {
            int passed = 0;
            for (int tens = 0; tens <= 9; ++tens) {
                for (int units = 0; units <= 9; ++units) {
                    final GrownUpCheck check = sevenTimesEight();
                    check.press(tens);
                    if (check.press(units) == GrownUpCheck.State.PASSED) ++passed;
                }
            }
            assertEquals(1, passed);
        }

        @Test
        public void showsTheDigitsPressedSoFar() {
            final GrownUpCheck check = sevenTimesEight();
            assertEquals("", check.entered());
            check.press(5);
            assertEquals("5", check.entered());
        }
    }
}
