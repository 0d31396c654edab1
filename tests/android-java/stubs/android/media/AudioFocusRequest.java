package android.media;

/**
 * Compile-time stand-in for android.media.AudioFocusRequest (API 26). It keeps the listener it
 * was built with in {@link #listenerForTests}, which the platform has not: the JVM tests call
 * what Android would call. The APK check compiles the app against the real API, where any use
 * of it fails.
 */
public final class AudioFocusRequest {
    public final AudioManager.OnAudioFocusChangeListener listenerForTests;

    private AudioFocusRequest(AudioManager.OnAudioFocusChangeListener listener) {
        listenerForTests = listener;
    }

    public static final class Builder {
        private AudioManager.OnAudioFocusChangeListener listener;

        public Builder(int focusGain) {}
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public Builder setOnAudioFocusChangeListener(AudioManager.OnAudioFocusChangeListener l) {
            listener = l;
            return this;
        }
        public AudioFocusRequest build() { return new AudioFocusRequest(listener); }
    }
}
