#!/usr/bin/env python3
"""Writes the style sheets of the main window, the page host and the application windows for the
three colour themes, with the palettes of make-widget-styles.py.

The result goes to data/UiResources/<theme>/<style name>.qss. Run it again after changing a
template: python3 scripts/make-window-styles.py
"""

import os
import runpy
from string import Template

HERE = os.path.dirname(os.path.abspath(__file__))
WIDGETS = runpy.run_path(os.path.join(HERE, "make-widget-styles.py"), run_name="widget_styles")
PALETTES = WIDGETS["PALETTES"]
ROOT = WIDGETS["ROOT"]

SYSTEM_BUTTONS = """#horizontalWidget_sysButton { background: transparent; }
#horizontalWidget_sysButton QPushButton { background: transparent; color: $muted; border: none; border-radius: 6px;
  font-size: 16px; font-weight: bold; min-width: 32px; max-width: 32px; min-height: 28px; max-height: 28px; }
#horizontalWidget_sysButton QPushButton:hover { background-color: $hover; color: $text; }
#horizontalWidget_sysButton QPushButton#pushButton_close:hover { background-color: $danger; color: $on_accent; }"""

DIALOG = """/* $what: a frameless window over the veil, a panel with a title line and a close button. */
#dialogFrame { background-color: $panel; border: 1px solid $border; border-radius: 10px; }
#dialogFrame QLabel { color: $text; font-size: 14px; background: transparent; }
#dialogFrame QLabel#label_title { font-size: 16px; font-weight: bold; }
#dialogFrame QPushButton#pushButton_close { background: transparent; color: $muted; border: none; border-radius: 6px;
  font-size: 14px; font-weight: bold; }
#dialogFrame QPushButton#pushButton_close:hover { background-color: $danger; color: $on_accent; }"""

STYLES = {
    "mainwnd": "\n".join([
        "/* The main window: the window's own background, the logo and the system buttons. */",
        "#VnMainUIClass { background-color: $window; border: 1px solid $border; }",
        "#stackedWidget_MainUI { background-color: $window; }",
        "#label_logo { image: url(./images/logo.png); image-position: left; padding: 8px 0; background: transparent; }",
        SYSTEM_BUTTONS,
    ]),
    "devicemanage": "\n".join([
        "/* The page host: the device pages' background and the selector strip. */",
        "#HidLinkUIClass { background-color: $window; }",
        "#deviceSelectWidget { background: transparent; }",
        "#macroWidget, #LCDWidget { background-color: $panel; border: 1px solid $border; border-radius: 8px; }",
    ]),
    "nodevicewindow": "\n".join([
        "/* The page shown while no keyboard is usable. */",
        "#NoDeviceWindow { background-color: $window; }",
        "#label_noDevice { color: $muted; font-size: 20px; background: transparent; }",
    ]),
    "settingwindow": Template(DIALOG).safe_substitute(what="The settings window"),
    "upgradewindow": Template(DIALOG).safe_substitute(what="The upgrade window"),
    "aboutwindow": Template(DIALOG).safe_substitute(what="The about window"),
    "devicetest": "\n".join([
        "/* The key test window inside the main window. */",
        "#DeviceTest { background-color: $window; }",
    ]),
}


def main():
    for theme, palette in PALETTES.items():
        folder = os.path.join(ROOT, theme)
        os.makedirs(folder, exist_ok=True)
        for name, template in STYLES.items():
            with open(os.path.join(folder, name + ".qss"), "w") as f:
                f.write(Template(template).substitute(palette) + "\n")


if __name__ == "__main__":
    main()
