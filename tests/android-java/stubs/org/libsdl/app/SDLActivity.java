package org.libsdl.app;

import android.app.Activity;
import android.content.Context;
import android.content.res.Configuration;
import android.os.Bundle;
import android.os.Handler;
import android.os.Message;
import android.util.DisplayMetrics;
import android.view.KeyEvent;
import android.view.PointerIcon;
import android.view.Surface;
import android.view.View;
import android.view.ViewGroup;
import android.view.inputmethod.InputConnection;

import java.util.Hashtable;
import java.util.Locale;

/**
 * Compile-time stand-in for SDL 2.26.5's activity base: every member a subclass in another
 * package can see (public and protected), with its real signature and no behaviour, so that the
 * host activity is compiled against what it overrides, hides and calls. check_sdl_stub.py
 * compares this list with SDL's own source.
 */
public class SDLActivity extends Activity implements View.OnSystemUiVisibilityChangeListener {
    public static boolean mIsResumedCalled, mHasFocus;
    public static final boolean mHasMultiWindow = false;

    protected static final int SDL_ORIENTATION_UNKNOWN = 0;
    protected static final int SDL_ORIENTATION_LANDSCAPE = 1;
    protected static final int SDL_ORIENTATION_LANDSCAPE_FLIPPED = 2;
    protected static final int SDL_ORIENTATION_PORTRAIT = 3;
    protected static final int SDL_ORIENTATION_PORTRAIT_FLIPPED = 4;

    protected static int mCurrentOrientation;
    protected static Locale mCurrentLocale;

    public enum NativeState {
        INIT, RESUMED, PAUSED
    }

    public static NativeState mNextNativeState;
    public static NativeState mCurrentNativeState;

    /** True until SDL has loaded every library of getLibraries() (and its versions match). */
    public static boolean mBrokenLibraries = true;

    protected static SDLActivity mSingleton;
    protected static SDLSurface mSurface;
    protected static DummyEdit mTextEdit;
    protected static boolean mScreenKeyboardShown;
    protected static ViewGroup mLayout;
    protected static SDLClipboardHandler mClipboardHandler;
    protected static Hashtable<Integer, PointerIcon> mCursors;
    protected static int mLastCursorID;
    protected static SDLGenericMotionListener_API12 mMotionListener;
    protected static HIDDeviceManager mHIDDeviceManager;
    protected static Thread mSDLThread;

    protected static SDLGenericMotionListener_API12 getMotionListener() { return null; }
    protected String getMainSharedObject() { return null; }
    protected String getMainFunction() { return null; }
    protected String[] getLibraries() { return new String[0]; }
    public void loadLibraries() {}
    protected String[] getArguments() { return new String[0]; }
    public static void initialize() {}
    protected SDLSurface createSDLSurface(Context context) { return null; }

    @Override
    protected void onCreate(Bundle savedInstanceState) {}
    protected void pauseNativeThread() {}
    protected void resumeNativeThread() {}
    @Override
    protected void onPause() {}
    @Override
    protected void onResume() {}
    @Override
    protected void onStop() {}
    @Override
    protected void onStart() {}
    public static int getCurrentOrientation() { return 0; }
    @Override
    public void onWindowFocusChanged(boolean hasFocus) {}
    @Override
    public void onLowMemory() {}
    @Override
    public void onConfigurationChanged(Configuration newConfig) {}
    @Override
    protected void onDestroy() {}
    @Override
    public void onBackPressed() {}
    public static void manualBackButton() {}
    public void pressBackButton() {}
    public void superOnBackPressed() {}
    @Override
    public boolean dispatchKeyEvent(KeyEvent event) { return false; }
    public static void handleNativeState() {}

    protected static final int COMMAND_USER = 0x8000;
    protected static boolean mFullscreenModeActive;

    protected boolean onUnhandledMessage(int command, Object param) { return false; }

    protected static class SDLCommandHandler extends Handler {
        @Override
        public void handleMessage(Message msg) {}
    }

    public static native String nativeGetVersion();
    public static native int nativeSetupJNI();
    public static native int nativeRunMain(String library, String function, Object arguments);
    public static native void nativeLowMemory();
    public static native void nativeSendQuit();
    public static native void nativeQuit();
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeFocusChanged(boolean hasFocus);
    public static native void onNativeDropFile(String filename);
    public static native void nativeSetScreenResolution(int surfaceWidth, int surfaceHeight, int deviceWidth,
                                                        int deviceHeight, float rate);
    public static native void onNativeResize();
    public static native void onNativeKeyDown(int keycode);
    public static native void onNativeKeyUp(int keycode);
    public static native boolean onNativeSoftReturnKey();
    public static native void onNativeKeyboardFocusLost();
    public static native void onNativeMouse(int button, int action, float x, float y, boolean relative);
    public static native void onNativeTouch(int touchDevId, int pointerFingerId, int action, float x, float y,
                                            float p);
    public static native void onNativeAccel(float x, float y, float z);
    public static native void onNativeClipboardChanged();
    public static native void onNativeSurfaceCreated();
    public static native void onNativeSurfaceChanged();
    public static native void onNativeSurfaceDestroyed();
    public static native String nativeGetHint(String name);
    public static native boolean nativeGetHintBoolean(String name, boolean default_value);
    public static native void nativeSetenv(String name, String value);
    public static native void onNativeOrientationChanged(int orientation);
    public static native void nativeAddTouch(int touchId, String name);
    public static native void nativePermissionResult(int requestCode, boolean result);
    public static native void onNativeLocaleChanged();

    public static boolean setActivityTitle(String title) { return false; }
    public static void setWindowStyle(boolean fullscreen) {}
    public static void setOrientation(int w, int h, boolean resizable, String hint) {}
    public void setOrientationBis(int w, int h, boolean resizable, String hint) {}
    public static void minimizeWindow() {}
    public static boolean shouldMinimizeOnFocusLoss() { return false; }
    public static boolean isScreenKeyboardShown() { return false; }
    public static boolean supportsRelativeMouse() { return false; }
    public static boolean setRelativeMouseEnabled(boolean enabled) { return false; }
    public static boolean sendMessage(int command, int param) { return false; }
    public static Context getContext() { return null; }
    public static boolean isAndroidTV() { return false; }
    public static double getDiagonal() { return 0; }
    public static boolean isTablet() { return false; }
    public static boolean isChromebook() { return false; }
    public static boolean isDeXMode() { return false; }
    public static DisplayMetrics getDisplayDPI() { return null; }
    public static boolean getManifestEnvironmentVariables() { return false; }
    public static View getContentView() { return null; }
    public static boolean showTextInput(int x, int y, int w, int h) { return false; }
    public static boolean isTextInputEvent(KeyEvent event) { return false; }
    public static boolean handleKeyEvent(View v, int keyCode, KeyEvent event, InputConnection ic) { return false; }
    public static Surface getNativeSurface() { return null; }
    public static void initTouch() {}

    protected final int[] messageboxSelection = new int[1];

    public int messageboxShowMessageBox(final int flags, final String title, final String message,
                                        final int[] buttonFlags, final int[] buttonIds, final String[] buttonTexts,
                                        final int[] colors) {
        return -1;
    }

    protected void messageboxCreateAndShow(Bundle args) {}

    @Override
    public void onSystemUiVisibilityChange(int visibility) {}

    public static boolean clipboardHasText() { return false; }
    public static String clipboardGetText() { return null; }
    public static void clipboardSetText(String string) {}
    public static int createCustomCursor(int[] colors, int width, int height, int hotSpotX, int hotSpotY) {
        return 0;
    }
    public static void destroyCustomCursor(int cursorID) {}
    public static boolean setCustomCursor(int cursorID) { return false; }
    public static boolean setSystemCursor(int cursorID) { return false; }
    public static void requestPermission(String permission, int requestCode) {}
    @Override
    public void onRequestPermissionsResult(int requestCode, String[] permissions, int[] grantResults) {}
    public static int openURL(String url) { return 0; }
    public static int showToast(String message, int duration, int gravity, int xOffset, int yOffset) { return 0; }
}

// Package-private in SDL too: the types of protected fields above, nothing a subclass can use.
class DummyEdit extends View {
    DummyEdit(Context context) {
        super(context);
    }
}

class SDLClipboardHandler {}
