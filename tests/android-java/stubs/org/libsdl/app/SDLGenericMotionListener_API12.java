package org.libsdl.app;

/** Stand-in for SDL's motion listener (package-private there too); only its name is needed here. */
class SDLGenericMotionListener_API12 {}
