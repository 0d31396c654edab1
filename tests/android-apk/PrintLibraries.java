package org.tidynest.game;

/**
 * Prints the native libraries the activity loads, one a line, in its order: getLibraries() run
 * on the JVM (over the platform stubs), so the APK is packed from what the code says, not from a
 * copy of its list.
 */
public final class PrintLibraries {
    private PrintLibraries() {}

    public static void main(String[] args) {
        for (String name : new TidyNestActivity().getLibraries()) System.out.println(name);
    }
}
