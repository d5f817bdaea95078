/*
 * Builds the LCD screen page's widget tree in code. setupUi creates every widget, gives each the
 * object name it is looked up by, stores it in the matching Ui_DeviceScreenSetClass member and
 * lays it out. Local helpers keep the repeated parts uniform: make sets the object name, button
 * and slider add sizes and cursors, and attributeColumn builds the identical attribute column of
 * picture and animation mode from a table of 17 names. setupUi works top-down, first the editing
 * area and then the mode area. The mode area's pages go into the stack in the order picture,
 * animation, file, other settings, which fixes their indices 0 to 3.
 */
#include "paneldeck/screen/devicescreensetform.h"

#include "paneldeck/screen/screenbuttonaccess.h"

#include "widgetkit/myslider.h"

#include <QSpacerItem>

namespace {

// Creates a T whose parent owns and deletes it, and gives it the object name read as Latin-1;
// every caller passes an ASCII literal.
template <typename T>
T* make(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Every push button on the page is made here. It gets no keyboard focus, a hand cursor, and a
// minimum height of 30 unless the caller passes another value: 0 for the fixed-size tip button, 40
// for the other-settings commands.
QPushButton* button(QWidget* parent, const char* name, int minHeight = 30)
{
    auto* b = make<QPushButton>(parent, name);
    b->setMinimumHeight(minHeight);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The attribute sliders share a fixed 140-pixel width so the four rows line up; the frame-rate
// slider is built without this helper and can grow with its row.
MySlider* slider(QWidget* parent, const char* name)
{
    auto* s = make<MySlider>(parent, name);
    s->setOrientation(Qt::Horizontal);
    s->setFixedWidth(140);
    s->setCursor(Qt::PointingHandCursor);
    return s;
}

// One mode's attribute column: caption, reset and preview buttons, then the three filters beside
// the four offsets.
struct AttributeWidgets
{
    // Each field holds the address of a form member, so attributeColumn can store each widget it
    // makes straight into the form. Braced initialisers at the call sites must list the addresses
    // in this field order.
    QLabel** caption;
    QPushButton** reset;
    QPushButton** preview;
    QLabel** checkLabels[3];
    QCheckBox** checks[3];
    QLabel** sliderLabels[4];
    MySlider** sliders[4];
};

// Returns the column's layout without a parent; it becomes owned once the caller adds it to a row.
// The names are read in a fixed order: 0 caption, 1 reset, 2 preview, then label and check box
// pairs at 3+2i and 4+2i (3 to 8), then label and slider pairs at 9+2i and 10+2i (9 to 16). For
// example, the last slider, i = 3, takes names[16].
QVBoxLayout* attributeColumn(QWidget* parent, const AttributeWidgets& w, const char* const names[17])
{
    auto* column = new QVBoxLayout();
    column->setSpacing(10);
    auto* top = new QHBoxLayout();
    *w.caption = make<QLabel>(parent, names[0]);
    *w.reset = button(parent, names[1]);
    (*w.reset)->setFixedSize(30, 30);
    *w.preview = button(parent, names[2]);
    (*w.preview)->setMinimumSize(75, 30);
    top->addWidget(*w.caption);
    // Keeps the caption at the left and pushes the reset and preview buttons to the right edge of
    // the column.
    top->addStretch(1);
    top->addWidget(*w.reset);
    top->addWidget(*w.preview);
    column->addLayout(top);

    auto* body = new QHBoxLayout();
    body->setSpacing(14);
    auto* checks = new QGridLayout();
    checks->setVerticalSpacing(12);
    // Three rows of filter label and check box, where row i takes names 3+2i and 4+2i.
    for (int i = 0; i < 3; ++i) {
        *w.checkLabels[i] = make<QLabel>(parent, names[3 + 2 * i]);
        *w.checks[i] = make<QCheckBox>(parent, names[4 + 2 * i]);
        (*w.checks[i])->setCursor(Qt::PointingHandCursor);
        checks->addWidget(*w.checkLabels[i], i, 0);
        checks->addWidget(*w.checks[i], i, 1);
    }
    // An empty fourth row takes all spare height, so the three filter rows stay packed at the top
    // instead of spreading out to match the four slider rows beside them.
    checks->setRowStretch(3, 1);
    auto* sliders = new QGridLayout();
    sliders->setVerticalSpacing(12);
    // Four offset rows beside the filters; since the sliders have a fixed width, the label column
    // decides how wide this grid is.
    for (int i = 0; i < 4; ++i) {
        *w.sliderLabels[i] = make<QLabel>(parent, names[9 + 2 * i]);
        *w.sliders[i] = slider(parent, names[10 + 2 * i]);
        sliders->addWidget(*w.sliderLabels[i], i, 0);
        sliders->addWidget(*w.sliders[i], i, 1);
    }
    body->addLayout(checks);
    body->addLayout(sliders);
    column->addLayout(body);
    // Spare height falls below the column's contents, so the caption row stays at the top.
    column->addStretch(1);
    return column;
}

// A mode's page shows its row of controls from the top, as wide as the page.
void fillPage(QWidget* page, QWidget* row)
{
    // The layout is installed on the page itself, so the page owns it. The stretch after the row
    // keeps the row at its natural height at the top, with a 4-pixel gap above it.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(row);
    layout->addStretch(1);
}

} // namespace

void Ui_DeviceScreenSetClass::setupUi(QWidget* root)
{
    // A root that already has a name keeps it; only an unnamed root gets the default.
    if (root->objectName().isEmpty())
        root->setObjectName(QStringLiteral("DeviceScreenSetClass"));
    // Sets the starting size only; the least size comes from the layouts built below.
    root->resize(1264, 784);
    gridLayout_2 = new QGridLayout(root);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(11, 11, 11, 11);
    // Widget_Picture fills the root grid's only cell and carries both areas.
    Widget_Picture = make<QWidget>(root, "Widget_Picture");
    gridLayout_2->addWidget(Widget_Picture, 0, 0);
    // The editing area over the mode area; each lays its parts out side by side, so the page asks
    // for the room its parts need (in every language) and its place scrolls where it has less.
    auto* areas = new QVBoxLayout(Widget_Picture);
    areas->setContentsMargins(0, 0, 0, 0);
    areas->setSpacing(11);

    // Editing area: the thumbnails, the board with the frame counter below it, the fit box and the
    // pen tools.
    widget_2 = make<QWidget>(Widget_Picture, "widget_2");
    areas->addWidget(widget_2);
    auto* editing = new QHBoxLayout(widget_2);
    editing->setContentsMargins(16, 16, 16, 16);
    editing->setSpacing(16);
    // The thumbnail column is fixed at 191 by 371. Its layout, pic_list_widget, starts empty, and
    // nothing in this method puts a widget into it.
    verticalLayoutWidget = make<QWidget>(widget_2, "verticalLayoutWidget");
    verticalLayoutWidget->setFixedSize(191, 371);
    pic_list_widget = new QVBoxLayout(verticalLayoutWidget);
    pic_list_widget->setObjectName(QStringLiteral("pic_list_widget"));
    pic_list_widget->setContentsMargins(0, 0, 0, 0);
    editing->addWidget(verticalLayoutWidget, 0, Qt::AlignTop);
    auto* boardColumn = new QVBoxLayout();
    boardColumn->setSpacing(8);
    // The board holder is fixed at 591 by 321. Its layout, verticalLayout_center_wid, is also left
    // empty by this method.
    layoutWidget = make<QWidget>(widget_2, "layoutWidget");
    layoutWidget->setFixedSize(591, 321);
    verticalLayout_center_wid = new QVBoxLayout(layoutWidget);
    verticalLayout_center_wid->setObjectName(QStringLiteral("verticalLayout_center_wid"));
    verticalLayout_center_wid->setContentsMargins(0, 0, 0, 0);
    // Parented to widget_2 but placed in the board column, centred under the board by the
    // alignment given to addWidget below.
    label_Frame_num = make<QLabel>(widget_2, "label_Frame_num");
    label_Frame_num->setMinimumSize(111, 31);
    label_Frame_num->setAlignment(Qt::AlignCenter);
    label_Frame_num->setFont(QFont(QStringLiteral("Arial"), 14));
    boardColumn->addWidget(layoutWidget);
    boardColumn->addWidget(label_Frame_num, 0, Qt::AlignHCenter);
    // Spare height goes under the counter, so the board and the counter stay at the top.
    boardColumn->addStretch(1);
    editing->addLayout(boardColumn);

    auto* tools = new QVBoxLayout();
    tools->setSpacing(16);
    pushButton_tip = button(widget_2, "pushButton_tip", 0);
    pushButton_tip->setFixedSize(25, 25);
    tools->addWidget(pushButton_tip);
    layoutWidget2 = make<QWidget>(widget_2, "layoutWidget2");
    auto* fit = new QVBoxLayout(layoutWidget2);
    fit->setContentsMargins(0, 0, 0, 0);
    label_2 = make<QLabel>(layoutWidget2, "label_2");
    comboBox_2 = make<QComboBox>(layoutWidget2, "comboBox_2");
    comboBox_2->setMinimumWidth(120);
    // Adds two entries whose text is empty here, so the box has indices 0 and 1 to choose from.
    comboBox_2->addItems({ QString(), QString() });
    fit->addWidget(label_2);
    fit->addWidget(comboBox_2);
    tools->addWidget(layoutWidget2);

    layoutWidget1 = make<QWidget>(widget_2, "layoutWidget1");
    auto* pen = new QGridLayout(layoutWidget1);
    pen->setContentsMargins(0, 0, 0, 0);
    pen->setVerticalSpacing(12);
    label_pen_color = make<QLabel>(layoutWidget1, "label_pen_color");
    pushButton_pen = button(layoutWidget1, "pushButton_pen");
    pushButton_pen->setFixedSize(40, 30);
    label_pen_size = make<QLabel>(layoutWidget1, "label_pen_size");
    // The pen-size box lists the texts 1 to 5, so index i stands for size i + 1.
    comboBox_Pen_Size = make<QComboBox>(layoutWidget1, "comboBox_Pen_Size");
    comboBox_Pen_Size->setFixedSize(52, 30);
    comboBox_Pen_Size->setFont(QFont(QStringLiteral("Arial"), 12));
    comboBox_Pen_Size->addItems({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                  QStringLiteral("5") });
    pushButton_undo = button(layoutWidget1, "pushButton_undo");
    pushButton_undo->setFixedWidth(40);
    pushButton_redo = button(layoutWidget1, "pushButton_redo");
    pushButton_redo->setFixedWidth(40);
    pen->addWidget(label_pen_color, 0, 0);
    pen->addWidget(pushButton_pen, 0, 1);
    pen->addWidget(label_pen_size, 1, 0);
    pen->addWidget(comboBox_Pen_Size, 1, 1);
    auto* history = new QHBoxLayout();
    history->addWidget(pushButton_undo);
    history->addWidget(pushButton_redo);
    history->addStretch(1);
    // The undo and redo row spans both grid columns (row 2, one row high, two columns wide), below
    // the colour and size rows.
    pen->addLayout(history, 2, 0, 1, 2);
    // Column 0, the labels, takes all spare width. This pushes the pen button and the size box to
    // the right edge at their fixed sizes.
    pen->setColumnStretch(0, 1);
    tools->addWidget(layoutWidget1);
    tools->addStretch(1);
    // Stretch factor 1 gives the tools column all of the editing area's spare width, because the
    // thumbnail column and the board holder have fixed sizes.
    editing->addLayout(tools, 1);

    // Mode area: the mode buttons in a row over the pages of the modes.
    Screen_Set_Widget = make<QWidget>(Widget_Picture, "Screen_Set_Widget");
    // Stretch factor 1 gives the mode area all spare height of Widget_Picture, while the editing
    // area keeps its natural height.
    areas->addWidget(Screen_Set_Widget, 1);
    auto* modeArea = new QVBoxLayout(Screen_Set_Widget);
    modeArea->setContentsMargins(16, 12, 16, 12);
    modeArea->setSpacing(10);
    layoutWidget_6 = make<QWidget>(Screen_Set_Widget, "layoutWidget_6");
    auto* modes = new QHBoxLayout(layoutWidget_6);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(8);
    // The first pair's explicit type fixes the element type of the initialiser list, so the other
    // braced pairs convert to it. Each slot is the address of the form member that the new button
    // is stored in.
    for (auto [slot, name] : { std::pair<QPushButton**, const char*>{ &pushButton_Frame_Set, "pushButton_Frame_Set" },
                               { &pushButton_Pic_Set, "pushButton_Pic_Set" },
                               { &pushButton_File_Upload, "pushButton_File_Upload" },
                               { &pushButton_Other_Set, "pushButton_Other_Set" } }) {
        *slot = button(layoutWidget_6, name);
        (*slot)->setCheckable(true);
        (*slot)->setAutoRepeat(true);
        screenbuttonaccess::pressable(*slot);
        (*slot)->setMinimumWidth(130);
        modes->addWidget(*slot);
    }
    modes->addStretch(1);
    modeArea->addWidget(layoutWidget_6);
    stackedWidget = make<QStackedWidget>(Screen_Set_Widget, "stackedWidget");
    // The stack takes the spare height under the mode buttons. Pages are added to it below in
    // index order 0 to 3.
    modeArea->addWidget(stackedWidget, 1);

    // Picture mode.
    page = make<QWidget>(stackedWidget, "page");
    layoutWidget_4 = make<QWidget>(page, "layoutWidget_4");
    fillPage(page, layoutWidget_4);
    auto* pictureRow = new QHBoxLayout(layoutWidget_4);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    pictureRow->setSpacing(14);
    gridLayout_3 = new QGridLayout();
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(12);
    pushButton_upload = button(layoutWidget_4, "pushButton_upload");
    pushButton_add = button(layoutWidget_4, "pushButton_add");
    pushButton_frame_reduce = button(layoutWidget_4, "pushButton_frame_reduce");
    pushButton_clear = button(layoutWidget_4, "pushButton_clear");
    pushButton_delete = button(layoutWidget_4, "pushButton_delete");
    // Upload sits alone at row 0, column 1, above the right column, so cell (0, 0) stays empty.
    gridLayout_3->addWidget(pushButton_upload, 0, 1);
    gridLayout_3->addWidget(pushButton_add, 1, 0);
    gridLayout_3->addWidget(pushButton_frame_reduce, 1, 1);
    gridLayout_3->addWidget(pushButton_clear, 2, 0);
    gridLayout_3->addWidget(pushButton_delete, 2, 1);
    // An empty fourth row takes spare height, so the three button rows stay at the top.
    gridLayout_3->setRowStretch(3, 1);
    // Must follow attributeColumn's reading order: caption, reset, preview, three label and check
    // box pairs, then four label and slider pairs.
    static const char* const pictureNames[17] = {
        "label_attr", "pushButton_default_pic", "pushButton_prev_pic", "label_Grayscale", "checkBox_gray",
        "label_vague", "checkBox_vague", "label_sharpening", "checkBox_sharpening", "label_brigh", "Slider_brigh",
        "label_Warm_tone", "Slider_Warm_tone", "label_Cool_tone", "Slider_Cool_tone", "label_saturation",
        "Slider_saturation",
    };
    // The braced AttributeWidgets lists the member addresses in field order, in the same order as
    // pictureNames. That way each created widget lands in the member whose name it carries.
    QVBoxLayout* pictureAttributes = attributeColumn(
        layoutWidget_4,
        { &label_attr, &pushButton_default_pic, &pushButton_prev_pic,
          { &label_Grayscale, &label_vague, &label_sharpening }, { &checkBox_gray, &checkBox_vague, &checkBox_sharpening },
          { &label_brigh, &label_Warm_tone, &label_Cool_tone, &label_saturation },
          { &Slider_brigh, &Slider_Warm_tone, &Slider_Cool_tone, &Slider_saturation } },
        pictureNames);
    auto* pictureSend = new QVBoxLayout();
    pushButton_save_pic_to_device = button(layoutWidget_4, "pushButton_save_pic_to_device");
    pictureSend->addWidget(pushButton_save_pic_to_device);
    pictureSend->addStretch(1);
    // Stretch factors 2, 1 and 2 share the row's spare width. With 500 spare pixels, the buttons
    // and the send column get 200 each and the attribute column gets 100.
    pictureRow->addLayout(gridLayout_3, 2);
    pictureRow->addLayout(pictureAttributes, 1);
    pictureRow->addLayout(pictureSend, 2);
    stackedWidget->addWidget(page);

    // Animation mode.
    page_2 = make<QWidget>(stackedWidget, "page_2");
    layoutWidget_3 = make<QWidget>(page_2, "layoutWidget_3");
    fillPage(page_2, layoutWidget_3);
    auto* animationRow = new QHBoxLayout(layoutWidget_3);
    animationRow->setContentsMargins(0, 0, 0, 0);
    animationRow->setSpacing(14);
    gridLayout_5 = new QGridLayout();
    gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
    gridLayout_5->setSpacing(12);
    pushButton_upload_gif = button(layoutWidget_3, "pushButton_upload_gif");
    pushButton_frame_add_gif = button(layoutWidget_3, "pushButton_frame_add_gif");
    pushButton_frame_reduce_gif = button(layoutWidget_3, "pushButton_frame_reduce_gif");
    pushButton_clear_gif = button(layoutWidget_3, "pushButton_clear_gif");
    pushButton_del_gif = button(layoutWidget_3, "pushButton_del_gif");
    gridLayout_5->addWidget(pushButton_upload_gif, 0, 1);
    gridLayout_5->addWidget(pushButton_frame_add_gif, 1, 0);
    gridLayout_5->addWidget(pushButton_frame_reduce_gif, 1, 1);
    gridLayout_5->addWidget(pushButton_clear_gif, 2, 0);
    gridLayout_5->addWidget(pushButton_del_gif, 2, 1);
    gridLayout_5->setRowStretch(3, 1);
    static const char* const animationNames[17] = {
        "label_3", "pushButton_default_gif", "pushButton_prev_gif", "label_Grayscale_3", "checkBox_gray_gif",
        "label_vague_3", "checkBox_vague_gif", "label_sharpening_3", "checkBox_sharpening_gif", "label_brigh_3",
        "Slider_brigh_gif", "label_Warm_tone_3", "Slider_Warm_tone_gif", "label_Cool_tone_3", "Slider_Cool_tone_gif",
        "label_saturation_3", "Slider_saturation_gif",
    };
    // Same column as in picture mode, filled from animationNames into the animation members.
    QVBoxLayout* animationAttributes = attributeColumn(
        layoutWidget_3,
        { &label_3, &pushButton_default_gif, &pushButton_prev_gif,
          { &label_Grayscale_3, &label_vague_3, &label_sharpening_3 },
          { &checkBox_gray_gif, &checkBox_vague_gif, &checkBox_sharpening_gif },
          { &label_brigh_3, &label_Warm_tone_3, &label_Cool_tone_3, &label_saturation_3 },
          { &Slider_brigh_gif, &Slider_Warm_tone_gif, &Slider_Cool_tone_gif, &Slider_saturation_gif } },
        animationNames);
    auto* animationSend = new QVBoxLayout();
    animationSend->setSpacing(10);
    pushButton_save_gif_to_device = button(layoutWidget_3, "pushButton_save_gif_to_device");
    pushButton_set_boot_anima = button(layoutWidget_3, "pushButton_set_boot_anima");
    label = make<QLabel>(layoutWidget_3, "label");
    label_animation_target = make<QLabel>(layoutWidget_3, "label_animation_target");
    // Its words are long in some languages: they wrap rather than widen the column.
    label_animation_target->setWordWrap(true);
    comboBox = make<QComboBox>(layoutWidget_3, "comboBox");
    comboBox->setMinimumWidth(180);
    comboBox->addItems({ QString(), QString() });
    // Built without slider(), so it has no fixed width and stretches across its row beside
    // label_FPS.
    horizontalSlider_set_frame_rate = make<MySlider>(layoutWidget_3, "horizontalSlider_set_frame_rate");
    horizontalSlider_set_frame_rate->setOrientation(Qt::Horizontal);
    horizontalSlider_set_frame_rate->setCursor(Qt::PointingHandCursor);
    label_FPS = make<QLabel>(layoutWidget_3, "label_FPS");
    // Starts with the text 12FPS; nothing in this method ties that text to the slider's value.
    label_FPS->setText(QStringLiteral("12FPS"));
    animationSend->addWidget(pushButton_save_gif_to_device);
    animationSend->addWidget(pushButton_set_boot_anima);
    // The stretch separates the two send buttons at the top from the target label, the chooser and
    // the rate row at the bottom.
    animationSend->addStretch(1);
    animationSend->addWidget(label);
    animationSend->addWidget(label_animation_target);
    animationSend->addWidget(comboBox);
    auto* rateRow = new QHBoxLayout();
    rateRow->addWidget(horizontalSlider_set_frame_rate, 1);
    rateRow->addWidget(label_FPS);
    animationSend->addLayout(rateRow);
    animationRow->addLayout(gridLayout_5, 2);
    animationRow->addLayout(animationAttributes, 1);
    animationRow->addLayout(animationSend, 2);
    // Index 1 of the stack.
    stackedWidget->addWidget(page_2);

    // File page: never shown.
    page_3 = make<QWidget>(stackedWidget, "page_3");
    auto* files = new QGridLayout(page_3);
    pushButton = button(page_3, "pushButton");
    pushButton_3 = button(page_3, "pushButton_3");
    pushButton_17 = button(page_3, "pushButton_17");
    pushButton_2 = button(page_3, "pushButton_2");
    pushButton_4 = button(page_3, "pushButton_4");
    pushButton_18 = button(page_3, "pushButton_18");
    files->addWidget(pushButton, 0, 0);
    files->addWidget(pushButton_3, 0, 1);
    files->addWidget(pushButton_17, 0, 2);
    files->addWidget(pushButton_2, 1, 0);
    files->addWidget(pushButton_4, 1, 1);
    files->addWidget(pushButton_18, 1, 2);
    // Index 2 of the stack.
    stackedWidget->addWidget(page_3);

    // Other settings.
    page_4 = make<QWidget>(stackedWidget, "page_4");
    layoutWidget_7 = make<QWidget>(page_4, "layoutWidget_7");
    // Wide enough for the longest names of the six commands in every language.
    layoutWidget_7->setMinimumWidth(660);
    // The two equal stretches centre layoutWidget_7 on the page. Its 660-pixel minimum raises the
    // least width of the page, and so of the stack.
    auto* otherPage = new QHBoxLayout(page_4);
    otherPage->setContentsMargins(0, 10, 0, 10);
    otherPage->addStretch(1);
    otherPage->addWidget(layoutWidget_7);
    otherPage->addStretch(1);
    gridLayout_6 = new QGridLayout(layoutWidget_7);
    gridLayout_6->setObjectName(QStringLiteral("gridLayout_6"));
    gridLayout_6->setContentsMargins(0, 0, 0, 0);
    gridLayout_6->setSpacing(20);
    // The six commands use a 40-pixel minimum height, taller than the other buttons' 30.
    pushButton_switch_homepage = button(layoutWidget_7, "pushButton_switch_homepage", 40);
    pushButton_switch_pic = button(layoutWidget_7, "pushButton_switch_pic", 40);
    pushButton_switch_gif = button(layoutWidget_7, "pushButton_switch_gif", 40);
    pushButton_time_set = button(layoutWidget_7, "pushButton_time_set", 40);
    pushButton_del_pic_device = button(layoutWidget_7, "pushButton_del_pic_device", 40);
    pushButton_del_gif_2 = button(layoutWidget_7, "pushButton_del_gif_2", 40);
    gridLayout_6->addWidget(pushButton_switch_homepage, 0, 0);
    gridLayout_6->addWidget(pushButton_switch_pic, 0, 1);
    gridLayout_6->addWidget(pushButton_switch_gif, 0, 2);
    gridLayout_6->addWidget(pushButton_time_set, 1, 0);
    gridLayout_6->addWidget(pushButton_del_pic_device, 1, 1);
    gridLayout_6->addWidget(pushButton_del_gif_2, 1, 2);
    // Index 3 of the stack; page, page_2 and page_3 hold indices 0 to 2.
    stackedWidget->addWidget(page_4);
}
