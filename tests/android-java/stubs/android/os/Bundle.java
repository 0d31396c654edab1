package android.os;

/** Compile-time stand-in for android.os.Bundle. */
public final class Bundle {}
