package org.tidynest.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;

import android.content.Context;
import android.content.Intent;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.os.Build;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import org.junit.Test;

/**
 * The audio focus as the game meets it: what the activity's requests report, and what Android's
 * calls of the focus listener tell the game. Run once as Android 8 and later sees it (the request
 * object) and once as Android 5 to 7 (the listener passed to the older call): -Dstub.sdk=N.
 */
public class AudioFocusTest {
    /** The system's audio service: grants or refuses, and keeps the listener it was given. */
    static final class FakeAudioManager extends AudioManager {
        int answer = AUDIOFOCUS_REQUEST_GRANTED;
        OnAudioFocusChangeListener listener;
        int requests;
        int abandons;

        @Override
        public int requestAudioFocus(AudioFocusRequest request) {
            ++requests;
            listener = request.listenerForTests;
            return answer;
        }

        @Override
        @Deprecated
        public int requestAudioFocus(OnAudioFocusChangeListener l, int streamType, int durationHint) {
            ++requests;
            listener = l;
            return answer;
        }

        @Override
        public int abandonAudioFocusRequest(AudioFocusRequest request) {
            ++abandons;
            return AUDIOFOCUS_REQUEST_GRANTED;
        }

        @Override
        @Deprecated
        public int abandonAudioFocus(OnAudioFocusChangeListener l) {
            ++abandons;
            return AUDIOFOCUS_REQUEST_GRANTED;
        }
    }

    static final class FakeContext extends Context {
        final AudioManager audio;

        FakeContext(AudioManager audio) { this.audio = audio; }

        @Override
        public Object getSystemService(String name) { return AUDIO_SERVICE.equals(name) ? audio : null; }

        @Override
        public String getPackageName() { return "org.tidynest.game"; }

        @Override
        public void startActivity(Intent intent) {}
    }

    private final FakeAudioManager manager = new FakeAudioManager();
    private final List<Boolean> game = new ArrayList<>();
    private final AudioFocus focus = new AudioFocus(new FakeContext(manager), game::add);

    @Test
    public void runsAsTheAndroidVersionAskedFor() {
        assertEquals(Integer.getInteger("stub.sdk", 0).intValue(), Build.VERSION.SDK_INT);
    }

    @Test
    public void aRequestTellsTheGameWhetherTheFocusWasGiven() {
        focus.request();
        manager.answer = AudioManager.AUDIOFOCUS_REQUEST_FAILED;
        focus.request();
        assertEquals(Arrays.asList(true, false), game);
    }

    // Each change Android reports, through the listener Android was given, in the order it came.
    @Test
    public void aTransientLossALossAndAGainEachReachTheGame() {
        focus.request();
        assertNotNull("the request gave Android no listener", manager.listener);
        game.clear();
        manager.listener.onAudioFocusChange(AudioManager.AUDIOFOCUS_LOSS_TRANSIENT);
        manager.listener.onAudioFocusChange(AudioManager.AUDIOFOCUS_GAIN);
        manager.listener.onAudioFocusChange(AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK);
        manager.listener.onAudioFocusChange(AudioManager.AUDIOFOCUS_GAIN);
        manager.listener.onAudioFocusChange(AudioManager.AUDIOFOCUS_LOSS);
        assertEquals(Arrays.asList(false, true, false, true, false), game);
    }

    @Test
    public void aChangeAndroidDoesNotReportToAnAppIsIgnored() {
        focus.request();
        game.clear();
        manager.listener.onAudioFocusChange(2);  // AUDIOFOCUS_GAIN_TRANSIENT: asked for, never reported
        assertEquals(Arrays.asList(), game);
    }

    @Test
    public void leavingTheFrontGivesTheFocusBackOnceAndQuietsTheGame() {
        focus.abandon();  // never asked: nothing to give back
        assertEquals(0, manager.abandons);
        focus.request();
        focus.abandon();
        focus.abandon();
        assertEquals(1, manager.abandons);
        assertEquals(Arrays.asList(true, false), game);
    }

    @Test
    public void withoutAnAudioServiceTheGamePlaysAsIfItHadTheFocus() {
        final List<Boolean> told = new ArrayList<>();
        final AudioFocus none = new AudioFocus(new FakeContext(null), told::add);
        none.request();
        none.abandon();
        assertEquals(Arrays.asList(), told);
    }
}
