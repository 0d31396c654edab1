package org.tidynest.game;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;

import org.libsdl.app.SDLActivity;

import java.util.Random;

/**
 * The host of the game. SDL's activity owns the surface, forwards touches, keys and lifecycle
 * to the native side and runs the game's SDL_main on its own thread. The game calls the four
 * static methods below on that thread (the class path is the native build's hostActivityClass
 * setting); each hands its work to the UI thread and returns at once. The three native methods
 * are the game's callbacks, safe to call from any thread, and bound only once SDL has loaded the
 * libraries: when it could not, SDL shows its error dialog and this activity calls none of them.
 * The two links leave the game only after the grown-ups' check ({@link GrownUpsGate}).
 */
public class TidyNestActivity extends SDLActivity {
    private static final String TAG = "TidyNest";
    private static final String MORE_APPS_URL = "https://play.google.com/store/apps";

    private static volatile TidyNestActivity running;
    private static volatile Adverts adverts = new Adverts.None();

    private AudioFocus audioFocus;  // null when the libraries did not load
    private final Random checkQuestions = new Random();

    /** Sets the advert SDK's adapter; call before the activity is created (e.g. in Application.onCreate). */
    public static void setAdverts(Adverts a) {
        adverts = a != null ? a : new Adverts.None();
    }

    @Override
    protected String[] getLibraries() {
        // SDL first; the game's library last, as SDL looks for SDL_main in the last one.
        return new String[] {"SDL2", "SDL2_mixer", "tidynest"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        if (mBrokenLibraries) {
            // SDL's dialog says why and ends the activity; an advert callback now would hit an
            // unbound native method.
            Log.e(TAG, "the native libraries did not load: no adverts, no game");
            return;
        }
        running = this;
        audioFocus = new AudioFocus(this, TidyNestActivity::callAudioFocusChanged);
        adverts.start(this, new Adverts.Listener() {
            @Override
            public void bannerReady() {
                callScaleMyView(true);
            }

            @Override
            public void rewardedVideoClosed() {
                callSetRewardedVideoClosed(true);
            }
        });
    }

    @Override
    protected void onResume() {
        super.onResume();
        if (audioFocus != null) audioFocus.request();
    }

    @Override
    protected void onPause() {
        if (audioFocus != null) audioFocus.abandon();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (running == this) running = null;
        super.onDestroy();
    }

    // ---- called by the game, on its own thread ----

    public static void openURL() {
        onUiThread(activity -> activity.afterGrownUpsCheck(() -> activity.open(MORE_APPS_URL)));
    }

    public static void openRateUs() {
        onUiThread(activity -> activity.afterGrownUpsCheck(() -> {
            final String id = activity.getPackageName();
            if (!activity.open("market://details?id=" + id)) {
                activity.open("https://play.google.com/store/apps/details?id=" + id);
            }
        }));
    }

    public static void ShowFullScreenAd() {
        onUiThread(activity -> adverts.showFullScreen(activity));
    }

    public static void ShowRewardedVideo() {
        onUiThread(activity -> adverts.showRewardedVideo(activity));
    }

    // ---- the game's callbacks (libtidynest.so) ----

    public static native void callScaleMyView(boolean loaded);

    public static native void callSetRewardedVideoClosed(boolean closed);

    /** Whether the game may make sound: the audio focus was given (true) or taken away (false). */
    public static native void callAudioFocusChanged(boolean held);

    // ---- helpers ----

    private interface Work {
        void on(TidyNestActivity activity);
    }

    private static void onUiThread(final Work work) {
        final TidyNestActivity activity = running;
        if (activity == null) {
            Log.w(TAG, "no activity on screen; the game's request is dropped");
            return;
        }
        activity.runOnUiThread(() -> {
            try {
                work.on(activity);
            } catch (RuntimeException e) {
                // The game does not wait for the host: a failure here is the host's to report.
                Log.e(TAG, "host request failed", e);
            }
        });
    }

    // A child's tap must not leave the game: a parent answers first.
    private void afterGrownUpsCheck(Runnable open) {
        GrownUpsGate.show(this, checkQuestions, open);
    }

    private boolean open(String url) {
        try {
            startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)).addFlags(Intent.FLAG_ACTIVITY_NEW_TASK));
            return true;
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "nothing can open " + url);
            return false;
        }
    }
}
