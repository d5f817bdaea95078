/*
 * Declares the form object that setupUi fills: a public raw pointer for each widget or layout
 * kept, each null until setupUi runs. The widgets belong to the Qt parent tree under the root
 * given to setupUi. This object therefore owns none of them and deletes nothing, and its pointers
 * are valid only while that root lives. Six layouts are kept as members; the other layouts setupUi
 * builds are locals owned by their widgets.
 */
#pragma once
// The form of the LCD page: the editing area (thumbnails, the board stack, frame counter, fit box,
// pen tools) above the mode area (mode buttons and the pages of picture mode, animation mode,
// the unused file page and the other settings). Every widget is reached by its object name.

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QCheckBox>
#include <QWidget>

class MySlider;

class Ui_DeviceScreenSetClass
{
public:
    // The root's own layout, with Widget_Picture in its only cell.
    QGridLayout* gridLayout_2 = nullptr;
    QWidget* Widget_Picture = nullptr;

    // Editing area.
    QWidget* widget_2 = nullptr;
    QWidget* verticalLayoutWidget = nullptr;
    // The thumbnail column's layout, which setupUi leaves empty.
    QVBoxLayout* pic_list_widget = nullptr;
    QWidget* layoutWidget = nullptr;
    // The board holder's layout, which setupUi leaves empty.
    QVBoxLayout* verticalLayout_center_wid = nullptr;
    QLabel* label_Frame_num = nullptr;
    QPushButton* pushButton_tip = nullptr;
    QWidget* layoutWidget2 = nullptr;
    QLabel* label_2 = nullptr;
    // After setupUi it holds two entries with empty text.
    QComboBox* comboBox_2 = nullptr;
    QWidget* layoutWidget1 = nullptr;
    QLabel* label_pen_color = nullptr;
    QPushButton* pushButton_pen = nullptr;
    QLabel* label_pen_size = nullptr;
    // Lists the texts 1 to 5, so index i is size i + 1.
    QComboBox* comboBox_Pen_Size = nullptr;
    QPushButton* pushButton_undo = nullptr;
    QPushButton* pushButton_redo = nullptr;

    // Mode area.
    QWidget* Screen_Set_Widget = nullptr;
    QWidget* layoutWidget_6 = nullptr;
    // The four mode buttons are checkable and auto-repeating, and setupUi lays them out left to
    // right in this order.
    QPushButton* pushButton_Frame_Set = nullptr;
    QPushButton* pushButton_Pic_Set = nullptr;
    QPushButton* pushButton_File_Upload = nullptr;
    QPushButton* pushButton_Other_Set = nullptr;
    // Pages by index: 0 is page (picture), 1 is page_2 (animation), 2 is page_3 (files), 3 is
    // page_4 (other settings).
    QStackedWidget* stackedWidget = nullptr;

    // Picture mode.
    QWidget* page = nullptr;
    QWidget* layoutWidget_4 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QPushButton* pushButton_upload = nullptr;
    QPushButton* pushButton_add = nullptr;
    QPushButton* pushButton_frame_reduce = nullptr;
    QPushButton* pushButton_clear = nullptr;
    QPushButton* pushButton_delete = nullptr;
    QLabel* label_attr = nullptr;
    QPushButton* pushButton_default_pic = nullptr;
    QPushButton* pushButton_prev_pic = nullptr;
    QLabel* label_Grayscale = nullptr;
    QCheckBox* checkBox_gray = nullptr;
    QLabel* label_vague = nullptr;
    QCheckBox* checkBox_vague = nullptr;
    QLabel* label_sharpening = nullptr;
    QCheckBox* checkBox_sharpening = nullptr;
    QLabel* label_brigh = nullptr;
    MySlider* Slider_brigh = nullptr;
    QLabel* label_Warm_tone = nullptr;
    MySlider* Slider_Warm_tone = nullptr;
    QLabel* label_Cool_tone = nullptr;
    MySlider* Slider_Cool_tone = nullptr;
    QLabel* label_saturation = nullptr;
    MySlider* Slider_saturation = nullptr;
    QPushButton* pushButton_save_pic_to_device = nullptr;

    // Animation mode.
    QWidget* page_2 = nullptr;
    QWidget* layoutWidget_3 = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    QPushButton* pushButton_upload_gif = nullptr;
    QPushButton* pushButton_frame_add_gif = nullptr;
    QPushButton* pushButton_frame_reduce_gif = nullptr;
    QPushButton* pushButton_clear_gif = nullptr;
    QPushButton* pushButton_del_gif = nullptr;
    QLabel* label_3 = nullptr;
    QPushButton* pushButton_default_gif = nullptr;
    QPushButton* pushButton_prev_gif = nullptr;
    QLabel* label_Grayscale_3 = nullptr;
    QCheckBox* checkBox_gray_gif = nullptr;
    QLabel* label_vague_3 = nullptr;
    QCheckBox* checkBox_vague_gif = nullptr;
    QLabel* label_sharpening_3 = nullptr;
    QCheckBox* checkBox_sharpening_gif = nullptr;
    QLabel* label_brigh_3 = nullptr;
    MySlider* Slider_brigh_gif = nullptr;
    QLabel* label_Warm_tone_3 = nullptr;
    MySlider* Slider_Warm_tone_gif = nullptr;
    QLabel* label_Cool_tone_3 = nullptr;
    MySlider* Slider_Cool_tone_gif = nullptr;
    QLabel* label_saturation_3 = nullptr;
    MySlider* Slider_saturation_gif = nullptr;
    QPushButton* pushButton_save_gif_to_device = nullptr;
    QPushButton* pushButton_set_boot_anima = nullptr;
    QLabel* label = nullptr;
    // Names the animation the frame rate is for, above `comboBox`, which chooses it.
    QLabel* label_animation_target = nullptr;
    QComboBox* comboBox = nullptr;
    MySlider* horizontalSlider_set_frame_rate = nullptr;
    // Starts with the text 12FPS.
    QLabel* label_FPS = nullptr;

    // File page (never shown).
    QWidget* page_3 = nullptr;
    QPushButton* pushButton = nullptr;
    QPushButton* pushButton_3 = nullptr;
    QPushButton* pushButton_17 = nullptr;
    QPushButton* pushButton_2 = nullptr;
    QPushButton* pushButton_4 = nullptr;
    QPushButton* pushButton_18 = nullptr;

    // Other settings.
    QWidget* page_4 = nullptr;
    QWidget* layoutWidget_7 = nullptr;
    QGridLayout* gridLayout_6 = nullptr;
    QPushButton* pushButton_switch_homepage = nullptr;
    QPushButton* pushButton_switch_pic = nullptr;
    QPushButton* pushButton_switch_gif = nullptr;
    QPushButton* pushButton_time_set = nullptr;
    QPushButton* pushButton_del_pic_device = nullptr;
    QPushButton* pushButton_del_gif_2 = nullptr;

    // Builds every widget under the given root, which must not be null. The root keeps any object
    // name it already has and is resized to 1264 by 784.
    void setupUi(QWidget* DeviceScreenSetClass);
};
