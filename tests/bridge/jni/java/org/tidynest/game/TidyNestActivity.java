package org.tidynest.game;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * Stand-in for the host activity, for the JVM test: the four static methods the game calls,
 * each recording that it was reached, and the native callbacks the game exports. A real
 * Android host has the same static methods and native declarations on its activity class.
 */
public final class TidyNestActivity {
    private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    private static volatile String throwingMethod = "";

    private TidyNestActivity() {}

    // ---- what the game calls ----
    public static void openURL() { reached("openURL"); }
    public static void openRateUs() { reached("openRateUs"); }
    public static void ShowFullScreenAd() { reached("ShowFullScreenAd"); }
    public static void ShowRewardedVideo() { reached("ShowRewardedVideo"); }

    // ---- what the game exports (static, so an advert SDK callback needs no activity) ----
    public static native void callScaleMyView(boolean loaded);
    public static native void callSetRewardedVideoClosed(boolean closed);
    public static native void callAudioFocusChanged(boolean held);

    // ---- controls for the test ----

    /** Loads the native library from this class, so its natives bind to this class loader. */
    public static void loadLibrary(String path) { System.load(path); }

    public static int count(String method) {
        synchronized (calls) {
            int n = 0;
            for (String c : calls) if (c.equals(method)) n++;
            return n;
        }
    }

    public static int totalCalls() { return calls.size(); }

    public static void reset() {
        calls.clear();
        throwingMethod = "";
    }

    /** From now on `method` throws after recording the call ("" for none). */
    public static void throwFrom(String method) { throwingMethod = method; }

    /** Calls one of the two natives on the calling thread. */
    public static void report(boolean banner, boolean value) {
        if (banner) callScaleMyView(value);
        else callSetRewardedVideoClosed(value);
    }

    /** Calls one of the two natives on a new Java thread, as an advert SDK does, and waits for it. */
    public static void reportOnWorker(boolean banner, boolean value) throws InterruptedException {
        Thread worker = new Thread(() -> report(banner, value), "advert-sdk");
        worker.start();
        worker.join();
    }

    /** Reports the audio focus as the activity's focus listener does, here or on a new Java thread. */
    public static void reportAudioFocus(boolean held, boolean onWorker) throws InterruptedException {
        if (!onWorker) {
            callAudioFocusChanged(held);
            return;
        }
        Thread worker = new Thread(() -> callAudioFocusChanged(held), "audio-focus");
        worker.start();
        worker.join();
    }

    private static void reached(String method) {
        calls.add(method);
        if (method.equals(throwingMethod)) throw new IllegalStateException(method + " told to throw");
    }
}
