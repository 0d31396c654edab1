package android.view;

/** Compile-time stand-in for android.view.View: the listener SDL's activity implements. */
public class View {
    public View(android.content.Context context) {}

    public interface OnSystemUiVisibilityChangeListener {
        void onSystemUiVisibilityChange(int visibility);
    }
}
