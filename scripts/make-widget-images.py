#!/usr/bin/env python3
"""Draws the pictures of the common widgets and dialogs into data/images/ as PNG files.

The pictures are simple shapes (discs, rings, strokes, dots), drawn here with 4 x 4 supersampling
so that the script needs nothing beyond the Python standard library. Run it again after changing
a picture: python3 scripts/make-widget-images.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "images")
SAMPLES = 4


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    """An RGBA picture; shapes are coverage functions (x, y) -> inside, painted over in order."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]

    def paint(self, inside, colour, alpha=1.0):
        r, g, b = hex_colour(colour)
        n = SAMPLES
        for py in range(self.size):
            for px in range(self.size):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside(px + (sx + 0.5) / n, py + (sy + 0.5) / n):
                            hits += 1
                if hits == 0:
                    continue
                a = alpha * hits / (n * n)
                dr, dg, db, da = self.pixels[py][px]
                da_f = da / 255.0
                out_a = a + da_f * (1 - a)
                mix = lambda s, d: (s * a + d * da_f * (1 - a)) / out_a
                self.pixels[py][px] = (round(mix(r, dr)), round(mix(g, dg)), round(mix(b, db)), round(out_a * 255))

    def save(self, path):
        raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(x1, y1, x2, y2, half_width):
    """A stroke with round caps."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx, y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width

    return inside


def arc(cx, cy, r, half_width, start_deg, end_deg):
    """A ring piece from start to end angle (degrees, clockwise from 12 o'clock), round caps."""
    def angle_of(x, y):
        return math.degrees(math.atan2(x - cx, -(y - cy))) % 360

    def point(deg):
        rad = math.radians(deg)
        return cx + r * math.sin(rad), cy - r * math.cos(rad)

    caps = [disc(*point(start_deg), half_width), disc(*point(end_deg), half_width)]
    span = (end_deg - start_deg) % 360

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) <= half_width and (angle_of(x, y) - start_deg) % 360 <= span:
            return True
        return any(c(x, y) for c in caps)

    return inside


def triangle(points, radius):
    """A filled triangle with rounded corners (the corners are pulled in by radius)."""
    (ax, ay), (bx, by), (cx, cy) = points

    def edge(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def core(x, y):
        s1, s2, s3 = edge(ax, ay, bx, by, x, y), edge(bx, by, cx, cy, x, y), edge(cx, cy, ax, ay, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    strokes = [segment(ax, ay, bx, by, radius), segment(bx, by, cx, cy, radius), segment(cx, cy, ax, ay, radius)]
    return lambda x, y: core(x, y) or any(s(x, y) for s in strokes)


def message_icons():
    size = 40
    c = size / 2
    white = "#ffffff"

    info = Canvas(size)
    info.paint(disc(c, c, 18), "#2f7bf5")
    info.paint(disc(c, 12.5, 2.6), white)
    info.paint(segment(c, 18.5, c, 28.5, 2.3), white)
    info.save(os.path.join(ROOT, "msgbox", "information.png"))

    warning = Canvas(size)
    warning.paint(triangle([(c, 5.5), (36.5, 34), (3.5, 34)], 2.5), "#f5a623")
    warning.paint(segment(c, 15, c, 24, 2.3), white)
    warning.paint(disc(c, 29.3, 2.4), white)
    warning.save(os.path.join(ROOT, "msgbox", "warning.png"))

    critical = Canvas(size)
    critical.paint(disc(c, c, 18), "#e5484d")
    critical.paint(segment(13.5, 13.5, 26.5, 26.5, 2.4), white)
    critical.paint(segment(26.5, 13.5, 13.5, 26.5, 2.4), white)
    critical.save(os.path.join(ROOT, "msgbox", "critical.png"))

    question = Canvas(size)
    question.paint(disc(c, c, 18), "#7c5cf0")
    question.paint(arc(c, 15.5, 5.2, 2.3, 280, 160), white)
    question.paint(segment(c + 5.2 * math.sin(math.radians(160)), 15.5 - 5.2 * math.cos(math.radians(160)),
                           c, 23.5, 2.3), white)
    question.paint(disc(c, 29.5, 2.4), white)
    question.save(os.path.join(ROOT, "msgbox", "question.png"))


def menu_button():
    # The menu button beside the selected row of a name list: three dots, readable on light,
    # dark and pink lists alike.
    size = 20
    dots = Canvas(size)
    for x in (4.5, 10, 15.5):
        dots.paint(disc(x, 10, 2.1), "#8b93a1")
    dots.save(os.path.join(ROOT, "control", "redo.png"))


if __name__ == "__main__":
    message_icons()
    menu_button()
