package android.app;

import android.content.Context;
import android.content.Intent;
import android.content.res.Configuration;
import android.os.Bundle;
import android.view.KeyEvent;

/**
 * Compile-time stand-in for android.app.Activity (ContextThemeWrapper and ContextWrapper, between
 * it and Context, are folded in): the members SDL's activity overrides and the host calls, with
 * their access as in the platform.
 */
public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onStart() {}
    protected void onResume() {}
    protected void onPause() {}
    protected void onStop() {}
    protected void onDestroy() {}
    public void onWindowFocusChanged(boolean hasFocus) {}
    public void onLowMemory() {}
    public void onConfigurationChanged(Configuration newConfig) {}
    public void onBackPressed() {}
    public boolean dispatchKeyEvent(KeyEvent event) { return false; }
    public void onRequestPermissionsResult(int requestCode, String[] permissions, int[] grantResults) {}
    public final void runOnUiThread(Runnable action) {}
    public void finish() {}
    public boolean isFinishing() { return false; }

    @Override
    public Object getSystemService(String name) { return null; }
    @Override
    public String getPackageName() { return null; }
    @Override
    public void startActivity(Intent intent) {}
}
