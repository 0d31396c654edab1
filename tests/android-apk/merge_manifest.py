#!/usr/bin/env python3
"""The app's manifest as Gradle's manifest merger hands it to aapt2, for linking against Debian's
framework-res.apk (Android 10, API 29):

    merge_manifest.py MANIFEST APP_BUILD_GRADLE OUT

What the merger adds, taken from android/app/build.gradle so that the two stay equal: the package
(applicationId), versionCode and versionName on <manifest>, and <uses-sdk> with minSdk and
targetSdk; class names written relative (".TidyNestActivity") are made whole against the
namespace. No library manifest is merged: the app has no library dependency.

What it leaves out, and only here: attributes the older framework does not define (each with the
API level that brought it); Gradle links them against the compileSdk's own framework. A new
attribute missing from this list fails the link with aapt2's error naming it."""
import re
import sys
import xml.etree.ElementTree as ET

ANDROID = "http://schemas.android.com/apk/res/android"
NEWER_THAN_FRAMEWORK = {"preferMinimalPostProcessing": 30}
CLASS_ATTRIBUTES = ("activity", "service", "receiver", "provider", "application", "activity-alias")


def gradle_setting(text, name, quoted):
    pattern = r"\b%s\s+'([^']+)'" % name if quoted else r"\b%s\s+(\d+)\b" % name
    m = re.search(pattern, text)
    if not m:
        raise SystemExit("merge_manifest: no %s in the app's build.gradle" % name)
    return m.group(1)


def main():
    manifest_path, gradle_path, out_path = sys.argv[1:4]
    with open(gradle_path, encoding="utf-8") as f:
        gradle = f.read()
    settings = {
        "namespace": gradle_setting(gradle, "namespace", True),
        "applicationId": gradle_setting(gradle, "applicationId", True),
        "minSdk": gradle_setting(gradle, "minSdk", False),
        "targetSdk": gradle_setting(gradle, "targetSdk", False),
        "versionCode": gradle_setting(gradle, "versionCode", False),
        "versionName": gradle_setting(gradle, "versionName", True),
    }
    ET.register_namespace("android", ANDROID)
    tree = ET.parse(manifest_path)
    root = tree.getroot()
    if "package" in root.attrib:
        raise SystemExit("merge_manifest: the manifest names its package; Gradle takes it from namespace")
    root.set("package", settings["applicationId"])
    root.set("{%s}versionCode" % ANDROID, settings["versionCode"])
    root.set("{%s}versionName" % ANDROID, settings["versionName"])
    uses_sdk = ET.Element("uses-sdk")
    uses_sdk.set("{%s}minSdkVersion" % ANDROID, settings["minSdk"])
    uses_sdk.set("{%s}targetSdkVersion" % ANDROID, settings["targetSdk"])
    root.insert(0, uses_sdk)
    print("merge_manifest: package %s, version %s (%s), minSdk %s, targetSdk %s" % (
        settings["applicationId"], settings["versionName"], settings["versionCode"], settings["minSdk"],
        settings["targetSdk"]))

    for element in root.iter():
        name_key = "{%s}name" % ANDROID
        if element.tag in CLASS_ATTRIBUTES and element.get(name_key, "").startswith("."):
            element.set(name_key, settings["namespace"] + element.get(name_key))
        for attribute, level in NEWER_THAN_FRAMEWORK.items():
            key = "{%s}%s" % (ANDROID, attribute)
            if key in element.attrib:
                del element.attrib[key]
                print("merge_manifest: left out android:%s of <%s> (API %d; the framework here is API 29)" % (
                    attribute, element.tag, level))
    tree.write(out_path, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main()
