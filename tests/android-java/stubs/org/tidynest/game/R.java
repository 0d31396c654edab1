package org.tidynest.game;

/**
 * Compile-time stand-in for the app's R class, which aapt2 makes from android/app/src/main/res
 * (scripts/test-apk compiles the app against that one): the resources the Java names.
 */
public final class R {
    public static final class string {
        public static final int app_name = 0x7f010000;
        public static final int grown_ups_title = 0x7f010001;
    }
}
