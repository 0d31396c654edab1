package android.content;

/** Compile-time stand-in for android.content.Context: the members the host uses. */
public abstract class Context {
    public static final String AUDIO_SERVICE = "audio";

    public abstract Object getSystemService(String name);
    public abstract String getPackageName();
    public abstract void startActivity(Intent intent);
}
