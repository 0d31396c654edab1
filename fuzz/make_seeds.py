#!/usr/bin/env python3
"""Writes the seed inputs of the three fuzzers into fuzz/corpus/<target>/.

game: each seed is a child's way through the game in the byte layout that fuzz/GameDriver.h
reads (window shape, random seed, then operations). Together they reach every screen, so the
fuzzer starts from inputs that already go deep and mutates from there. Run this again after
changing the operations or the screens' layout; scripts/test fails when the seeds no longer
reach every screen.
particles: the game's own particle files plus small ones for the embedded-texture paths and
odd values. store: good files in the store's format and damaged ones. picture: small pictures
of every kind, hostile ones (data inflating past its rows or ending before them, a header
claiming 16384 a side, TIFF tags repeated or absurd) and particle files embedding them; the
test command adds the staged pictures and particle files.
"""
import base64
import gzip
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Operation codes, in GameOp's order.
(RAW_TOUCH, TARGET_TOUCH, TAP, DRAG, RUB, KEY, BACKGROUND, FOREGROUND, FRAMES, LONG_FRAME, USE_TOOL,
 HOST_CALLBACK) = range(12)
WIDE, LANDSCAPE, PORTRAIT = range(3)
# Where an input starts, in Start's order.
(START_MAIN, START_LEVEL, START_BATHROOM, START_BEDROOM, START_FOODTABLE, START_KITCHEN, START_STUDYROOM,
 START_ZOOM) = range(8)
ROOM_STARTS = [START_BATHROOM, START_BEDROOM, START_FOODTABLE, START_KITCHEN, START_STUDYROOM]
BEGAN, MOVED, ENDED, CANCELLED = range(4)
CARRY_NONE, CARRY_ABOVE, CARRY_BELOW = range(3)
TOOL_ON_SHOW = 0xFF
WAIT_FRAME_TICKS = 512  # LONG_FRAME's unit is 1/2048 s: a quarter of a second

# Targets at fixed places (GameDriver::targets).
MAIN_PLAY, MAIN_SOUND, MAIN_MORE_APPS, MAIN_RATE_US, MAIN_TITLE = range(5)
LEVEL_CARD, LEVEL_NEXT, LEVEL_PREVIOUS, LEVEL_HOME = range(4)
ROOM_MENU, ROOM_NEXT, ROOM_MOUTH, ROOM_LOOSE_RUBBISH, ROOM_DIRT_FOR_TOOL = range(5)


class Seed:
    def __init__(self, window=WIDE, seed=1, start=START_MAIN):
        self.data = bytearray([window, seed, start])

    def op(self, *values):
        self.data += bytes(values)
        return self

    def wait(self, seconds):
        # Waiting costs a frame per quarter second: long frames, as a slow device has, which the
        # game's clock takes exactly.
        ticks = math.ceil(seconds * 2048)
        while ticks > 0:
            n = min(ticks, WAIT_FRAME_TICKS)
            self.op(LONG_FRAME, n & 0xFF, n >> 8)
            ticks -= n
        return self

    def tap(self, target, touch_id=0):
        return self.op(TAP, touch_id, target)

    def drag(self, source, target, carry=CARRY_NONE, steps=3, lift=True, touch_id=0):
        return self.op(DRAG, touch_id, source, target, carry, (steps - 1) | (0 if lift else 0x80))

    def raw_touch(self, phase, x, y, touch_id=0):
        return self.op(RAW_TOUCH, phase, touch_id, x & 0xFF, x >> 8, y & 0xFF, y >> 8)

    def use_tool(self, tool=TOOL_ON_SHOW, target=ROOM_DIRT_FOR_TOOL, rubs=60):
        return self.op(USE_TOOL, tool, target, rubs)

    def back(self):
        return self.op(KEY, 0)

    # ---- the way through the screens ----

    def to_level_screen(self):
        return self.wait(2.2).tap(MAIN_PLAY).wait(0.5 + 1.0 + 2.2)

    def open_card(self, pages):
        for _ in range(pages):
            self.tap(LEVEL_NEXT).wait(0.3)
        return self.wait(1.2).tap(LEVEL_CARD).wait(0.5 + 1.0 + 2.2)

    def clean_room(self, rubbish=20, tool_uses=40):
        # Aimed at what is left, so spare operations do nothing once a stage is done.
        for _ in range(rubbish):
            self.drag(ROOM_LOOSE_RUBBISH, ROOM_MOUTH, CARRY_ABOVE).wait(0.1)
        self.wait(1.6)  # the bin leaves, the first tool slides in
        for _ in range(tool_uses):
            self.use_tool(rubs=50).wait(0.3)
        return self.wait(1.0)

    def next_room(self):
        return self.tap(ROOM_NEXT).wait(0.4 + 1.0 + 2.2)


def seeds():
    rooms = ["bathroom", "bedroom", "foodtable", "kitchen", "studyroom"]
    out = {}
    # Each room from its start, cleaned; its next button leads on (the study room's is out of sight).
    for number, name in enumerate(rooms, 1):
        out["room-%d-%s" % (number, name)] = Seed(WIDE, number, ROOM_STARTS[number - 1]).clean_room().next_room()
    # The close-up comes only after a clean bathroom; then on to the bedroom.
    zoom = Seed(LANDSCAPE, 7, START_BATHROOM).clean_room().next_room()
    for _ in range(16):
        zoom.use_tool(rubs=50).wait(0.3)
    out["room-zoom-and-on"] = zoom.wait(1.0).next_room().wait(1.0)
    # Back from a room to the level selection, home, and the back key that ends the game (and relaunches).
    out["menus-back-and-forth"] = (
        Seed(LANDSCAPE, 3).to_level_screen().open_card(2).tap(ROOM_MENU).wait(0.4 + 1.0 + 2.2)
        .tap(LEVEL_HOME).wait(1.0 + 2.2).back().wait(2.2).to_level_screen().back().wait(0.5 + 2.2).back())
    # The level selection's cards, paged to the last one (a locked room: the rewarded video).
    out["level-cards"] = Seed(WIDE, 9, START_LEVEL).open_card(4).wait(1.0)
    # A room in the portrait layout (its paging buttons lie outside a portrait window, so card 1).
    out["room-1-portrait"] = Seed(PORTRAIT, 6).to_level_screen().open_card(0).clean_room()
    # The main screen's other buttons and the sound switch.
    out["main-buttons"] = (Seed(LANDSCAPE, 4).wait(2.2).tap(MAIN_SOUND).wait(0.6).tap(MAIN_SOUND).wait(0.6)
                           .tap(MAIN_MORE_APPS).wait(0.6).tap(MAIN_RATE_US).wait(0.6).tap(MAIN_TITLE).wait(2.2))
    # A binned piece grabbed again at the bin's mouth while it shrinks, and dropped in again.
    out["rubbish-binned-twice"] = (Seed(WIDE, 8, START_BATHROOM)
                                   .drag(ROOM_LOOSE_RUBBISH, ROOM_MOUTH, CARRY_ABOVE)
                                   .drag(ROOM_MOUTH, ROOM_MOUTH, CARRY_ABOVE, steps=2).wait(1.0))
    # Rough handling: two fingers, a cancel, background and foreground mid-fade, a long stall.
    rough = Seed(WIDE, 5, START_BEDROOM).wait(0.5)
    rough.op(TARGET_TOUCH, BEGAN, 0, ROOM_LOOSE_RUBBISH).op(TARGET_TOUCH, BEGAN, 1, ROOM_MENU)
    rough.op(TARGET_TOUCH, MOVED, 0, ROOM_MOUTH).op(TARGET_TOUCH, CANCELLED, 0, ROOM_MOUTH)
    rough.back().op(BACKGROUND).wait(0.3).op(FOREGROUND).op(LONG_FRAME, 0x00, 0x50).back()
    rough.op(HOST_CALLBACK, 0b11).wait(0.2).op(HOST_CALLBACK, 0b10)  # the banner loads, a video closes
    rough.raw_touch(BEGAN, 0, 0, 3).raw_touch(ENDED, 0xFFFF, 0xFFFF, 3).wait(3.0)
    out["rough-handling"] = rough
    return out


# ---- particles ----

def plist(pairs):
    body = "".join("\t<key>%s</key>\n\t<%s>%s</%s>\n" % (k, tag, v, tag) for k, tag, v in pairs)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n' + body +
            "</dict>\n</plist>\n").encode()


def particle_seeds():
    # The header of a 1 x 1 PNG: enough for the decoding and inflating paths.
    picture = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000") + b"\x1f\x15\xc4\x89"
    out = {}
    out["radial-embedded-gzip.plist"] = plist([
        ("emitterType", "real", "1"), ("maxParticles", "integer", "20"), ("duration", "real", "0.5"),
        ("particleLifespan", "real", "1"), ("maxRadius", "real", "100"), ("minRadius", "real", "5"),
        ("rotatePerSecond", "real", "90"), ("startColorRed", "real", "1"), ("textureFileName", "string", "dot.png"),
        ("textureImageData", "string", base64.b64encode(gzip.compress(picture, mtime=0)).decode())])
    out["embedded-zlib.plist"] = plist([
        ("maxParticles", "real", "3"), ("particleLifespan", "real", "0.1"),
        ("textureImageData", "string", base64.b64encode(zlib.compress(picture)).decode())])
    out["odd-values.plist"] = plist([
        ("maxParticles", "real", "1e30"), ("particleLifespan", "real", "0"), ("duration", "real", "-1"),
        ("speed", "real", "nan"), ("angle", "real", "inf"), ("gravityx", "string", "12"),
        ("unknownKey", "true", ""), ("startParticleSize", "integer", "-5")])
    # Endless and full, with particles that cannot live, and with lives that mostly end in a step.
    out["no-life-endless.plist"] = plist([
        ("maxParticles", "real", "10000"), ("duration", "real", "-1"), ("particleLifespan", "real", "0"),
        ("startParticleSize", "real", "8")])
    out["short-life-long-variance.plist"] = plist([
        ("maxParticles", "real", "10000"), ("duration", "real", "-1"), ("particleLifespan", "real", "0"),
        ("particleLifespanVariance", "real", "0.05"), ("speed", "real", "40")])
    return out


# ---- store ----

def hex_float(value):
    """A float the way the store writes it: shortest hex digits, no 0x."""
    text = float.hex(struct.unpack("f", struct.pack("f", value))[0])
    sign = "-" if text.startswith("-") else ""
    mantissa, exponent = text.lstrip("-")[2:].split("p")
    return sign + mantissa.rstrip("0").rstrip(".") + "p" + exponent


def store_file(entries):
    body = "tidynest-store 1\n"
    for key, value in entries:
        body += ("b %s %d\n" % (key, value)) if isinstance(value, bool) else ("f %s %s\n" % (key, hex_float(value)))
    return (body + "end %d %08x\n" % (len(entries), zlib.crc32(body.encode()) & 0xFFFFFFFF)).encode()


def store_seeds():
    unlocked = store_file([("AdScaleRatio", 1.0), ("VideoLock_2", True)])
    return {
        "game-after-unlock": store_file([("AdScaleRatio", 1.0), ("VideoLock_1", True), ("isAdLoaded", False)]),
        "awkward-keys": store_file([("with%20space", 0.5), ("100%25", True), ("", -0.0), ("tiny", 1e-40)]),
        "empty-store": store_file([]),
        "truncated": unlocked[:len(unlocked) // 2],
        "damaged-byte": unlocked.replace(b"VideoLock_2 1", b"VideoLock_2 0"),
    }


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, colour_type, depth, rows, interlace=0, extra=b""):
    """A PNG of `rows`, the image data as it inflates (filter bytes included)."""
    head = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", head) + extra + png_chunk(b"IDAT", zlib.compress(rows, 9)) +
            png_chunk(b"IEND", b""))


def tiff(entries, pixels):
    """A little-endian TIFF of (tag, type, values) entries in the order given, then `pixels`."""
    end = 8 + 2 + 12 * len(entries) + 4
    extra = end + sum(len(v) * (2 if t == 3 else 4) for _, t, v in entries if len(v) * (2 if t == 3 else 4) > 4)
    out, tail = bytearray(b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", len(entries))), bytearray()
    for tag, kind, values in entries:
        if tag == 273:
            values = [extra] * len(values)
        packed = b"".join(struct.pack("<H" if kind == 3 else "<I", v) for v in values)
        out += struct.pack("<HHI", tag, kind, len(values))
        if len(packed) <= 4:
            out += packed.ljust(4, b"\0")
        else:
            out += struct.pack("<I", end + len(tail))
            tail += packed
    return bytes(out + struct.pack("<I", 0) + tail + pixels)


def tiff_entries(width, height, samples, bits=8):
    return [(256, 4, [width]), (257, 4, [height]), (258, 3, [bits] * samples), (259, 3, [1]),
            (262, 3, [2 if samples >= 3 else 1]), (273, 4, [0]), (277, 3, [samples]), (278, 4, [height]),
            (279, 4, [width * height * samples * bits // 8]), (284, 3, [1])]


def picture_seeds():
    rgba_rows = b"".join(b"\0" + bytes((x * 7 + y) % 256 for x in range(16 * 4)) for y in range(16))
    rgb_rows = b"".join(b"\1" + bytes((x * 5 + y * 3) % 256 for x in range(16 * 3)) for y in range(16))
    grey_rows = b"".join(b"\2" + bytes((x + y) * 9 % 256 for x in range(16)) for y in range(16))
    palette = png_chunk(b"PLTE", bytes(range(48)))
    trns = png_chunk(b"tRNS", bytes([0, 128, 255, 64]))
    indexed_rows = b"".join(b"\0" + bytes((x + y) % 16 for x in range(16)) for y in range(16))
    seeds = {
        "rgba.png": png(16, 16, 6, 8, rgba_rows),
        "rgb.png": png(16, 16, 2, 8, rgb_rows),
        "grey.png": png(16, 16, 0, 8, grey_rows),
        "indexed.png": png(16, 16, 3, 8, indexed_rows, extra=palette),
        "indexed-transparent.png": png(16, 16, 3, 8, indexed_rows, extra=palette + trns),
        "rgba16.png": png(4, 4, 6, 16, b"".join(b"\0" + bytes(range(32)) for _ in range(4))),
        "interlaced.png": png(8, 8, 6, 8, b"\0" * (15 * 8 + 100), interlace=1),
        "inflating-past-its-rows.png": png(16, 16, 6, 8, b"\0" * (1 << 20)),
        "rows-cut-short.png": png(16, 16, 6, 8, rgba_rows[:len(rgba_rows) // 2]),
        "claims-16384-a-side.png": b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 16384, 16384, 8, 6, 0, 0, 0)),
    }
    tiffs = {
        "rgb.tiff": tiff(tiff_entries(4, 4, 3), bytes(range(48))),
        "grey-alpha.tiff": tiff(tiff_entries(4, 4, 2) + [(338, 3, [1])], bytes(range(32))),
        "repeating-its-size-tags.tiff": tiff(tiff_entries(20000, 20000, 1)[:2] + [(256, 4, [8]), (257, 4, [8])] +
                                             tiff_entries(8, 8, 1)[2:], bytes(64)),
        "absurd-samples.tiff": tiff(tiff_entries(64, 64, 64), bytes(256)),
    }
    seeds.update(tiffs)

    def particles(texture):
        return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>1</real>"
                "<key>textureImageData</key><string>" + base64.b64encode(texture).decode() +
                "</string></dict></plist>\n").encode()

    for name, picture in [("rgb.tiff", tiffs["rgb.tiff"]), ("rgba.png", seeds["rgba.png"]),
                          ("repeating-its-size-tags.tiff", tiffs["repeating-its-size-tags.tiff"]),
                          ("inflating-past-its-rows.png", seeds["inflating-past-its-rows.png"])]:
        seeds["gzip-" + name + ".plist"] = particles(gzip.compress(picture, 9))
    seeds["zlib-rgb.tiff.plist"] = particles(zlib.compress(tiffs["rgb.tiff"], 9))
    seeds["plain-rgba.png.plist"] = particles(seeds["rgba.png"])
    return seeds


def write_all(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    corpus = os.path.join(HERE, "corpus")
    write_all(os.path.join(corpus, "game"), {name: bytes(seed.data) for name, seed in seeds().items()})
    particles = particle_seeds()
    packaged = os.path.join(HERE, "..", "assets", "particles")
    for name in sorted(os.listdir(packaged)):
        if name.endswith(".plist"):
            with open(os.path.join(packaged, name), "rb") as f:
                particles[name] = f.read()
    write_all(os.path.join(corpus, "particles"), particles)
    write_all(os.path.join(corpus, "store"), store_seeds())
    write_all(os.path.join(corpus, "picture"), picture_seeds())
    return 0


if __name__ == "__main__":
    sys.exit(main())
