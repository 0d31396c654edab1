package android.view;

/** Compile-time stand-in for android.view.View: the listeners SDL's activity and the host use. */
public class View {
    public View(android.content.Context context) {}

    public interface OnSystemUiVisibilityChangeListener {
        void onSystemUiVisibilityChange(int visibility);
    }

    public interface OnClickListener {
        void onClick(View v);
    }

    public void setOnClickListener(OnClickListener listener) {}
}
