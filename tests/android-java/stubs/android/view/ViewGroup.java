package android.view;

/** Compile-time stand-in for android.view.ViewGroup. */
public abstract class ViewGroup extends View {
    public ViewGroup(android.content.Context context) {
        super(context);
    }
}
