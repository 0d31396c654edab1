package android.view;

/** Compile-time stand-in for android.view.PointerIcon. */
public final class PointerIcon {}
