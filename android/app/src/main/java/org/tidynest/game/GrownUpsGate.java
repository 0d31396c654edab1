package org.tidynest.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.DialogInterface;
import android.util.Log;
import android.view.Gravity;
import android.view.View;
import android.view.ViewGroup;
import android.widget.Button;
import android.widget.LinearLayout;
import android.widget.TextView;

import java.util.Random;

/**
 * The grown-ups' check as a dialog over the game: the question in digits ("7 × 8 = ?") over a
 * keypad, and the system's own cancel button. Passed, it runs what it guards; answered wrongly or
 * cancelled (the button, the back key, a tap beside it), it closes with nothing opened and the
 * game plays on beneath. The rule is {@link GrownUpCheck}'s. Used on the UI thread only.
 */
final class GrownUpsGate {
    private static final String TAG = "TidyNest";
    private static final int[][] KEYPAD = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0}};
    private static final float QUESTION_SP = 40;
    private static final float KEY_SP = 28;

    private GrownUpsGate() {}

    static void show(Activity activity, Random random, final Runnable guarded) {
        final GrownUpCheck check = new GrownUpCheck(random);
        final TextView question = new TextView(activity);
        question.setTextSize(QUESTION_SP);
        question.setGravity(Gravity.CENTER);
        question.setText(questionText(check));
        final LinearLayout column = new LinearLayout(activity);
        column.setOrientation(LinearLayout.VERTICAL);
        column.addView(question);

        final AlertDialog dialog = new AlertDialog.Builder(activity)
                .setTitle(R.string.grown_ups_title)
                .setView(column)
                .setNegativeButton(android.R.string.cancel, new DialogInterface.OnClickListener() {
                    @Override
                    public void onClick(DialogInterface d, int which) {
                        Log.i(TAG, "grown-ups' check cancelled; nothing opened");
                    }
                })
                .setOnCancelListener(new DialogInterface.OnCancelListener() {
                    @Override
                    public void onCancel(DialogInterface d) {
                        Log.i(TAG, "grown-ups' check cancelled; nothing opened");
                    }
                })
                .create();
        for (int[] row : KEYPAD) {
            final LinearLayout keys = new LinearLayout(activity);
            keys.setOrientation(LinearLayout.HORIZONTAL);
            keys.setGravity(Gravity.CENTER);
            for (final int digit : row) {
                final Button key = new Button(activity);
                key.setText(String.valueOf(digit));
                key.setTextSize(KEY_SP);
                key.setOnClickListener(new View.OnClickListener() {
                    @Override
                    public void onClick(View v) {
                        final GrownUpCheck.State state = check.press(digit);
                        question.setText(questionText(check));
                        if (state == GrownUpCheck.State.PASSED) {
                            dialog.dismiss();
                            guarded.run();
                        } else if (state == GrownUpCheck.State.FAILED) {
                            Log.i(TAG, "grown-ups' check answered wrongly; nothing opened");
                            dialog.dismiss();
                        }
                    }
                });
                keys.addView(key, new LinearLayout.LayoutParams(0, ViewGroup.LayoutParams.WRAP_CONTENT, 1f));
            }
            column.addView(keys);
        }
        dialog.show();
    }

    private static String questionText(GrownUpCheck check) {
        final String answer = check.entered().isEmpty() ? "?" : check.entered();
        return check.first() + " \u00d7 " + check.second() + " = " + answer;
    }
}
