#!/usr/bin/env python3
"""Writes the style sheets of a keyboard's settings pages (lighting, key assignment, other settings,
travel, advanced keys) and of its container page, for the three colour themes, and the switch
pictures their check boxes use.

The palettes and the shared pieces (buttons, fields, scroll bars) are those of the common widgets
(make-widget-styles.py), so every window of the program looks alike. The result goes to
data/UiResources/<theme>/<style name>.qss, data/images/setting/ and, for the lighting page's disabled
controls, data/images/control/. Run it again after changing a
template: python3 scripts/make-settings-page-styles.py
"""

import os
import runpy
from string import Template

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
COMMON = runpy.run_path(os.path.join(HERE, "make-widget-styles.py"), run_name="widget_styles")
LIGHT_PICTURES = runpy.run_path(os.path.join(HERE, "make_light_pictures.py"), run_name="light_pictures")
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

# The lighting page's own colours beside the common palette: the ink of disabled controls, the
# mode buttons' face, the current mode's face, the colour flag box's edge and the dark text the hex
# field puts on light colours.
LIGHT_PAGE = {
    "light": dict(off="#b0b6bf", button="#f3f5f8", current="#e3ecfd", box="#c4c9d1", ink="#1f2329",
                  ink_rgb="31, 35, 41"),
    "dark": dict(off="#5b616b", button="#2f333b", current="#2a3b5c", box="#5b616b", ink="#1b1d22",
                 ink_rgb="27, 29, 34"),
    "pink": dict(off="#d3b3c0", button="#fff4f8", current="#fde0ea", box="#e6a9bf", ink="#3a1a28",
                 ink_rgb="58, 26, 40"),
}

# The colour swatches, by number; 9 to 11 are hidden by the page.
SWATCHES = ["#ff0000", "#ff8000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#8000ff", "#ff00ff", "#ffffff",
            "#808080", "#404040", "#000000"]
# The trigger effect's colour families 0 to 3 as the effect engine has them: resting, middle and peak
# colour (red, green, blue).
TRIGGER_FAMILIES = [((255, 0, 248), (255, 0, 114), (255, 0, 0)),
                    ((248, 255, 0), (114, 255, 0), (0, 255, 0)),
                    ((0, 248, 255), (0, 114, 255), (0, 0, 255)),
                    ((120, 255, 80), (200, 120, 40), (200, 200, 200))]
TRIGGER_BUTTONS = ["toolButton", "toolButton_2", "toolButton_3", "toolButton_4"]


def mix(colour, ground, amount):
    """The colour laid over the ground with the given opacity, as "#rrggbb"."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(ground[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x * amount + y * (1 - amount)) for x, y in zip(a, b))


def light_page_values(palette):
    """The lighting page's generated rules of a theme: the swatches, enabled and washed out, and the
    trigger families."""
    families = []
    for name, stops in zip(TRIGGER_BUTTONS, TRIGGER_FAMILIES):
        run = ", ".join("stop:%s rgb(%d, %d, %d)" % ((pos,) + rgb) for pos, rgb in zip(("0", "0.5", "1"), stops))
        families.append("QToolButton#%s { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, %s); }" % (name, run))
    return dict(
        swatches="\n".join("QToolButton#toolButton_color_%d { background-color: %s; }" % (i, c)
                           for i, c in enumerate(SWATCHES)),
        swatches_off="\n".join("QToolButton#toolButton_color_%d:disabled { background-color: %s; }"
                               % (i, mix(c, palette["panel"], 0.2)) for i, c in enumerate(SWATCHES[:9])),
        trigger_families="\n".join(families))


DEVICELIGHT = """/* Lighting page: modes, brightness, speed, direction, colour. */
#DeviceLightClass { background: transparent; }
QWidget#widget_modePanel, QWidget#widget_effectPanel, QWidget#widget_colorPanel { background-color: $panel; border: 1px solid $border; border-radius: 10px; }
QWidget#widget_lightmodeArea, QWidget#Widget_LightModeList { background: transparent; border: none; }
QScrollArea#scrollArea_lightmode { border: none; }
QLabel { background: transparent; border: none; color: $text; font-size: 14px; }
QLabel#label_lightmode, QLabel#label_color { font-size: 15px; font-weight: bold; }
QLabel#label_6, QLabel#label_7, QLabel#label_8, QLabel#label_9, QLabel#label_10 { color: $muted; font-size: 12px; }
QLabel#label_lighnessPercent { color: $accent; font-weight: bold; min-width: 44px; }
QLabel:disabled, QLabel#label_lighnessPercent:disabled { color: $off; }

/* Mode buttons: the mode's picture above its name; the current mode is the one that cannot be pressed. */
QWidget#Widget_LightModeList QPushButton { background-color: $button; background-repeat: no-repeat; background-position: top center;
  background-origin: border; color: $text; border: 1px solid $border; border-radius: 8px; font-size: 13px;
  padding: 40px 4px 6px 4px; min-width: 96px; min-height: 26px; }
QWidget#Widget_LightModeList QPushButton:hover { border-color: $accent; }
QWidget#Widget_LightModeList QPushButton:pressed, QWidget#Widget_LightModeList QPushButton:disabled { background-color: $current;
  color: $accent; border: 2px solid $accent; font-weight: bold; }

""" + COMMON["SLIDER"] + """
QSlider#horizontalSlider_fx { min-height: 24px; }
QSlider#horizontalSlider_fx::groove:horizontal { height: 24px; background: transparent; }
QSlider#horizontalSlider_fx::sub-page:horizontal, QSlider#horizontalSlider_fx::add-page:horizontal { background: transparent; }
QSlider#horizontalSlider_fx::handle:horizontal { width: 12px; height: 12px; margin: 3px 0; background: $panel; border: 3px solid $accent; border-radius: 9px; }
QSlider#horizontalSlider_fx::handle:horizontal:disabled { border-color: $off; }
/* The page gives the track only to the enabled slider; a disabled one shows it greyed. */
QSlider#horizontalSlider_fx:disabled { border-image: url(./images/control/fx_off_$theme.png); }

QCheckBox#checkBox_rgb { spacing: 0; background: transparent; }
QCheckBox#checkBox_rgb::indicator { width: 20px; height: 20px; border: 2px solid $box; border-radius: 5px; background-color: $input; }
QCheckBox#checkBox_rgb::indicator:hover { border-color: $accent; }
QCheckBox#checkBox_rgb::indicator:checked { background-color: $accent; border-color: $accent; image: url(./images/control/check.svg); }
QCheckBox#checkBox_rgb::indicator:disabled { background-color: $window; border-color: $border; }
QCheckBox#checkBox_rgb::indicator:checked:disabled { background-color: $off; border-color: $off; }

/* Colour families of the trigger effect: each swatch runs from the family's resting colour through
   its middle to its peak; the current family wears a ring in the accent colour. */
QToolButton#toolButton, QToolButton#toolButton_2, QToolButton#toolButton_3, QToolButton#toolButton_4 { min-width: 52px; min-height: 24px;
  padding: 2px; border: 1px solid $border; border-radius: 8px; background-origin: content; background-clip: content; }
$trigger_families
QToolButton#toolButton:hover, QToolButton#toolButton_2:hover, QToolButton#toolButton_3:hover, QToolButton#toolButton_4:hover { border-color: $accent; }
QToolButton#toolButton:checked, QToolButton#toolButton_2:checked, QToolButton#toolButton_3:checked, QToolButton#toolButton_4:checked
{ padding: 1px; border: 2px solid $accent; }

/* Music sub-modes and custom colour slots: numbered buttons; the current music sub-mode cannot be pressed. */
QToolButton#music_grooves_mode1, QToolButton#music_grooves_mode2, QToolButton#music_grooves_mode3, QToolButton#music_grooves_mode4,
QToolButton#music_grooves_mode5, QToolButton#toolButton_custom_0, QToolButton#toolButton_custom_1, QToolButton#toolButton_custom_2,
QToolButton#toolButton_custom_3, QToolButton#toolButton_custom_4 { min-width: 30px; min-height: 28px; background-color: $button;
  color: $text; border: 1px solid $border; border-radius: 6px; font-size: 13px; }
QToolButton#music_grooves_mode1:hover, QToolButton#music_grooves_mode2:hover, QToolButton#music_grooves_mode3:hover,
QToolButton#music_grooves_mode4:hover, QToolButton#music_grooves_mode5:hover, QToolButton#toolButton_custom_0:hover,
QToolButton#toolButton_custom_1:hover, QToolButton#toolButton_custom_2:hover, QToolButton#toolButton_custom_3:hover,
QToolButton#toolButton_custom_4:hover { border-color: $accent; }
QToolButton#music_grooves_mode1:disabled, QToolButton#music_grooves_mode2:disabled, QToolButton#music_grooves_mode3:disabled,
QToolButton#music_grooves_mode4:disabled, QToolButton#music_grooves_mode5:disabled { background-color: $accent; color: $on_accent; border-color: $accent; }

/* Colour picture, shade bar and colour fields. */
QPushButton#pushButton_13 { border-image: url(./images/control/palette.svg); border-radius: 8px; }
QPushButton#pushButton_danse { border: 1px solid $border; border-radius: 6px; }
/* The page gives the shade bar its colour only while it is enabled; disabled pickers show no colour. */
QPushButton#pushButton_13:disabled { border-image: url(./images/control/palette_off_$theme.svg); }
QPushButton#pushButton_danse:disabled { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 $panel, stop:1 $off); }
QPushButton#pushButton_CurColor { border: 1px solid $border; border-radius: 4px; }
QLineEdit { background-color: $input; color: $text; border: 1px solid $border; border-radius: 6px; padding: 0 8px;
  min-height: 28px; max-width: 96px; font-size: 14px; selection-background-color: $accent; selection-color: $on_accent; }
QLineEdit:focus { border: 2px solid $accent; }
QLineEdit:disabled { color: $off; }
QLineEdit#lineEdit_Hex { font-weight: bold; }
/* While enabled the hex field's background is the colour it shows: dark text on light colours, white
   on dark ones. Disabled, it shows no colour and looks like the other disabled fields. */
QLineEdit#lineEdit_Hex[lightColour="true"] { color: $ink; }
QLineEdit#lineEdit_Hex[lightColour="false"] { color: #ffffff; }
QLineEdit#lineEdit_Hex[lightColour="true"]:disabled, QLineEdit#lineEdit_Hex[lightColour="false"]:disabled { color: $off; }

/* Colour swatches; a swatch's background is the colour it applies. */
QToolButton#toolButton_color_0, QToolButton#toolButton_color_1, QToolButton#toolButton_color_2, QToolButton#toolButton_color_3,
QToolButton#toolButton_color_4, QToolButton#toolButton_color_5, QToolButton#toolButton_color_6, QToolButton#toolButton_color_7,
QToolButton#toolButton_color_8, QToolButton#toolButton_color_9, QToolButton#toolButton_color_10, QToolButton#toolButton_color_11
{ min-width: 24px; max-width: 24px; min-height: 24px; max-height: 24px; border: 1px solid $border; border-radius: 12px; }
$swatches
QToolButton#toolButton_color_0:hover, QToolButton#toolButton_color_1:hover, QToolButton#toolButton_color_2:hover,
QToolButton#toolButton_color_3:hover, QToolButton#toolButton_color_4:hover, QToolButton#toolButton_color_5:hover,
QToolButton#toolButton_color_6:hover, QToolButton#toolButton_color_7:hover, QToolButton#toolButton_color_8:hover
{ border: 2px solid $accent; }
QToolButton#toolButton_color_0:disabled, QToolButton#toolButton_color_1:disabled, QToolButton#toolButton_color_2:disabled,
QToolButton#toolButton_color_3:disabled, QToolButton#toolButton_color_4:disabled, QToolButton#toolButton_color_5:disabled,
QToolButton#toolButton_color_6:disabled, QToolButton#toolButton_color_7:disabled, QToolButton#toolButton_color_8:disabled
{ border-color: $border; }
$swatches_off

QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }
QScrollBar::handle:vertical { background: $scroll; border-radius: 3px; min-height: 30px; }
QScrollBar::handle:vertical:hover { background: $muted; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"""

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
        "/* The content below the selector bar scrolls where the screen is smaller than the page. */",
        "QWidget#pageContent { background: transparent; }",
        COMMON["PAGE_AREA"],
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
        "/* Shown in place of the categories while the keyboard's keys are not known. */",
        "QLabel#label_KeysWaiting { background: transparent; color: $muted; font-size: 16px; padding: 24px; }",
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
    "devicelight": DEVICELIGHT,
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
        values = dict(palette, theme=theme, **LIGHT_PAGE[theme], **light_page_values(palette))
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
        # The lighting page's disabled colour picture and direction track.
        control = os.path.join(DATA, "images", "control")
        with open(os.path.join(control, "palette_off_%s.svg" % theme), "w", encoding="ascii") as f:
            f.write(LIGHT_PICTURES["palette_svg"](veil=palette["panel"]))
        with open(os.path.join(control, "fx_off_%s.png" % theme), "wb") as f:
            f.write(LIGHT_PICTURES["fx_track_png"](flat=LIGHT_PAGE[theme]["off"]))


if __name__ == "__main__":
    main()
