package android.util;

/** Compile-time stand-in for android.util.DisplayMetrics. */
public class DisplayMetrics {}
