package android.content;

/** Compile-time stand-in for android.content.ActivityNotFoundException. */
public class ActivityNotFoundException extends RuntimeException {
    private static final long serialVersionUID = 1L;
}
