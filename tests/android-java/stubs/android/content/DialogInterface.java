package android.content;

/** Compile-time stand-in for android.content.DialogInterface: the listeners the host sets. */
public interface DialogInterface {
    interface OnClickListener {
        void onClick(DialogInterface dialog, int which);
    }

    interface OnCancelListener {
        void onCancel(DialogInterface dialog);
    }

    void dismiss();
}
