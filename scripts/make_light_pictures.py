#!/usr/bin/env python3
"""Builds the lighting page's data: the mode list and its icons, the colour picture and the
direction slider's track.

    scripts/make_light_pictures.py     writes data/xml/LedInfo.xml, data/images/lightmode/*.svg,
                                       data/images/control/palette.svg, data/images/control/check.svg,
                                       data/images/control/fx.png

The mode list follows the effect engine's order: list position i is effect mode i for 0..18, and the
entry after them is music (mode 32). Brightness and speed run over the engine's levels 0..4; the
direction is one of two.
"""

import os
import struct
import zlib

# (text id, icon file, icon drawing) in the engine's order. The icons are 32 x 32 drawings on a
# 32 x 40 picture: the mode buttons show them at their top edge, above the mode's name.
MODES = [
    ("light_mode_wave", "wave", '<path d="M3 12 q4.5 -7 9 0 t9 0 t9 0"/><path d="M3 21 q4.5 -7 9 0 t9 0 t9 0"/>'),
    ("light_mode_cloud", "cloud",
     '<path d="M9 24 h15 a5.5 5.5 0 0 0 0 -11 a8 8 0 0 0 -15 -1 a6 6 0 0 0 0 12 z"/>'),
    ("light_mode_traverse", "traverse",
     '<path d="M6 26 v-20"/><path d="M13 26 v-14"/><path d="M20 26 v-8"/><path d="M27 26 v-3"/>'
     '<path d="M3 9 l3 -3 l3 3"/>'),
    ("light_mode_vortex", "vortex",
     '<path d="M16 16 a2.5 2.5 0 0 1 5 0 a5 5 0 0 1 -10 0 a7.5 7.5 0 0 1 15 0 a10 10 0 0 1 -20 0"/>'),
    ("light_mode_flowersOpen", "flowersopen",
     '<circle cx="16" cy="16" r="3"/><circle cx="16" cy="8" r="4"/><circle cx="16" cy="24" r="4"/>'
     '<circle cx="8" cy="16" r="4"/><circle cx="24" cy="16" r="4"/>'),
    ("light_mode_waveBar", "wavebar",
     '<path d="M5 27 v-8"/><path d="M10 27 v-14"/><path d="M15 27 v-20"/><path d="M20 27 v-14"/>'
     '<path d="M25 27 v-8"/>'),
    ("light_mode_meteor", "meteor",
     '<path d="M4 4 l14 14"/><path d="M12 3 l9 9"/><path d="M3 12 l9 9"/><circle cx="22" cy="22" r="4"/>'),
    ("light_mode_rain", "rain",
     '<path d="M9 5 l-2 6"/><path d="M19 3 l-2 6"/><path d="M14 13 l-2 6"/><path d="M25 11 l-2 6"/>'
     '<path d="M8 21 l-2 6"/><path d="M20 21 l-2 6"/>'),
    ("light_mode_mixColour", "mixcolour",
     '<circle cx="12" cy="12" r="7" stroke="#ff4d6d"/><circle cx="20" cy="12" r="7" stroke="#3ddc84"/>'
     '<circle cx="16" cy="19" r="7" stroke="#3d8bff"/>'),
    ("light_mode_breathe", "breathe",
     '<circle cx="16" cy="16" r="3"/><circle cx="16" cy="16" r="8" stroke-opacity="0.7"/>'
     '<circle cx="16" cy="16" r="13" stroke-opacity="0.4"/>'),
    ("light_mode_light", "light",
     '<circle cx="16" cy="16" r="6"/><path d="M16 3 v4"/><path d="M16 25 v4"/><path d="M3 16 h4"/>'
     '<path d="M25 16 h4"/><path d="M7 7 l3 3"/><path d="M22 22 l3 3"/><path d="M25 7 l-3 3"/><path d="M10 22 l-3 3"/>'),
    ("light_mode_stone", "stone",
     '<circle cx="16" cy="16" r="2.5" fill="#7c4dff"/><path d="M9 16 a7 7 0 0 1 14 0"/>'
     '<path d="M4 16 a12 12 0 0 1 24 0"/><path d="M4 24 h24"/>'),
    ("light_mode_laser", "laser",
     '<circle cx="6" cy="16" r="3"/><path d="M10 16 h19"/><path d="M10 12 l17 -7"/><path d="M10 20 l17 7"/>'),
    ("light_mode_reaction", "reaction",
     '<rect x="10" y="10" width="12" height="12" rx="2"/><path d="M16 3 v4"/><path d="M16 25 v4"/>'
     '<path d="M3 16 h4"/><path d="M25 16 h4"/>'),
    ("light_mode_center", "center",
     '<circle cx="16" cy="16" r="2"/><path d="M3 16 h7 l-3 -3 m3 3 l-3 3"/><path d="M29 16 h-7 l3 -3 m-3 3 l3 3"/>'
     '<path d="M16 3 v7"/><path d="M16 29 v-7"/>'),
    ("light_mode_scan", "scan",
     '<rect x="4" y="6" width="24" height="20" rx="3"/><path d="M2 16 h28"/><path d="M8 11 h16" stroke-opacity="0.5"/>'),
    ("light_mode_triger", "triger", '<path d="M18 3 l-10 15 h8 l-2 11 l10 -15 h-8 z"/>'),
    ("light_mode_custom", "custom",
     '<rect x="5" y="5" width="9" height="9" rx="2" fill="#ff4d6d"/><rect x="18" y="5" width="9" height="9" rx="2" '
     'fill="#ffc145"/><rect x="5" y="18" width="9" height="9" rx="2" fill="#3ddc84"/><rect x="18" y="18" width="9" '
     'height="9" rx="2" fill="#3d8bff"/>'),
    ("light_mode_off", "off", '<path d="M10 8 a10 10 0 1 0 12 0"/><path d="M16 4 v11"/>'),
    ("light_mode_music", "music",
     '<path d="M12 24 v-17 l14 -3 v17"/><circle cx="8.5" cy="24" r="3.5"/><circle cx="22.5" cy="21" r="3.5"/>'),
]

BRIGHTNESS_MAX = 4
SPEED_MAX = 4
FX_MAX = 1

ICON_HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
               '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="32" height="40" '
               'viewBox="0 -8 32 40">\n'
               '<defs><linearGradient id="ink" x1="0" y1="0" x2="1" y2="1">'
               '<stop offset="0" stop-color="#ff4d8d"/><stop offset="0.5" stop-color="#8a5cff"/>'
               '<stop offset="1" stop-color="#22b8e8"/></linearGradient></defs>\n'
               '<g fill="none" stroke="url(#ink)" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round">\n')


def icon_svg(drawing):
    return ICON_HEADER + drawing + "\n</g>\n</svg>\n"


def led_info_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Lighting modes in the effect engine's order (0..18), then music. "
             "Generated by scripts/make_light_pictures.py. -->",
             "<LedInfo>",
             '    <light brightness_max="%d" speed_max="%d" fx_max="%d"/>' % (BRIGHTNESS_MAX, SPEED_MAX, FX_MAX)]
    for text_id, icon, _ in MODES:
        lines.append('    <info name="%s" iconPath="./images/lightmode/%s.svg"/>' % (text_id, icon))
    lines.append("</LedInfo>")
    return "\n".join(lines) + "\n"


def palette_svg(veil=None):
    # A hue band from left to right, washed to white at the top and darkened towards the bottom.
    # With a veil colour the picture is mostly covered by it: the look of the disabled picture.
    cover = ('<rect x="0" y="0" width="145" height="145" fill="%s" fill-opacity="0.8"/>\n' % veil) if veil else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="145" height="145" '
            'viewBox="0 0 145 145">\n<defs>\n'
            '<linearGradient id="hue" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#ff0000"/><stop offset="0.1667" stop-color="#ffff00"/>'
            '<stop offset="0.3333" stop-color="#00ff00"/><stop offset="0.5" stop-color="#00ffff"/>'
            '<stop offset="0.6667" stop-color="#0000ff"/><stop offset="0.8333" stop-color="#ff00ff"/>'
            '<stop offset="1" stop-color="#ff0000"/></linearGradient>\n'
            '<linearGradient id="white" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0"/></linearGradient>\n'
            '<linearGradient id="black" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0.5" stop-color="#000000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#000000" stop-opacity="1"/></linearGradient>\n'
            '</defs>\n'
            '<rect x="0" y="0" width="145" height="145" fill="url(#hue)"/>\n'
            '<rect x="0" y="0" width="145" height="145" fill="url(#white)"/>\n'
            '<rect x="0" y="0" width="145" height="145" fill="url(#black)"/>\n'
            + cover + '</svg>\n')


def check_svg():
    # The tick of the colour flag box, drawn white on the box's accent colour.
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="20" height="20" '
            'viewBox="0 0 20 20">\n'
            '<path d="M5 10.5 l3.2 3.2 l6.8 -7.4" fill="none" stroke="#ffffff" stroke-width="2.4" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n</svg>\n')


def png(width, height, pixel):
    """A PNG of RGBA pixels; pixel(x, y) gives (r, g, b, a)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def fx_track_png(flat=None):
    # The direction slider's track: a rounded bar running from pink to blue with a chevron at each
    # end, pointing outwards. Drawn with 4 x 4 supersampling for smooth edges. A flat colour
    # ("#rrggbb") instead of the run gives the disabled track.
    width, height, radius = 240, 24, 6.0
    bar_top, bar_bottom = 8.0, 16.0

    def inside(px, py):
        if bar_top <= py <= bar_bottom:
            left, right = radius + 2, width - radius - 2
            cy = (bar_top + bar_bottom) / 2
            if left <= px <= right:
                return True
            cx = left if px < left else right
            if (px - cx) ** 2 + (py - cy) ** 2 <= ((bar_bottom - bar_top) / 2) ** 2:
                return True
        # Chevrons: at each end a "<" and ">" of two strokes.
        for tip, direction in ((1.0, 1), (width - 1.0, -1)):
            dx = (px - tip) * direction
            if 0 <= dx <= 9 and abs(abs(py - 12) - dx * 1.1) <= 1.4 and abs(py - 12) <= 10:
                return True
        return False

    def pixel(x, y):
        hits = 0
        for sy in range(4):
            for sx in range(4):
                if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                    hits += 1
        if flat:
            r, g, b = (int(flat[i:i + 2], 16) for i in (1, 3, 5))
        else:
            t = x / (width - 1)
            r = round(0xFF + (0x22 - 0xFF) * t)
            g = round(0x4D + (0xB8 - 0x4D) * t)
            b = round(0x8D + (0xE8 - 0x8D) * t)
        return (r, g, b, round(255 * hits / 16))

    return png(width, height, pixel)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    files = {os.path.join("xml", "LedInfo.xml"): led_info_xml().encode("utf-8"),
             os.path.join("images", "control", "palette.svg"): palette_svg().encode("utf-8"),
             os.path.join("images", "control", "check.svg"): check_svg().encode("utf-8"),
             os.path.join("images", "control", "fx.png"): fx_track_png()}
    for _, icon, drawing in MODES:
        files[os.path.join("images", "lightmode", icon + ".svg")] = icon_svg(drawing).encode("utf-8")
    for rel, data in sorted(files.items()):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote data/" + rel.replace(os.sep, "/"))


if __name__ == "__main__":
    main()
