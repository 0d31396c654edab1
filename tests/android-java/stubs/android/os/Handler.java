package android.os;

/** Compile-time stand-in for android.os.Handler. */
public class Handler {
    public void handleMessage(Message msg) {}
}
