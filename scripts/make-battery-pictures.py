#!/usr/bin/env python3
"""Draws the battery pictures of a keyboard's page (a keyboard on the 2.4 GHz receiver shows its
charge beside the keyboard picture) into data/images/battery/ as PNG files.

The page shows them at 45 x 40 pixels; they are drawn at twice that width with the drawing helpers
of make-widget-images.py. The outline is a mid grey that reads on the light, dark and pink themes.
Run it again after changing a picture: python3 scripts/make-battery-pictures.py
"""

import os
import runpy

HERE = os.path.dirname(os.path.abspath(__file__))
DRAW = runpy.run_path(os.path.join(HERE, "make-widget-images.py"), run_name="widget_images")
Canvas = DRAW["Canvas"]
triangle = DRAW["triangle"]
ROOT = os.path.join(HERE, "..", "data", "images", "battery")
SIZE = 90
OUTLINE = "#8b93a1"


def rounded_rect(left, top, right, bottom, radius):
    def inside(x, y):
        if x < left or x > right or y < top or y > bottom:
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def battery(fraction, colour, bolt=False):
    picture = Canvas(SIZE)
    body = (6, 22, 76, 68)
    picture.paint(minus(rounded_rect(*body, 10), rounded_rect(11, 27, 71, 63, 6)), OUTLINE)
    picture.paint(rounded_rect(78, 36, 85, 54, 3), OUTLINE)
    if fraction > 0:
        right = 15 + (67 - 15) * fraction
        picture.paint(rounded_rect(15, 31, right, 59, 4), colour)
    if bolt:
        picture.paint(triangle([(47, 25), (30, 47), (44, 47)], 1.2), "#ffffff")
        picture.paint(triangle([(36, 65), (53, 43), (39, 43)], 1.2), "#ffffff")
    return picture


def main():
    battery(0.25, "#e5484d").save(os.path.join(ROOT, "charged_25.png"))
    battery(0.50, "#f5a623").save(os.path.join(ROOT, "charged_50.png"))
    battery(0.75, "#2fbf71").save(os.path.join(ROOT, "charged_75.png"))
    battery(1.00, "#2fbf71").save(os.path.join(ROOT, "charged_100.png"))
    battery(1.00, "#2fbf71", bolt=True).save(os.path.join(ROOT, "charging.png"))


if __name__ == "__main__":
    main()
