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

# The panel of an application dialog: its frame, texts and the close button. Where no compositor
# blends the dialog's see-through band and corners with the screen, the window shows only its panel,
# square and opaque.
DIALOG_PANEL = """$window_class[composited="false"] { background-color: $panel; }
#$panel_name { background-color: $panel; border: 1px solid $border; border-radius: 12px; }
$window_class[composited="false"] #$panel_name { border-radius: 0; }
#$panel_name QLabel { color: $text; font-size: 14px; background: transparent; border: none; }
#$panel_name QLabel#label_Title { font-size: 17px; font-weight: bold; }
#$panel_name QPushButton#pushButton_close { background: transparent; border: none; border-radius: 6px;
  image: url(./images/dialog/close_$theme.svg); padding: 5px; }
#$panel_name QPushButton#pushButton_close:hover { background-color: $danger; image: url(./images/dialog/close_hover.svg); }"""

STYLES = {
    "mainwnd": "\n".join([
        "/* The main window: the window's own background, the logo and the system buttons. */",
        "#VnMainUIClass { background-color: $window; border: 1px solid $border; }",
        "#stackedWidget_MainUI { background-color: $window; }",
        "#label_logo { image: url(./images/logo.png); image-position: left; padding: 8px 0; background: transparent; }",
        SYSTEM_BUTTONS,
        "/* The tips of every page; where no compositor runs the tip's window is painted with its label. */",
        "VnToolTip { background: transparent; }",
        "VnToolTip[composited=\"false\"] { background-color: $tip; }",
        "VnToolTip QLabel { background-color: $tip; color: $on_tip; border: 1px solid $tip_edge; border-radius: 6px; padding: 6px 10px;"
        " font-size: 13px; }",
    ]),
    "devicemanage": "\n".join([
        "/* The page host: the device pages' background and the selector strip. */",
        "#HidLinkUIClass { background-color: $window; }",
        "#deviceSelectWidget { background: transparent; }",
        "/* The macro and LCD pages show their own panels on the background of the place they scroll in. */",
        "DeviceMacro#macroWidget, DeviceScreenSet#LCDWidget { background: transparent; }",
        WIDGETS["PAGE_AREA"],
    ]),
    "NoDeviceWidget": "\n".join([
        "/* The page shown while no keyboard is usable: one large line in the middle. */",
        "#NoDeviceWindowClass { background-color: $window; }",
        "#NoDeviceWindowClass QWidget#horizontalWidget { background: transparent; }",
        "#NoDeviceWindowClass QPushButton#NoDeviceText { background: transparent; border: none; color: $muted; font-size: 20px; }",
        "#NoDeviceWindowClass QPushButton#NoDeviceText:disabled { color: $muted; }",
    ]),
    "settingwindow": "\n".join([
        "/* The settings window: a panel over the veil with the theme, language, start and close choices. */",
        Template(DIALOG_PANEL).safe_substitute(window_class="SettingWindow", panel_name="Widget_Setting"),
        "#Widget_Setting QLabel#label_Title_img { image: url(./images/dialog/settings_$theme.svg); }",
        "#Widget_Setting QLabel#label_img { image: url(./images/dialog/theme_$theme.svg); }",
        "#Widget_Setting QLabel#label_4_img { image: url(./images/dialog/language_$theme.svg); }",
        "#Widget_Setting QLabel#label_2_img { image: url(./images/dialog/startup_$theme.svg); }",
        "#Widget_Setting QLabel#label_3_img { image: url(./images/dialog/closeway_$theme.svg); }",
        "#Widget_Setting QLabel#label_littleTitle, #Widget_Setting QLabel#label_2_littleTitle, "
        "#Widget_Setting QLabel#label_3_littleTitle,\n#Widget_Setting QLabel#label_4_littleTitle "
        "{ font-size: 15px; font-weight: bold; }",
        "#Widget_Setting QLabel#label_6, #Widget_Setting QLabel#label_7, #Widget_Setting QLabel#label_14, "
        "#Widget_Setting QLabel#label_8,\n#Widget_Setting QLabel#label_9, #Widget_Setting QLabel#label_10, "
        "#Widget_Setting QLabel#label_11 { color: $muted; }",
        "#Widget_Setting QCheckBox { spacing: 0; background: transparent; }",
        "#Widget_Setting QCheckBox::indicator { width: 18px; height: 18px; border: 2px solid $border; border-radius: 11px; "
        "background-color: $panel; }",
        "#Widget_Setting QCheckBox::indicator:hover { border-color: $accent; }",
        "#Widget_Setting QCheckBox::indicator:checked { border-color: $accent; background-color: $accent; "
        "image: url(./images/control/check.svg); }",
        "#Widget_Setting QComboBox { color: $text; background-color: $panel; border: 1px solid $border; border-radius: 6px; "
        "padding: 4px 10px;\n  font-size: 14px; min-height: 22px; }",
        "#Widget_Setting QComboBox:hover { border-color: $accent; }",
        "#Widget_Setting QComboBox::drop-down { border: none; width: 24px; }",
        "#Widget_Setting QComboBox::down-arrow { image: url(./images/dialog/arrow_$theme.svg); width: 12px; height: 12px; }",
        "/* The list drops below the box, painted whole in the theme (no bars of the default palette). */",
        "#Widget_Setting QComboBox { combobox-popup: 0; }",
        "#Widget_Setting QComboBox QFrame { background-color: $panel; border: 1px solid $border; }",
        "#Widget_Setting QComboBox QAbstractItemView { color: $text; background-color: $panel; border: 1px solid $border;\n"
        "  selection-background-color: $accent_soft; selection-color: $accent; outline: 0; }",
    ]),
    "upgradewindow": "\n".join([
        "/* The upgrade window: a panel over the veil with one line of news. */",
        Template(DIALOG_PANEL).safe_substitute(window_class="UpgradeWindow", panel_name="Widget_Update"),
        "#Widget_Update QLabel#label_icon { image: url(./images/dialog/upgrade_$theme.svg); }",
        "#Widget_Update QLabel#label_tips { font-size: 16px; }",
    ]),
    "aboutwindow": "\n".join([
        "/* The about window: a panel over the veil with the logo, the company line and the version. */",
        Template(DIALOG_PANEL).safe_substitute(window_class="AboutWindow", panel_name="Widget_About"),
        "#Widget_About QLabel#label_icon { image: url(./images/dialog/info_$theme.svg); }",
        "#Widget_About QLabel#label_logo { image: url(./images/logo.png); }",
        "#Widget_About QLabel#label_company { font-size: 15px; }",
        "#Widget_About QLabel#label_version { color: $muted; }",
    ]),
    "selectdevice": "\n".join([
        "/* The strip of keyboard buttons above the device pages; the selected keyboard's button is pressed. */",
        "QWidget#horizontalWidget_border, QWidget#horizontalLayoutWidget { background: transparent; }",
        "QPushButton { background-color: transparent; color: $muted; border: none; border-bottom: 2px solid transparent;\n"
        "  font-size: 13px; padding: 0 6px; text-align: left; }",
        "QPushButton:hover { color: $text; background-color: $hover; }",
        "QPushButton:disabled { color: $accent; border-bottom: 2px solid $accent; }",
        "QPushButton:pressed { color: $accent; }",
    ]),
}


def main():
    for theme, palette in PALETTES.items():
        folder = os.path.join(ROOT, theme)
        os.makedirs(folder, exist_ok=True)
        for name, template in STYLES.items():
            with open(os.path.join(folder, name + ".qss"), "w") as f:
                f.write(Template(template).substitute(palette, theme=theme) + "\n")


if __name__ == "__main__":
    main()
