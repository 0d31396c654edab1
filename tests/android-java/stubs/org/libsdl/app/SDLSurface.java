package org.libsdl.app;

import android.content.Context;
import android.view.View;

/** Stand-in for SDL's surface view (a SurfaceView there); only its name and constructor are needed here. */
public class SDLSurface extends View {
    public SDLSurface(Context context) {
        super(context);
    }
}
