package org.tidynest.game;

import android.content.Context;
import android.media.AudioAttributes;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.os.Build;
import android.util.Log;

/**
 * The game's claim on the sound while the activity is in front. Android calls back when another
 * app (a phone call, a navigation prompt, another player) takes the sound and when it gives it
 * back; each change goes to the game, whose music and effects pause and come back with it.
 * Used on the UI thread only.
 */
final class AudioFocus implements AudioManager.OnAudioFocusChangeListener {
    private static final String TAG = "TidyNest";

    /** Where the changes go: the game's native callback. */
    interface Sink {
        void focusChanged(boolean held);
    }

    private final AudioManager manager;  // null if the system has no audio service
    private final Sink sink;
    private AudioFocusRequest request;   // Android 8 and later; made on first use
    private boolean requested;

    AudioFocus(Context context, Sink sink) {
        this.manager = (AudioManager) context.getSystemService(Context.AUDIO_SERVICE);
        this.sink = sink;
        if (manager == null) Log.w(TAG, "no audio service: the game plays without the audio focus");
    }

    /** The activity is in front: ask for the focus and tell the game whether it was given. */
    void request() {
        if (manager == null) return;
        final int result = Build.VERSION.SDK_INT >= Build.VERSION_CODES.O
                ? manager.requestAudioFocus(focusRequest())
                : requestBeforeOreo();
        requested = true;
        sink.focusChanged(result == AudioManager.AUDIOFOCUS_REQUEST_GRANTED);
    }

    /** The activity has left the front: the focus goes back, and the game stays quiet until asked again. */
    void abandon() {
        if (manager == null || !requested) return;
        requested = false;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            manager.abandonAudioFocusRequest(focusRequest());
        } else {
            abandonBeforeOreo();
        }
        sink.focusChanged(false);
    }

    @Override
    public void onAudioFocusChange(int focusChange) {
        switch (focusChange) {
            case AudioManager.AUDIOFOCUS_GAIN:
                sink.focusChanged(true);
                break;
            case AudioManager.AUDIOFOCUS_LOSS:
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT:
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK:
                // A game's music under a voice is noise: it pauses rather than ducks.
                sink.focusChanged(false);
                break;
            default:
                break;
        }
    }

    private AudioFocusRequest focusRequest() {
        if (request == null) {
            request = new AudioFocusRequest.Builder(AudioManager.AUDIOFOCUS_GAIN)
                    .setAudioAttributes(new AudioAttributes.Builder()
                            .setUsage(AudioAttributes.USAGE_GAME)
                            .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC)
                            .build())
                    .setOnAudioFocusChangeListener(this)
                    .build();
        }
        return request;
    }

    // Before Android 8 these are the only calls there are.
    @SuppressWarnings("deprecation")
    private int requestBeforeOreo() {
        return manager.requestAudioFocus(this, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN);
    }

    @SuppressWarnings("deprecation")
    private void abandonBeforeOreo() {
        manager.abandonAudioFocus(this);
    }
}
