package org.tidynest.game;

import android.app.Activity;

/**
 * What the game needs of an advert SDK. The app wires its SDK in by implementing this and
 * passing it to {@link TidyNestActivity#setAdverts} before the activity starts. Every method is
 * called on the UI thread.
 */
public interface Adverts {
    /** How the adverts report back; may be called on any thread. */
    interface Listener {
        /** A banner is on screen along the bottom edge: the game makes room for it. */
        void bannerReady();

        /** The rewarded video was closed (watched or not). */
        void rewardedVideoClosed();
    }

    /** The activity is created: load the banner and the first adverts. */
    void start(Activity activity, Listener listener);

    /** Shows a full-screen advert if one is ready; otherwise nothing. */
    void showFullScreen(Activity activity);

    /** Plays a rewarded video; its close must be reported, even when none could be shown. */
    void showRewardedVideo(Activity activity);

    /** No advert SDK: nothing is shown, and a rewarded video counts as closed at once, so a locked room still opens. */
    final class None implements Adverts {
        private Listener listener;

        @Override
        public void start(Activity activity, Listener listener) {
            this.listener = listener;
        }

        @Override
        public void showFullScreen(Activity activity) {}

        @Override
        public void showRewardedVideo(Activity activity) {
            if (listener != null) listener.rewardedVideoClosed();
        }
    }
}
