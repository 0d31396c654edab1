#!/usr/bin/env python3
"""What a parent and the store see of the signed APK, from `aapt dump badging` and the package's
own entries:

    check_apk.py --apk APK --badging FILE --manifest-tree FILE --staged DIR --abi ABI
                 --package P --min-sdk N --target-sdk N --label TEXT --activity CLASS --library NAME...

Checks the package, the SDK levels, the launchable activity, no permission at all, a launcher icon
in every density (the legacy bitmaps and the
adaptive icon's layers) and the adaptive one, the label resolved from a string resource, the assets equal
to the staged folder (names and count) and lib/ABI/ holding exactly the libraries loaded."""
import argparse
import os
import re
import sys
import zipfile

DENSITIES = ("160", "240", "320", "480", "640")
DENSITY_FOLDERS = ("mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi")


def main():
    p = argparse.ArgumentParser()
    for name in ("apk", "badging", "manifest-tree", "staged", "abi", "package", "min-sdk", "target-sdk", "label",
                 "activity"):
        p.add_argument("--" + name, required=True)
    p.add_argument("--library", nargs="+", required=True)
    a = p.parse_args()
    with open(a.badging, encoding="utf-8") as f:
        badging = f.read()
    with open(a.manifest_tree, encoding="utf-8") as f:
        tree = f.read()
    faults = []

    def expect(condition, what):
        print("check_apk: %s %s" % ("ok  " if condition else "FAULT", what))
        if not condition:
            faults.append(what)

    expect(re.search(r"^package: name='%s'" % re.escape(a.package), badging, re.M), "package %s" % a.package)
    expect(re.search(r"^sdkVersion:'%s'$" % a.min_sdk, badging, re.M), "minSdk %s" % a.min_sdk)
    expect(re.search(r"^targetSdkVersion:'%s'$" % a.target_sdk, badging, re.M), "targetSdk %s" % a.target_sdk)
    expect(re.search(r"^launchable-activity: name='%s'" % re.escape(a.activity), badging, re.M),
           "launchable activity %s" % a.activity)
    permissions = re.findall(r"^uses-permission(?:-sdk-23)?: name='([^']+)'", badging, re.M)
    expect(not permissions, "no permission (found: %s)" % (", ".join(permissions) or "none"))
    icons = dict(re.findall(r"^application-icon-(\d+):'([^']*)'$", badging, re.M))
    expect(icons and all(icons.get(d) for d in DENSITIES), "a launcher icon at every density (%s)" % (
        ", ".join("%s: %s" % i for i in sorted(icons.items())) or "none"))
    expect(icons.get("65534", "").endswith("mipmap-anydpi-v26/ic_launcher.xml"),
           "the adaptive icon for Android 8 and later (%s)" % icons.get("65534"))
    expect(re.search(r"^application-label:'%s'$" % re.escape(a.label), badging, re.M), "label '%s'" % a.label)
    # The manifest's label is a reference into the resources, not text written into it.
    expect(re.search(r"A: android:label\(0x01010001\)=@0x7f", tree), "the label is a string resource")

    with zipfile.ZipFile(a.apk) as z:
        entries = [i.filename for i in z.infolist() if not i.is_dir()]
    packed = sorted(e[len("assets/"):] for e in entries if e.startswith("assets/"))
    staged = sorted(os.path.relpath(os.path.join(root, f), a.staged)
                    for root, _, files in os.walk(a.staged) for f in files)
    expect(packed == staged, "assets/ holds the staged folder's %d files (it holds %d%s)" % (
        len(staged), len(packed), "; missing: %s" % ", ".join(sorted(set(staged) - set(packed))[:5])
        if set(staged) - set(packed) else ""))
    # The launcher picks a density's bitmaps itself; badging names the best for this dump only.
    for folder in DENSITY_FOLDERS:
        for bitmap in ("ic_launcher", "ic_launcher_background", "ic_launcher_foreground"):
            expect(any(re.fullmatch(r"res/mipmap-%s(-v4)?/%s\.png" % (folder, bitmap), e) for e in entries),
                   "%s.png for %s" % (bitmap, folder))
    natives = sorted(e for e in entries if e.startswith("lib/"))
    wanted = sorted("lib/%s/lib%s.so" % (a.abi, n) for n in a.library)
    expect(natives == wanted, "lib/ holds %s (it holds %s)" % (", ".join(wanted), ", ".join(natives) or "nothing"))
    expect(re.search(r"^native-code: '%s'$" % re.escape(a.abi), badging, re.M), "native code for %s only" % a.abi)
    if faults:
        print("check_apk: %d faults" % len(faults))
        sys.exit(1)


if __name__ == "__main__":
    main()
