package android.view;

/** Compile-time stand-in for android.view.Gravity. */
public class Gravity {
    public static final int CENTER = 17;
}
