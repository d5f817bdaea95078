#!/usr/bin/env python3
"""Writes the style sheets of the pages around a keyboard's settings (the page selector bar, the
keyboard picture, the profile list, the macro page and the LCD page) for the three colour themes.

The palettes are those of the common widgets (make-widget-styles.py); a few colours of a page's own
stand beside them. The result goes to data/UiResources/<theme>/<style name>.qss. Run it again after
changing a template: python3 scripts/make-page-styles.py
"""

import os
import runpy
from string import Template

HERE = os.path.dirname(os.path.abspath(__file__))
COMMON = runpy.run_path(os.path.join(HERE, "make-widget-styles.py"), run_name="widget_styles")
PALETTES = COMMON["PALETTES"]
ROOT = COMMON["ROOT"]

# The colours of a page's own, by style name and theme.
OWN_COLOURS = {
    "devicepictureset": {
        "light": dict(off="#b0b6bf", well="#f5f6f8", screen="#111318", button_hover="#eef1f5", button_down="#e8effd", button_off="#f3f4f6"),
        "dark": dict(off="#5b616b", well="#1b1d22", screen="#0c0d10", button_hover="#2f333b", button_down="#2a3b5c", button_off="#2a2d33"),
        "pink": dict(off="#d3b3c0", well="#fff5f8", screen="#1d1418", button_hover="#fdeef3", button_down="#fde0ea", button_off="#fbf0f4"),
    },
    "devicemacro": {
        "light": dict(accent_deep="#2a62d3", ink_off="#c3c7ce", well="#f6f7f9", note="#fff7e6", note_edge="#f5c46b"),
        "dark": dict(accent_deep="#3f7df0", ink_off="#5b616b", well="#1d2025", note="#3a3222", note_edge="#8a6d2f"),
        "pink": dict(accent_deep="#d64a7d", ink_off="#dcbcc8", well="#fff6f9", note="#fff0f5", note_edge="#e8588c"),
    },
    "deviceprofile": {
        "light": dict(accent_press="#2358c8", ink_off="#c3c7ce"),
        "dark": dict(accent_press="#3a72e0", ink_off="#5c626c"),
        "pink": dict(accent_press="#d0447a", ink_off="#d7b3c1"),
    },
    "devicefuncbut": {
        "light": dict(),
        "dark": dict(),
        "pink": dict(),
    },
    "devicemodule": {
        "light": dict(key_hover="rgba(47, 111, 237, 60)", key_down="rgba(47, 111, 237, 80)", key_checked="rgba(47, 111, 237, 110)"),
        "dark": dict(key_hover="rgba(79, 140, 255, 60)", key_down="rgba(79, 140, 255, 80)", key_checked="rgba(79, 140, 255, 110)"),
        "pink": dict(key_hover="rgba(232, 88, 140, 60)", key_down="rgba(232, 88, 140, 80)", key_checked="rgba(232, 88, 140, 110)"),
    },
}

STYLES = {
    "devicepictureset": """/* LCD screen page: the editing area (thumbnails, board, pen tools) over the mode area. */
#DeviceScreenSetClass, QWidget#Widget_Picture { background: transparent; }
QWidget#widget_2, QWidget#Screen_Set_Widget { background-color: $panel; border: 1px solid $border; border-radius: 10px; }
QWidget#stackedWidget, QWidget#page, QWidget#page_2, QWidget#page_3, QWidget#page_4, QWidget#layoutWidget_4,
QWidget#layoutWidget_3, QWidget#layoutWidget_6, QWidget#layoutWidget_7, QWidget#layoutWidget, QWidget#layoutWidget1,
QWidget#layoutWidget2, QWidget#verticalLayoutWidget { background: transparent; border: none; }
QLabel { background: transparent; border: none; color: $text; font-size: 13px; }
QLabel:disabled { color: $off; }
QLabel#label_attr, QLabel#label_3, QLabel#label, QLabel#label_2 { font-size: 14px; font-weight: bold; }
QLabel#label_Frame_num, QLabel#label_FPS { color: $muted; }

/* The thumbnails and the board stack. */
QListView#thumbnailArea { background-color: $well; border: 1px solid $border; border-radius: 8px; }
QPushButton#screenFrameThumbnail { background-color: $screen; border: 2px solid $border; border-radius: 4px; padding: 0; }
QPushButton#screenFrameThumbnail:hover { border-color: $accent; }
QPushButton#screenFrameThumbnail:disabled { border: 2px solid $accent; }
QPushButton#screenFrameCurrent { background: transparent; border: 3px solid $accent; border-radius: 9px; padding: 0; }
QPushButton#screenFrameFocus { background: transparent; border: 2px dashed $text; border-radius: 13px; padding: 0; }
QStackedWidget#boardStack { background: transparent; border: none; }
QWidget#boardContainer { background-color: $screen; border: none; }
QLabel#drawingBoard { background-color: $screen; border: none; }

/* Buttons. */
QPushButton { background-color: $panel; color: $text; border: 1px solid $border; border-radius: 6px; padding: 4px 12px; font-size: 13px; }
QPushButton:hover { background-color: $button_hover; border-color: $accent; }
QPushButton:pressed { background-color: $button_down; }
QPushButton:disabled { background-color: $button_off; color: $off; border-color: $border; }
QPushButton#pushButton_save_pic_to_device, QPushButton#pushButton_save_gif_to_device { background-color: $accent; color: $on_accent; border-color: $accent; font-weight: bold; }
QPushButton#pushButton_save_pic_to_device:hover, QPushButton#pushButton_save_gif_to_device:hover { background-color: $accent; border-color: $text; }
QPushButton#pushButton_save_pic_to_device:disabled, QPushButton#pushButton_save_gif_to_device:disabled { background-color: $button_off; color: $off; border-color: $border; }
QPushButton#pushButton_Frame_Set, QPushButton#pushButton_Pic_Set, QPushButton#pushButton_File_Upload, QPushButton#pushButton_Other_Set {
  background-color: transparent; border: none; border-radius: 6px; text-align: left; padding-left: 14px; font-size: 14px; }
QPushButton#pushButton_Frame_Set:hover, QPushButton#pushButton_Pic_Set:hover, QPushButton#pushButton_Other_Set:hover { background-color: $button_hover; }
QPushButton#pushButton_Frame_Set:disabled, QPushButton#pushButton_Pic_Set:disabled, QPushButton#pushButton_File_Upload:disabled,
QPushButton#pushButton_Other_Set:disabled { background-color: $button_down; color: $accent; font-weight: bold; }
QPushButton#pushButton_pen { border: 2px solid $border; border-radius: 6px; padding: 0; }
QPushButton#pushButton_undo { image: url(./images/screen/undo_$theme.svg); padding: 5px; }
QPushButton#pushButton_redo { image: url(./images/screen/redo_$theme.svg); padding: 5px; }
QPushButton#pushButton_tip { image: url(./images/screen/tip_$theme.svg); background: transparent; border: none; padding: 0; }
QPushButton#pushButton_default_pic, QPushButton#pushButton_default_gif { image: url(./images/screen/reset_$theme.svg); padding: 5px; }
QPushButton#pushButton_prev_pic, QPushButton#pushButton_prev_gif { image: url(./images/screen/preview_$theme.svg); padding: 5px; }

/* The page's message boxes. */
QMessageBox { background-color: $panel; border: 1px solid $border; }

/* Fields. */
QComboBox { background-color: $panel; color: $text; border: 1px solid $border; border-radius: 6px; padding: 2px 8px; font-size: 13px; }
QComboBox:hover { border-color: $accent; }
QComboBox:disabled { color: $off; background-color: $button_off; }
QComboBox::drop-down { border: none; width: 18px; }
QComboBox::down-arrow { image: url(./images/dialog/arrow_$theme.svg); width: 10px; height: 10px; }
QComboBox QAbstractItemView { background-color: $panel; color: $text; border: 1px solid $border; selection-background-color: $accent; selection-color: $on_accent; }
QComboBox#comboBox_Pen_Size { padding: 0 4px; }
QCheckBox { background: transparent; color: $text; }
QCheckBox::indicator { width: 16px; height: 16px; border: 1px solid $border; border-radius: 4px; background-color: $panel; }
QCheckBox::indicator:checked { background-color: $accent; border-color: $accent; image: url(./images/control/check.svg); }
QCheckBox::indicator:disabled { background-color: $button_off; }
""" + COMMON["SLIDER"] + """
""" + COMMON["SCROLLBAR"],
    "devicemacro": """/* Macro page: the macro list on the left, the recorded actions and the recording controls on the right. */
#DeviceMacroClass, QWidget#widget_Macro { background: transparent; }
QWidget#widget_MacroName { background-color: $panel; border: 1px solid $border; border-radius: 10px; }
QWidget#widget_MacroActon { background-color: $panel; border: 1px solid $border; border-radius: 10px; }
QWidget#widget_3, QWidget#widget_5 { background: transparent; border: none; }
QLabel#macro_name_label { background: transparent; border: none; color: $text; font-size: 15px; font-weight: bold; }
QLabel#label_2 { background: transparent; border: none; color: $muted; font-size: 13px; }
QLabel#ownMacrosNote, QLabel#undecidedMacrosNote { background-color: $note; border: 1px solid $note_edge; border-radius: 6px; color: $text; font-size: 14px; padding: 8px 12px; margin: 0 11px 8px 11px; }
QPushButton#addMacroModeBtn, QPushButton#importMacroModeBtn, QPushButton#recordMacroBtn, QPushButton#stopMacroBtn, QPushButton#delMacroActionBtn {
  min-width: 30px; max-width: 30px; min-height: 30px; max-height: 30px; border: none; border-radius: 15px; background-color: $accent; }
QPushButton#addMacroModeBtn:hover, QPushButton#importMacroModeBtn:hover, QPushButton#recordMacroBtn:hover, QPushButton#stopMacroBtn:hover, QPushButton#delMacroActionBtn:hover { background-color: $accent_deep; }
QPushButton#addMacroModeBtn { image: url(./images/macro/add.svg); }
QPushButton#importMacroModeBtn { image: url(./images/macro/import.svg); }
QPushButton#recordMacroBtn { image: url(./images/macro/record.svg); background-color: $muted; }
QPushButton#recordMacroBtn:checked { background-color: $accent; border: 2px solid #ff4d4f; }
QPushButton#stopMacroBtn { image: url(./images/macro/stop.svg); }
QPushButton#delMacroActionBtn { image: url(./images/macro/clear.svg); }
QRadioButton#fixTimeRadioBtn { background: transparent; color: $text; font-size: 14px; spacing: 6px; }
QRadioButton#fixTimeRadioBtn::indicator { width: 14px; height: 14px; border-radius: 9px; border: 2px solid $border; background-color: $input; }
QRadioButton#fixTimeRadioBtn::indicator:hover { border-color: $accent; }
QRadioButton#fixTimeRadioBtn::indicator:checked { border: 5px solid $accent; width: 8px; height: 8px; background-color: $on_accent; }
QLineEdit#delayLineEdit { background-color: $input; color: $text; border: 1px solid $border; border-radius: 6px; padding: 0 8px; min-height: 28px;
  selection-background-color: $accent; selection-color: $on_accent; font-size: 13px; }
QLineEdit#delayLineEdit:focus { border: 2px solid $accent; }
QLineEdit#delayLineEdit:disabled { color: $ink_off; }
QPushButton#saveMacroBtn { background-color: $accent; color: $on_accent; border: none; border-radius: 6px; font-size: 14px; min-width: 90px; min-height: 30px; }
QPushButton#saveMacroBtn:hover { background-color: $accent_deep; }
QPushButton#saveMacroBtn:disabled { background-color: $hover; color: $ink_off; }
QScrollArea#scrollArea { background-color: $well; border: 1px solid $border; border-radius: 8px; }
QWidget#scrollAreaWidgetContents, QWidget#macroActionWidget { background-color: $well; }
QWidget#CMacroActionItemClass { background: transparent; }
QPushButton#ActionTextBtn { background-color: $input; color: $text; border: 1px solid $border; border-radius: 8px; font-size: 10px; }
QPushButton#ActionTextBtn:hover { border-color: $accent; }
QPushButton#ActionTextBtn:checked { background-color: $accent; color: $on_accent; border-color: $accent; }
QPushButton#UpAction, QPushButton#DownAction { border: none; border-radius: 3px; }
QPushButton#UpAction { background-color: #f5a524; }
QPushButton#DownAction { background-color: #22b07d; }
QLineEdit#DelayTime { background-color: $input; color: $text; border: 1px solid $border; border-radius: 6px; selection-background-color: $accent; selection-color: $on_accent; }
QLineEdit#DelayTime:focus { border: 2px solid $accent; }
QWidget#CMacroActionItemClass QLabel#label { background: transparent; color: $muted; }
QMenu { background-color: $panel; color: $text; border: 1px solid $border; border-radius: 6px; padding: 4px; }
QMenu::item { padding: 6px 22px; border-radius: 4px; }
QMenu::item:selected { background-color: $accent; color: $on_accent; }
""" + COMMON["SCROLLBAR"],
    "deviceprofile": """/* Profile list beside a keyboard's page: the title with the add and import buttons, the list, the window buttons and the row menu. */
DeviceProfile { background-color: $panel; }
QWidget#Widget_DeviceProfile { background: transparent; }
QLabel#label_FwProfile { background: transparent; border: none; color: $text; font-size: 16px; font-weight: bold; }
QPushButton#pushButton_AddProfile { background-color: transparent; border: 1px solid $border; border-radius: 6px; image: url(./images/profile/add_$theme.svg); padding: 4px; }
QPushButton#pushButton_ImportProfile { background-color: transparent; border: 1px solid $border; border-radius: 6px; image: url(./images/profile/import_$theme.svg); padding: 4px; }
QPushButton#pushButton_AddProfile:hover, QPushButton#pushButton_ImportProfile:hover { background-color: $hover; border-color: $accent; }
QPushButton#pushButton_AddProfile:pressed, QPushButton#pushButton_ImportProfile:pressed { background-color: $accent_soft; }
QWidget#tableWidget_profileList { background: transparent; border: none; }
QLabel#label, QLabel#label_2, QLabel#label_3, QLabel#label_4, QLabel#label_5, QLabel#label_6 { background: transparent; border: none; }
QPushButton#pushButton_Update, QPushButton#pushButton_Setting, QPushButton#pushButton_KeyTest { background-color: transparent; color: $accent; border: 1px solid $accent; border-radius: 16px; font-size: 14px; font-weight: bold; min-height: 32px; padding: 0 14px; }
QPushButton#pushButton_Update:hover, QPushButton#pushButton_Setting:hover, QPushButton#pushButton_KeyTest:hover { background-color: $accent; color: $on_accent; }
QPushButton#pushButton_Update:pressed, QPushButton#pushButton_Setting:pressed, QPushButton#pushButton_KeyTest:pressed { background-color: $accent_press; border-color: $accent_press; color: $on_accent; }
QMenu { background-color: $panel; color: $text; border: 1px solid $border; border-radius: 8px; padding: 4px; font-size: 14px; }
QMenu::item { background: transparent; padding: 6px 22px 6px 14px; border-radius: 5px; }
QMenu::item:selected { background-color: $hover; color: $accent; }
QMenu::item:disabled { color: $ink_off; }""",
    "devicefuncbut": """/* Page selector bar: one tab per page of the keyboard. */
#DeviceFuncButClass { background: transparent; }
QWidget#horizontalWidget_border { background-color: $panel; border: 1px solid $border; border-radius: 10px; }
QWidget#horizontalWidget_border QPushButton { background: transparent; color: $muted; border: none; border-bottom: 3px solid transparent;
  font-size: 15px; font-weight: bold; min-height: 34px; padding: 0 18px; }
QWidget#horizontalWidget_border QPushButton:hover { color: $text; }
QWidget#horizontalWidget_border QPushButton:checked, QWidget#horizontalWidget_border QPushButton:pressed { color: $accent; border-bottom: 3px solid $accent; }""",
    "devicemodule": """/* Keyboard picture: the key buttons lie over the keyboard's picture; their LEDs frame them. */
#DeviceModuleClass { background: transparent; }
DeviceModule QPushButton { background: transparent; border: none; border-radius: 6px; color: $text; font-size: 12px; }
DeviceModule QPushButton:hover { background-color: $key_hover; }
DeviceModule QPushButton:pressed { background-color: $key_down; border: 2px solid $accent; }
DeviceModule QPushButton:checked { background-color: $key_checked; border: 2px solid $accent; }
DeviceModule QPushButton:disabled { background-color: rgba(0, 0, 0, 90); }""",
}



def main():
    for theme, palette in PALETTES.items():
        folder = os.path.join(ROOT, theme)
        os.makedirs(folder, exist_ok=True)
        for name, template in STYLES.items():
            values = dict(palette, theme=theme, **OWN_COLOURS[name][theme])
            with open(os.path.join(folder, name + ".qss"), "w", encoding="latin-1") as f:
                f.write(Template(template).substitute(values) + "\n")


if __name__ == "__main__":
    main()
