package android.os;

/** Compile-time stand-in for android.os.Build: the platform version the host tests. */
public class Build {
    public static class VERSION {
        // Not a constant in the platform either: it is the running device's.
        public static final int SDK_INT = Integer.getInteger("stub.sdk", 0);
    }

    public static class VERSION_CODES {
        public static final int O = 26;
    }
}
