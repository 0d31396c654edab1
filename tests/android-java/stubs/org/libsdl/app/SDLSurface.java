package org.libsdl.app;

import android.view.View;

/** Stand-in for SDL's surface view (a SurfaceView there); only its name is needed here. */
public class SDLSurface extends View {}
