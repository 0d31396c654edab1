package android.content.res;

/** Compile-time stand-in for android.content.res.Configuration. */
public final class Configuration {}
