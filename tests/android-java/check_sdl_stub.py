#!/usr/bin/env python3
"""Compares the public and protected members of the SDLActivity stub with those of SDL's own
SDLActivity.java. Usage: check_sdl_stub.py STUB SDL_SOURCE_FOLDER. Exit 0 when they match, 1
with the differences, 77 (skipped) when the SDL source folder is not there."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from java_members import members  # noqa: E402

REAL = "android-project/app/src/main/java/org/libsdl/app/SDLActivity.java"
# Members every SDL 2 activity has: if these are missing, the reading went wrong, not the stub.
ANCHORS = {"public static boolean mBrokenLibraries", "protected String[] getLibraries()",
           "public static void setWindowStyle(boolean)", "public static void nativeLowMemory()"}


def main():
    stub_path, sdl = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ""
    real_path = os.path.join(sdl, REAL) if sdl else ""
    if not real_path or not os.path.isfile(real_path):
        print("skipped: no SDL source with %s (set TIDYNEST_SDL2_SOURCE)" % REAL)
        return 77
    with open(stub_path, encoding="utf-8") as f:
        stub = members(f.read(), "SDLActivity")
    with open(real_path, encoding="utf-8") as f:
        real = members(f.read(), "SDLActivity")
    for name, found in (("the stub", stub), (real_path, real)):
        if not ANCHORS <= found:
            print("cannot read the members of %s: missing %s" % (name, sorted(ANCHORS - found)))
            return 1
    for sig in sorted(real - stub):
        print("missing from the stub: " + sig)
    for sig in sorted(stub - real):
        print("not in SDL's activity:  " + sig)
    if real != stub:
        return 1
    print("the stub carries all %d public and protected members of %s" % (len(real), real_path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
