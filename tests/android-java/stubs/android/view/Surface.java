package android.view;

/** Compile-time stand-in for android.view.Surface. */
public class Surface {}
