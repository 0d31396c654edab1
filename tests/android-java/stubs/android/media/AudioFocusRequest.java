package android.media;

/** Compile-time stand-in for android.media.AudioFocusRequest (API 26). */
public final class AudioFocusRequest {
    private AudioFocusRequest() {}

    public static final class Builder {
        public Builder(int focusGain) {}
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public Builder setOnAudioFocusChangeListener(AudioManager.OnAudioFocusChangeListener listener) { return this; }
        public AudioFocusRequest build() { return new AudioFocusRequest(); }
    }
}
