#!/usr/bin/env python3
"""Writes the style sheets of a keyboard's settings pages (key assignment, other settings, travel,
advanced keys), of its container page and of the scrolling area the page is shown in, for the three
colour themes, and the switch pictures their check boxes use.

The palettes and the shared pieces (buttons, fields, scroll bars) are those of the common widgets
(make-widget-styles.py), so every window of the program looks alike. The result goes to
data/UiResources/<theme>/<style name>.qss and data/images/setting/. Run it again after changing a
template: python3 scripts/make-settings-page-styles.py
"""

import os
import runpy
from string import Template

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
COMMON = runpy.run_path(os.path.join(HERE, "make-widget-styles.py"), run_name="widget_styles")
PALETTES = COMMON["PALETTES"]
SECONDARY = COMMON["SECONDARY"]
FIELD = COMMON["FIELD"]
SCROLLBAR = COMMON["SCROLLBAR"]
piece = COMMON["piece"]

# A card: one section of a page on the page's background.
CARD = "{ background-color: $panel; border: 1px solid $border; border-radius: 10px; }"
TITLE = "{ background: transparent; border: none; color: $text; font-size: 15px; font-weight: bold; }"
BODY = "{ background: transparent; border: none; color: $muted; font-size: 13px; }"
# A choice among several: outlined, filled with the accent while it is the current one.
CHOICE = """{ background-color: $panel; color: $text; border: 1px solid $border; border-radius: 6px; font-size: 13px; }
$sel:hover { background-color: $hover; border-color: $accent; }
$sel:checked, $sel:pressed, $sel:disabled:checked { background-color: $accent; color: $on_accent; border-color: $accent; }"""
# A check box drawn as a switch.
SWITCH = """{ spacing: 0; background: transparent; }
$sel::indicator { width: 46px; height: 26px; image: url(./images/setting/switch_off_$theme.svg); }
$sel::indicator:checked { image: url(./images/setting/switch_on_$theme.svg); }"""
HSLIDER = """ { min-height: 26px; background: transparent; }
$sel::groove:horizontal { height: 6px; background: $border; border-radius: 3px; }
$sel::sub-page:horizontal { background: $accent; border-radius: 3px; }
$sel::add-page:horizontal { background: $border; border-radius: 3px; }
$sel::handle:horizontal { width: 14px; margin: -7px 0; background: $panel; border: 3px solid $accent; border-radius: 10px; }"""
# The trigger travel runs from the top: the part above the handle is the travel.
VSLIDER = """::groove:vertical { width: 8px; background: $border; border-radius: 4px; }
$sel::sub-page:vertical { background: $accent; border-radius: 4px; }
$sel::add-page:vertical { background: $border; border-radius: 4px; }
$sel::handle:vertical { height: 18px; margin: 0 -8px; background: $panel; border: 3px solid $accent; border-radius: 12px; }"""


def rule(selectors, body):
    """The body for each of the comma-separated selectors; "$sel" in the body names the selector."""
    out = []
    for selector in selectors.split(", "):
        out.append(piece(selector, body) if body.startswith("{") else body.replace("$sel", selector))
    return "\n".join(out)


CATEGORY_BUTTONS = ["QPushButton#pushButton_%s" % name for name in
                    ("basekey", "mousekey", "mutimedia", "system", "officekey", "combokey", "macro")]

STYLES = {
    "Vndeviceui": "\n".join([
        "/* A keyboard's page: the top strip, the profile list, the selector bar, the keyboard picture,"
        " the battery and the settings pages. */",
        "#VnDeviceUIClass { background-color: $window; }",
        "QWidget#widget_5 { background-color: $panel; border-bottom: 1px solid $border; }",
        "QWidget#profileWidget { background-color: $panel; border-right: 1px solid $border; }",
        "QStackedWidget#stackedWidget, QWidget#page { background: transparent; }",
        "QWidget#verticalLayoutWidget { background: transparent; }",
        "QLabel#Lab_PowerStatus { background: transparent; border: none; }",
        "QLabel#Lab_Power { background: transparent; border: none; color: $text; font-size: 13px; font-weight: bold; }",
        rule("QPushButton#pushButton_FN1, QPushButton#pushButton_FN2", CHOICE),
    ]),
    "DevicePageArea": "\n".join([
        "/* The place a keyboard's page is shown in: it scrolls where the screen is smaller than the page. */",
        "QScrollArea#DevicePageArea, QWidget#DevicePageAreaViewport { background-color: $window; border: none; }",
        SCROLLBAR.replace("QScrollBar", "QScrollBar#pageAreaScrollBar"),
    ]),
    "devicekeyset": "\n".join([
        "/* Key assignment: the categories on the left, the functions of the chosen one on the right. */",
        "#DeviceKeySetClass, QWidget#Widget_KeySet { background: transparent; }",
        rule(", ".join(CATEGORY_BUTTONS + ["QPushButton#pushButton_Default"]),
             "{ background-color: $panel; color: $text; border: 1px solid $border; border-radius: 8px;"
             " font-size: 14px; padding: 0 14px; }\n$sel:hover { background-color: $hover; border-color: $accent; }"
             "\n$sel:disabled { color: $disabled; border-color: $border; }"),
        rule(", ".join(name + ":disabled" for name in CATEGORY_BUTTONS),
             "{ background-color: $accent; color: $on_accent; border-color: $accent; font-weight: bold; }"),
        "QPushButton#pushButton_Default { min-height: 30px; font-size: 13px; }",
        rule("QScrollArea#scrollArea, QScrollArea#keyPanelScrollArea", "{ background: transparent; border: none; }"),
        "QWidget#scrollAreaWidgetContents, QStackedWidget#stackedWidget { background: transparent; }",
        "QWidget#Widget_BaseKey, QWidget#Widget_MutiMedia, QWidget#Widget_System, QWidget#Widget_Office,"
        " QWidget#Widget_Mouse { background: transparent; }",
        "QPushButton#keyFunctionButton { background-color: $panel; color: $text; border: 1px solid $border;"
        " border-radius: 6px; font-size: 13px; padding: 0 6px; }",
        "QPushButton#keyFunctionButton:hover { background-color: $hover; border-color: $accent; }",
        "QPushButton#keyFunctionButton:pressed { background-color: $accent_soft; color: $accent;"
        " border: 2px solid $accent; font-weight: bold; }",
        "/* The combination editor on this page goes by its place in the page's form. */",
        "QWidget#Widget_Combo QPushButton { background-color: $panel; color: $text; border: 1px solid $border;"
        " border-radius: 6px; font-size: 11px; }",
        "QWidget#Widget_Combo QPushButton:hover { border-color: $accent; background-color: $hover; }",
        "QWidget#Widget_Combo QPushButton:checked, QWidget#Widget_Combo QPushButton:pressed"
        " { background-color: $accent; color: $on_accent; border-color: $accent; }",
        "VnToolTip QLabel { background-color: $text; color: $panel; border-radius: 4px; padding: 4px 8px; font-size: 12px; }",
        SCROLLBAR,
    ]),
    "deviceadvance": "\n".join([
        "/* Advanced keys: the three kinds on the left, the form of the chosen kind on the right. */",
        "#DeviceAdvanceClass, QWidget#Widget_Advance { background: transparent; }",
        rule("QPushButton#pushButton_DKS, QPushButton#pushButton_MT, QPushButton#pushButton_TGL",
             "{ background-color: $panel; color: $text; border: 1px solid $border; border-radius: 8px;"
             " font-size: 14px; font-weight: bold; padding: 0 14px; text-align: left; }"
             "\n$sel:hover { background-color: $hover; border-color: $accent; }"
             "\n$sel:pressed { background-color: $accent; color: $on_accent; border-color: $accent; }"),
        rule("QLabel#label_DKS, QLabel#label_MT, QLabel#label_TGL", BODY),
        "QLabel#label_DKS, QLabel#label_MT, QLabel#label_TGL { padding: 0 4px; }",
        rule("QScrollArea#scrollArea", CARD),
        "QWidget#scrollAreaWidgetContents, QStackedWidget#stackedWidget { background: transparent; border: none; }",
        "QStackedWidget#stackedWidget > QWidget { background: transparent; }",
        rule("QWidget#Widget_DKS QLineEdit, QWidget#Widget_MT QLineEdit, QWidget#Widget_TGL QLineEdit", FIELD.replace("padding: 0 8px", "padding: 0 2px")),
        rule("QWidget#Widget_DKS QLabel, QWidget#Widget_MT QLabel, QWidget#Widget_TGL QLabel",
             "{ background: transparent; border: none; color: $text; font-size: 14px; }"),
        rule("QPushButton#pushButton_Default", SECONDARY),
        rule("QPushButton#pushButton_Save", COMMON["PRIMARY"]),
        SCROLLBAR,
    ]),
    "deviceother": "\n".join([
        "/* Other settings: the no-conflict and Windows-lock switches and the five times. */",
        "#DeviceOtherSettingClass, QWidget#Widget_OtherSet { background: transparent; }",
        rule("QWidget#widget_left, QWidget#widget_right", CARD),
        rule("QLabel#label, QLabel#label_5", TITLE),
        rule("QLabel#label_2, QLabel#label_3, QLabel#label_4, QLabel#label_6, QLabel#label_7", BODY),
        "QLabel#label_2, QLabel#label_3, QLabel#label_4, QLabel#label_6, QLabel#label_7 { color: $text; font-size: 14px; }",
        rule("QWidget#widget_left QPushButton, QWidget#widget_right QPushButton", CHOICE),
        rule("QCheckBox#checkBox_qjwc", SWITCH),
        rule("QCheckBox#checkBox_lockwin", SWITCH),
        rule("QWidget#widget_left QLineEdit, QWidget#widget_right QLineEdit", FIELD),
        "QWidget#widget_left QLineEdit, QWidget#widget_right QLineEdit { font-size: 13px; }",
    ]),
    "deviceaxisset": "\n".join([
        "/* Travel: trigger travel with the live gauge, test and calibration, rapid-trigger sensitivities. */",
        "#DeviceAxisSetClass { background: transparent; }",
        rule("QWidget#Trigger_Travel_Widget, QWidget#Trigger_Mode_Widget", CARD),
        rule("QLabel#label_Trigger_Travel, QLabel#label_Quick_trigger, QLabel#label_Con_Trigger", TITLE),
        rule("QLabel#label_Reset, QLabel#label_Quick", TITLE),
        "QLabel#label_Reset, QLabel#label_Quick { font-size: 14px; }",
        rule("QLabel#label_6, QLabel#label_8, QLabel#label_10, QLabel#label_14", BODY),
        "QLabel#label_Trigger_Travel_Num, QLabel#label_Reset_Num, QLabel#label_Quick_Num"
        " { background: transparent; border: none; color: $accent; font-size: 15px; font-weight: bold; }",
        rule("QLineEdit#keyInfoEdit", FIELD),
        "QLineEdit#keyInfoEdit { padding: 0 2px; font-size: 13px; font-weight: bold; }",
        rule("QPushButton#pushButton_Start, QPushButton#btnCalibrationIn", CHOICE),
        rule("QPushButton#pushButton_Stop, QPushButton#btnCalibrationOut", SECONDARY),
        "QPushButton#pushButton_Stop, QPushButton#btnCalibrationOut { font-size: 13px; }",
        rule("QSlider#horizontalSlider_Reset, QSlider#horizontalSlider_Quick", "$sel" + HSLIDER),
        rule("QSlider#verticalSlider_Trigger_Travel", "$sel" + VSLIDER),
        rule("QCheckBox#checkBox, QCheckBox#checkBox_2", SWITCH),
    ]),
}


def switch_svg(on, palette):
    track = palette["accent"] if on else palette["border"]
    knob_x = 33 if on else 13
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="46" height="26" viewBox="0 0 46 26">'
            f'<rect x="1" y="1" width="44" height="24" rx="12" fill="{track}"/>'
            f'<circle cx="{knob_x}" cy="13" r="9" fill="#ffffff"/></svg>\n')


def main():
    pictures = os.path.join(DATA, "images", "setting")
    os.makedirs(pictures, exist_ok=True)
    for theme, palette in PALETTES.items():
        values = dict(palette, theme=theme)
        folder = os.path.join(DATA, "UiResources", theme)
        os.makedirs(folder, exist_ok=True)
        for name, template in STYLES.items():
            text = Template(template).substitute(values) + "\n"
            with open(os.path.join(folder, name + ".qss"), "w", encoding="latin-1") as f:
                f.write(text)
        for on in (True, False):
            name = "switch_%s_%s.svg" % ("on" if on else "off", theme)
            with open(os.path.join(pictures, name), "w", encoding="ascii") as f:
                f.write(switch_svg(on, palette))


if __name__ == "__main__":
    main()
