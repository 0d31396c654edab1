package android.app;

import android.content.Context;
import android.content.DialogInterface;
import android.view.View;

/** Compile-time stand-in for android.app.AlertDialog (Dialog folded in): what the host's check builds. */
public class AlertDialog implements DialogInterface {
    public void show() {}

    @Override
    public void dismiss() {}

    public static class Builder {
        public Builder(Context context) {}
        public Builder setTitle(int titleId) { return this; }
        public Builder setView(View view) { return this; }
        public Builder setNegativeButton(int textId, DialogInterface.OnClickListener listener) { return this; }
        public Builder setOnCancelListener(DialogInterface.OnCancelListener listener) { return this; }
        public AlertDialog create() { return new AlertDialog(); }
    }
}
