#!/usr/bin/env python3
"""Writes the style sheets of the common widgets and dialogs for the three colour themes.

One template per style name, one palette per theme; the result goes to
data/UiResources/<theme>/<style name>.qss. Run it again after changing a template or a palette:
python3 scripts/make-widget-styles.py
"""

import os
from string import Template

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "UiResources")

PALETTES = {
    "light": dict(window="#f4f5f7", panel="#ffffff", text="#1f2329", muted="#6b7280", border="#dcdfe4",
                  hover="#eef1f5", accent="#2f6fed", accent_hover="#2459c9", accent_soft="#e3ecfd",
                  on_accent="#ffffff", input="#ffffff", danger="#d93f3f", disabled="#c3c7ce",
                  scroll="#c9cdd4", tip="#1f2329", on_tip="#ffffff", tip_edge="#1f2329"),
    "dark": dict(window="#1b1d22", panel="#25282e", text="#e7e9ec", muted="#9aa1ab", border="#3a3f48",
                 hover="#2f333b", accent="#4f8cff", accent_hover="#6b9fff", accent_soft="#2c3a55",
                 on_accent="#ffffff", input="#1d2025", danger="#ff6b6b", disabled="#4a4f58",
                 scroll="#4a4f58", tip="#0f1114", on_tip="#e7e9ec", tip_edge="#4a4f58"),
    "pink": dict(window="#fff5f8", panel="#ffffff", text="#4b2334", muted="#9b6b7e", border="#f2c9d7",
                 hover="#ffe9f0", accent="#e8588c", accent_hover="#d4467a", accent_soft="#fde0ea",
                 on_accent="#ffffff", input="#ffffff", danger="#d63a5a", disabled="#e9c3d0",
                 scroll="#efbfd0", tip="#4b2334", on_tip="#ffffff", tip_edge="#4b2334"),
}

# Shared pieces: a primary (filled) and a secondary (outlined) button, a text field, a scroll bar.
PRIMARY = """{ background-color: $accent; color: $on_accent; border: 1px solid $accent; border-radius: 6px; font-size: 14px; }
$sel:hover { background-color: $accent_hover; border-color: $accent_hover; }
$sel:pressed { background-color: $accent_hover; padding-top: 1px; }"""
SECONDARY = """{ background-color: $panel; color: $text; border: 1px solid $border; border-radius: 6px; font-size: 14px; }
$sel:hover { background-color: $hover; border-color: $accent; }
$sel:pressed { background-color: $accent_soft; }"""
FIELD = """{ background-color: $input; color: $text; border: 1px solid $border; border-radius: 6px; padding: 0 8px;
  selection-background-color: $accent; selection-color: $on_accent; font-size: 14px; }
$sel:focus { border: 2px solid $accent; }"""
SCROLLBAR = """QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }
QScrollBar::handle:vertical { background: $scroll; border-radius: 2px; min-height: 30px; }
QScrollBar::handle:vertical:hover { background: $muted; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 2px; }
QScrollBar::handle:horizontal { background: $scroll; border-radius: 2px; min-width: 30px; }
QScrollBar::handle:horizontal:hover { background: $muted; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }
QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }"""
# A horizontal slider: a thin groove filled with the accent up to a round handle that stays whole at
# both ends; greyed ($off) while disabled.
SLIDER = """QSlider::groove:horizontal { height: 6px; background: $border; border-radius: 3px; }
QSlider::sub-page:horizontal { background: $accent; border-radius: 3px; }
QSlider::add-page:horizontal { background: $border; border-radius: 3px; }
QSlider:horizontal { min-height: 22px; }
QSlider::handle:horizontal { width: 12px; height: 12px; margin: -6px 0; background: $panel; border: 3px solid $accent; border-radius: 9px; }
QSlider::sub-page:horizontal:disabled { background: $off; }
QSlider::handle:horizontal:disabled { border-color: $off; }"""

# A place that scrolls a page (DevicePageArea): the window's background around the page and thin
# scroll bars. Part of the sheet of every window that holds one, so it follows the window's theme.
PAGE_AREA = "\n".join([
    "DevicePageArea, QWidget#DevicePageAreaViewport { background-color: $window; border: none; }",
    SCROLLBAR.replace("QScrollBar", "QScrollBar#pageAreaScrollBar"),
])


# The key test window's buttons: a smaller text, kept clear of the borders (the buttons grow to it).
KEY_TEST_BUTTON_TEXT = "font-size: 13px; padding: 0 10px;"


def piece(selector, body):
    return selector + " " + body.replace("$sel", selector)


STYLES = {
    "ComKeyWidget": "\n".join([
        "/* Combination-key editor: eight modifier buttons, the plus sign and the key field. */",
        "#VnComKeyWidgetClass { background: transparent; }",
        "#VnComKeyWidgetClass QPushButton { background-color: $panel; color: $text; border: 1px solid $border;"
        " border-radius: 6px; font-size: 11px; }",
        "#VnComKeyWidgetClass QPushButton:hover { border-color: $accent; background-color: $hover; }",
        "#VnComKeyWidgetClass QPushButton:checked, #VnComKeyWidgetClass QPushButton:pressed"
        " { background-color: $accent; color: $on_accent; border-color: $accent; }",
        "QLabel#label { color: $muted; font-size: 28px; font-weight: bold; }",
        piece("QLineEdit#keyInfoEdit", FIELD.replace("padding: 0 8px", "padding: 0 4px")),
        "QLineEdit#keyInfoEdit { font-size: 13px; }",
    ]),
    "VnMacroSelectKeyWidget": "\n".join([
        "/* Macro key selector: the grid of macros and the row of play styles. */",
        "#VnMacroSelectKeyWidgetClass { background: transparent; }",
        "QScrollArea#scrollArea { background: transparent; border: none; }",
        "QScrollArea#scrollArea QAbstractScrollArea::corner { background: transparent; }",
        "QWidget#scrollAreaWidgetContents, QWidget#macroWidget { background: transparent; }",
        "#macroWidget QPushButton { background-color: $panel; color: $text; border: 1px solid $border;"
        " border-radius: 8px; font-size: 14px; padding: 0 10px; }",
        "#macroWidget QPushButton:hover { background-color: $hover; border-color: $accent; }",
        "#macroWidget QPushButton:checked { background-color: $accent_soft; color: $accent;"
        " border: 2px solid $accent; font-weight: bold; }",
        "QWidget#widget_PlayStyle { background-color: $panel; border: 1px solid $border; border-radius: 10px; }",
        "QLabel#labelTips, QLabel#labelNumber { background: transparent; border: none; color: $text; font-size: 14px; }",
        "QLabel#labelNumber { color: $muted; }",
        "#widget_PlayStyle QPushButton { background-color: $panel; color: $text; border: 1px solid $border;"
        " border-radius: 6px; font-size: 13px; }",
        "#widget_PlayStyle QPushButton:hover { background-color: $hover; border-color: $accent; }",
        "#widget_PlayStyle QPushButton:checked { background-color: $accent; color: $on_accent; border-color: $accent; }",
        piece("QLineEdit#macroNumberLineEdit", FIELD),
        SCROLLBAR,
    ]),
    "VnTableWidget": "\n".join([
        "/* Name list of macros and profiles (set on the inner table). */",
        "QTableWidget { background-color: $panel; color: $text; border: none; outline: 0; font-size: 14px;"
        " selection-background-color: $accent_soft; selection-color: $text; }",
        "QTableWidget::item { border: none; padding-left: 12px; }",
        "QTableWidget::item:hover { background-color: $hover; }",
        "QTableWidget::item:selected { background-color: $accent_soft; color: $accent; font-weight: bold; }",
        "QTableWidget QWidget { background: transparent; }",
    ]),
    "BaseKitMenu": "\n".join([
        "/* Button menu: the pop-up, its buttons, rows of buttons and separators. */",
        "QMenu { background-color: $panel; border: 1px solid $border; border-radius: 8px; }",
        "QPushButton { background-color: transparent; color: $text; border: none; border-radius: 5px;"
        " padding: 6px 14px; min-height: 20px; min-width: 60px; text-align: left; font-size: 14px; }",
        "QPushButton:hover { background-color: $hover; color: $accent; }",
        "QPushButton:pressed { background-color: $accent_soft; }",
        "QPushButton:disabled { color: $disabled; }",
        "QWidget#VnMenuWidgetAction { background: transparent; }",
        "QWidget#VnMenuWidgetAction QPushButton { text-align: center; }",
        "QLabel#VnMenuLabelSeparator, QLabel#VnMenuLabelAction { background-color: $border; margin: 0 6px;"
        " min-height: 1px; max-height: 1px; }",
    ]),
    "VnMsgWnd": "\n".join([
        "/* Message box. */",
        "QDialog#VnMsgWndClass { background-color: $panel; border: 1px solid $border; }",
        "QWidget#widget, QWidget#widget_3, QWidget#widget_4, QWidget#iconWidget { background: transparent; }",
        "QWidget#widget_2 { background: transparent; border-bottom: 1px solid $border; }",
        "QLabel#msgTitle { color: $text; font-size: 17px; font-weight: bold; }",
        "QLabel#msgText { color: $text; font-size: 15px; padding: 0 10px; }",
        "QLabel#msgImage { image: none; }",
        "QLabel#msgIconInformation { image: url(./images/msgbox/information.png); }",
        "QLabel#msgIconWarning { image: url(./images/msgbox/warning.png); }",
        "QLabel#msgIconCritical { image: url(./images/msgbox/critical.png); }",
        "QLabel#msgIconQuestion { image: url(./images/msgbox/question.png); }",
        piece("QPushButton#okBtn", PRIMARY),
        piece("QPushButton#yesBtn", PRIMARY),
        piece("QPushButton#cancelBtn", SECONDARY),
        piece("QPushButton#noBtn", SECONDARY),
        piece("QPushButton#closeBtn", SECONDARY),
    ]),
    "VnEditNameWidget": "\n".join([
        "/* Rename box. */",
        "#VnEditNameWidgetClass { background-color: $panel; border: 1px solid $border; }",
        "QLabel#titleLabel { color: $text; font-size: 17px; font-weight: bold; padding-left: 6px; }",
        piece("QLineEdit#nameEdit", FIELD.replace("padding: 0 8px", "padding: 0 12px").replace("14px", "15px")),
        "QLabel#tipLabel, QLabel#tipLabelEmpty { color: $danger; font-size: 13px; }",
        piece("QPushButton#okButton", PRIMARY),
        piece("QPushButton#cancleButton", SECONDARY),
    ]),
    "devicetest": "\n".join([
        "/* Key test window: the keyboard with its controls above, the counts and the captured actions below. */",
        "#DeviceTestClass { background-color: $window; }",
        PAGE_AREA,
        "QWidget#centralWidget, QWidget#gridWidget_TestDevice, QWidget#horizontalWidget_Module,"
        " QWidget#verticalWidget_Output { background: transparent; }",
        "QWidget#gridWidget_KB { border-image: url(./images/keyboard/RGB-108K-Keyboard.svg); }",
        "QWidget#gridWidget_KB QPushButton { background-color: #3b3f47; color: #eef0f3; border: 1px solid #15171a;"
        " border-radius: 5px; font-size: 11px; }",
        "QWidget#gridWidget_KB QPushButton:pressed { background-color: #2f6fed; }",
        "QWidget#gridWidget_KB QPushButton:checked { background-color: #21b35b; color: #ffffff; }",
        piece("QPushButton#pushButton_Start", PRIMARY.replace("font-size: 14px;", KEY_TEST_BUTTON_TEXT)),
        "QPushButton#pushButton_Start:checked { background-color: $accent_hover; border-color: $accent_hover; }",
        piece("QPushButton#pushButton_Stop", SECONDARY.replace("font-size: 14px;", KEY_TEST_BUTTON_TEXT)),
        piece("QPushButton#pushButton_reset", SECONDARY.replace("font-size: 14px;", KEY_TEST_BUTTON_TEXT)),
        piece("QPushButton#pushButton_Default", SECONDARY.replace("font-size: 14px;", KEY_TEST_BUTTON_TEXT)),
        piece("QPushButton#pushButton_return", SECONDARY.replace("font-size: 14px;", KEY_TEST_BUTTON_TEXT)),
        "QWidget#verticalWidget_tip { background-color: $panel; border: 1px solid $border; border-radius: 8px; }",
        "QWidget#verticalWidget_tip QPushButton { border: 1px solid $border; border-radius: 4px; min-width: 22px;"
        " max-width: 22px; min-height: 22px; max-height: 22px; }",
        "QWidget#verticalWidget_tip QLabel { background: transparent; color: $text; font-size: 13px; }",
        "QWidget#verticalWidget_tip_2 { background-color: $panel; border: 1px solid $border; border-radius: 8px; }",
        "QLabel#label_Active_Count, QLabel#label_Press_Count { background: transparent; color: $muted; font-size: 13px; }",
        "QLabel#label_Active_Number, QLabel#label_Press_Number { background: transparent; color: $accent;"
        " font-size: 26px; font-weight: bold; }",
        "QListWidget#listWidget_Action { background-color: $panel; border: 1px solid $border; border-radius: 8px;"
        " outline: none; }",
        "#CTestActionItemClass { background: transparent; border-bottom: 1px solid $border; }",
        "#CTestActionItemClass QLabel { background: transparent; color: $muted; font-size: 12px; }",
        "#CTestActionItemClass QPushButton { background-color: $accent_soft; color: $text; border: none;"
        " border-radius: 4px; font-size: 13px; }",
        SCROLLBAR,
    ]),
}


def main():
    for theme, palette in PALETTES.items():
        folder = os.path.join(ROOT, theme)
        os.makedirs(folder, exist_ok=True)
        for name, template in STYLES.items():
            text = Template(template).substitute(palette) + "\n"
            with open(os.path.join(folder, name + ".qss"), "w", encoding="latin-1") as f:
                f.write(text)


if __name__ == "__main__":
    main()
