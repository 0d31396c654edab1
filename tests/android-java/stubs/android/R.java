package android;

/** Compile-time stand-in for the platform's android.R: the system strings the host uses. */
public final class R {
    public static final class string {
        public static final int cancel = 0x01040000;
    }
}
