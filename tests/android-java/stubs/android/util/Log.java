package android.util;

/** Compile-time stand-in for android.util.Log: the members the host uses. */
public final class Log {
    private Log() {}

    public static int i(String tag, String msg) { return 0; }
    public static int w(String tag, String msg) { return 0; }
    public static int e(String tag, String msg) { return 0; }
    public static int e(String tag, String msg, Throwable tr) { return 0; }
}
