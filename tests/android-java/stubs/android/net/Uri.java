package android.net;

/** Compile-time stand-in for android.net.Uri: the members the host uses. */
public abstract class Uri {
    public static Uri parse(String uriString) { return null; }
}
