#!/usr/bin/env python3
"""Draws the program's icon: a keyboard on a rounded tile in Corvane's accent colour.

Writes data/images/DeviceDriver.ico (16, 32, 48 and 256 pixels, each stored as PNG), the same
picture as data/images/DeviceDriver.png (256 pixels, for the desktop entry) and the window's logo
data/images/logo.png (48 pixels). Drawn with the helpers of make-widget-images.py.
Run it again after changing the picture: python3 scripts/make-program-icon.py
"""

import os
import runpy
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DRAW = runpy.run_path(os.path.join(HERE, "make-widget-images.py"), run_name="widget_images")
Canvas = DRAW["Canvas"]
rounded_rect = runpy.run_path(os.path.join(HERE, "make-battery-pictures.py"), run_name="battery_pictures")["rounded_rect"]
ROOT = os.path.join(HERE, "..", "data", "images")

TILE = "#2f6fed"
TILE_EDGE = "#2459c9"
KEYS = "#ffffff"


def icon(size):
    s = size / 32.0
    canvas = Canvas(size)
    canvas.paint(rounded_rect(0.5 * s, 0.5 * s, 31.5 * s, 31.5 * s, 7 * s), TILE_EDGE)
    canvas.paint(rounded_rect(1.5 * s, 1.5 * s, 30.5 * s, 30.5 * s, 6 * s), TILE)
    # Three rows of keys and a space bar.
    key = 3.4
    gap = 1.0
    rows = [(8.5, 5, 0.0), (13.0, 5, 1.2), (17.5, 5, 0.6)]
    for top, count, shift in rows:
        left = 6.0 + shift
        for i in range(count):
            x = left + i * (key + gap)
            canvas.paint(rounded_rect(x * s, top * s, (x + key) * s, (top + key) * s, 0.8 * s), KEYS)
    canvas.paint(rounded_rect(10.0 * s, 22.0 * s, 22.0 * s, 25.4 * s, 0.8 * s), KEYS)
    return canvas


def png_bytes(canvas, path):
    canvas.save(path)
    with open(path, "rb") as f:
        return f.read()


def main():
    os.makedirs(ROOT, exist_ok=True)
    scratch = os.path.join(ROOT, ".icon-scratch.png")
    entries = []
    for size in (16, 32, 48, 256):
        data = png_bytes(icon(size), scratch)
        entries.append((size, data))
        if size == 48:
            with open(os.path.join(ROOT, "logo.png"), "wb") as f:
                f.write(data)
        if size == 256:
            with open(os.path.join(ROOT, "DeviceDriver.png"), "wb") as f:
                f.write(data)
    os.remove(scratch)
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory = b""
    images = b""
    for size, data in entries:
        dim = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset + len(images))
        images += data
    with open(os.path.join(ROOT, "DeviceDriver.ico"), "wb") as f:
        f.write(header + directory + images)


if __name__ == "__main__":
    main()
