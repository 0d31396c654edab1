package android.os;

/** Compile-time stand-in for android.os.Message. */
public final class Message {}
