#!/usr/bin/env python3
"""Puts the native graph's libraries into an APK under lib/<abi>/ with the file names they have on
Android, the ones the activity's getLibraries() loads:

    pack_natives.py APK ABI GRAPH_LIB_DIR NAME...     (NAME as getLibraries() gives it, in order)

The graph built here names a library as the host does ("libSDL2-2.0.so.0"); on Android it is
"libSDL2.so", what System.loadLibrary("SDL2") looks for. Each graph library goes in under that
name, found by its SONAME; a name getLibraries() gives with no graph library, or a graph library
getLibraries() does not load, fails. So does a library that needs one of the graph's own that is
loaded after it (Android 5 resolves a library's dependencies only among those already loaded), and
a library whose segments are not aligned for 16 KB pages (Android 15 devices may use them).

They go in compressed, as Gradle packs them for a minSdk below 23 (jniLibs.useLegacyPackaging):
the installer unpacks them onto the device."""
import os
import re
import struct
import subprocess
import sys
import zipfile

MIN_SEGMENT_ALIGN = 16384


def android_name(soname):
    """"libSDL2_image-2.0.so.0" -> "libSDL2_image.so"; "libtidynest.so" stays."""
    m = re.fullmatch(r"(lib.+?)(-\d+(?:\.\d+)*)?\.so(?:\.\d+)*", soname)
    if not m:
        raise SystemExit("pack_natives: cannot read the library name %s" % soname)
    return m.group(1) + ".so"


def dynamic(path):
    """(SONAME, [NEEDED...]) of an ELF shared library, from readelf."""
    out = subprocess.run(["readelf", "-dW", path], capture_output=True, text=True, check=True).stdout
    soname = re.findall(r"\(SONAME\)\s+Library soname: \[([^\]]+)\]", out)
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)
    return (soname[0] if soname else os.path.basename(path)), needed


def load_alignments(path):
    """p_align of every PT_LOAD segment, read from the ELF program headers."""
    with open(path, "rb") as f:
        data = f.read(1 << 16)
    if data[:4] != b"\x7fELF":
        raise SystemExit("pack_natives: %s is not an ELF file" % path)
    is64, little = data[4] == 2, data[5] == 1
    e = "<" if little else ">"
    if is64:
        phoff, = struct.unpack_from(e + "Q", data, 0x20)
        phentsize, phnum = struct.unpack_from(e + "HH", data, 0x36)
    else:
        phoff, = struct.unpack_from(e + "I", data, 0x1C)
        phentsize, phnum = struct.unpack_from(e + "HH", data, 0x2A)
    aligns = []
    for i in range(phnum):
        base = phoff + i * phentsize
        p_type, = struct.unpack_from(e + "I", data, base)
        if p_type != 1:
            continue
        align, = struct.unpack_from(e + ("Q" if is64 else "I"), data, base + (48 if is64 else 28))
        aligns.append(align)
    return aligns


def main():
    apk, abi, lib_dir, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    graph = {}  # Android file name -> (path, soname, needed)
    for entry in sorted(os.listdir(lib_dir)):
        path = os.path.join(lib_dir, entry)
        if os.path.islink(path) or not os.path.isfile(path):
            continue
        soname, needed = dynamic(path)
        graph[android_name(soname)] = (path, soname, needed)
    wanted = ["lib%s.so" % n for n in names]
    faults = []
    for w in wanted:
        if w not in graph:
            faults.append("getLibraries() loads %s, which the graph did not build" % w)
    for g in graph:
        if g not in wanted:
            faults.append("the graph built %s, which getLibraries() does not load" % g)
    soname_to_android = {v[1]: k for k, v in graph.items()}
    for position, w in enumerate(wanted):
        if w not in graph:
            continue
        path, _, needed = graph[w]
        for n in needed:
            dep = soname_to_android.get(n)
            if dep is not None and (dep not in wanted or wanted.index(dep) > position):
                faults.append("%s needs %s, which getLibraries() loads after it" % (w, dep))
        small = [a for a in load_alignments(path) if a < MIN_SEGMENT_ALIGN]
        if small:
            faults.append("%s has segments aligned to %s bytes, below 16 KB" % (w, ", ".join(map(str, small))))
    if faults:
        for f in faults:
            print("pack_natives: FAULT: " + f)
        sys.exit(1)
    with zipfile.ZipFile(apk, "a", compression=zipfile.ZIP_DEFLATED) as z:
        for w in wanted:
            z.write(graph[w][0], "lib/%s/%s" % (abi, w))
            print("pack_natives: lib/%s/%s <- %s" % (abi, w, os.path.basename(graph[w][0])))


if __name__ == "__main__":
    main()
