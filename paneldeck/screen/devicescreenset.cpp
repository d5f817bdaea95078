/*
 * The LCD settings page: it keeps a still-picture frame list (mode 0) and an animation frame list
 * (mode 1), shows the chosen frame on one shared drawing board, and drives the adjustment sliders,
 * the pen, the frame rate and the device buttons. Choosing a frame goes through
 * showRememberedFrame, which loads the frame's adjusted picture and record and links the board via
 * Set_Signal_Slot_Link_State. Linking a frame first unlinks the previous one, which writes its
 * undo/redo history and any unsettled change to the frame store. connectBoard wires the board's
 * signals in or out at each link. Pause, message box and clock can be injected; without them the
 * page sleeps and opens its own boxes.
 */
#include "paneldeck/screen/devicescreenset.h"

#include "paneldeck/pages/pagesupport.h"
#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenimport.h"
#include "paneldeck/screen/screenthumbnailmodel.h"
#include "paneldeck/screen/screenthumbnailview.h"
#include "paneldeck/screen/screenworkfolder.h"
#include "widgetkit/myslider.h"

#include "vnstyleqssui.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QThread>

namespace {
const char* const kStyleName = "devicepictureset";
} // namespace

// Static buffers shared by every instance, each of LCD_FRAME_BYTES uint16_t entries: one for
// pictures, one for animation frames. Their storage lasts for the whole program.
uint16_t DeviceScreenSet::pictureFrameBuffer[LCD_FRAME_BYTES];
uint16_t DeviceScreenSet::gifFrameBuffer[LCD_FRAME_BYTES];

// Delegates to the main constructor with default-constructed Caps.
DeviceScreenSet::DeviceScreenSet(QWidget* parent)
    : DeviceScreenSet(parent, Caps())
{
}

DeviceScreenSet::DeviceScreenSet(QWidget* parent, const Caps& caps)
    : MyWindow(parent)
    , m_caps(caps)
{
    // Registered before any signal can carry the screen types through a queued connection.
    corvane::registerScreenMetaTypes();
    ui.setupUi(this);
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    // The work folders must exist before the picture and animation files are loaded from them.
    ScreenWorkFolder::ensureFolders();
    loadingImageFile(ScreenWorkFolder::folderOf(ScreenWorkFolder::Pictures), ScreenWorkFolder::Pictures);
    loadingImageFile(ScreenWorkFolder::folderOf(ScreenWorkFolder::Animation), ScreenWorkFolder::Animation);
    WriteJsonToFile(ScreenWorkFolder::sampleJsonFile());
    // Texts are set before the board set-up. Init calls nameControls again, so accessible names
    // reflect the final label texts.
    onUiLanguageChange();
    DeviceScrrenSet_Init();
    ui.stackedWidget->setCurrentIndex(0);
}

DeviceScreenSet::~DeviceScreenSet()
{
    // An import still reading stops before the page it delivers to goes. An animation import
    // that was not whole is undone: the animation stays as it was, on disk too.
    delete m_import;
    m_import = nullptr;
    // Otherwise, a slider drag still unsettled on the current frame is written as it shows, just
    // as unlinking would do.
    if (m_replacedAnimation)
        ScreenWorkFolder::discardImport();
    else if (m_unsettledChange && hasCurrentFrame())
        framesOf(m_pageMode).keep(m_currentIndex);
}

void DeviceScreenSet::setPauseFunction(PauseFunction pause)
{
    m_pause = std::move(pause);
}

void DeviceScreenSet::setMessageFunction(MessageFunction message)
{
    m_message = std::move(message);
}

void DeviceScreenSet::setClockFunction(ClockFunction clock)
{
    m_clock = std::move(clock);
}

void DeviceScreenSet::pauseFor(int ms)
{
    // Without an injected pause, the calling thread blocks for ms milliseconds, so on the GUI
    // thread the window stops responding for that time.
    if (m_pause)
        m_pause(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

QMessageBox::StandardButton DeviceScreenSet::showMessage(QMessageBox::Icon icon, const QString& text,
                                                         QMessageBox::StandardButtons buttons)
{
    const QString caption = uiText("ScreenSet_message_caption");
    // The injected function gets the same caption, text and buttons, and its answer is returned as
    // is.
    if (m_message)
        return m_message(icon, caption, text, buttons);
    // The box belongs to the page: it opens over the main window, in the page's theme.
    QMessageBox box(icon, caption, text, buttons, this);
    box.setDefaultButton(QMessageBox::NoButton);
    // exec() returns the chosen button's StandardButton value as an int, hence the cast.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void DeviceScreenSet::DeviceScrrenSet_Init()
{
    // The controls start from their defaults; the board set-up then shows the frame on the board
    // and its record in them.
    DevicePicture_Init(0);
    // Both modes' controls are reset first, so the board set-up that follows can show the current
    // frame's record in them.
    DevicePicture_Init(1);
    DrawingBoard_Init();
    nameControls();
    // The upload-tab button is hidden, but its handler is still connected below.
    ui.pushButton_File_Upload->hide();
    connectControls();
    // The starting pen reaches the board only through the link that connectBoard makes.
    emit sgn_PenColorAndSize({ m_penColor, m_penSize });
}

void DeviceScreenSet::connectControls()
{
    // One connection per control: a click runs its handler once.
    connect(ui.pushButton_pen, SIGNAL(clicked()), this, SLOT(on_pushButton_Pen_Color_clicked()));
    connect(ui.comboBox_Pen_Size, SIGNAL(currentIndexChanged(int)), this, SLOT(on_ComboBoxCurrentIndexChanged(int)));
    connect(ui.pushButton_Frame_Set, SIGNAL(clicked()), this, SLOT(on_pushButton_Frame_Set_clicked()));
    connect(ui.pushButton_Pic_Set, SIGNAL(clicked()), this, SLOT(on_pushButton_Pic_Set_clicked()));
    connect(ui.pushButton_File_Upload, SIGNAL(clicked()), this, SLOT(on_pushButton_File_Upload_clicked()));
    connect(ui.pushButton_Other_Set, SIGNAL(clicked()), this, SLOT(on_pushButton_Other_Set_clicked()));
    connect(ui.pushButton_save_pic_to_device, SIGNAL(clicked()), this, SLOT(on_pushButton_Pic_To_Device_clicked()));
    connect(ui.pushButton_upload_gif, SIGNAL(clicked()), this, SLOT(on_upload_GIF_btn_clicked()));
    connect(ui.pushButton_add, SIGNAL(clicked()), this, SLOT(on_pushButton_frame_add_clicked()));
    // The picture and animation versions of add, reduce, delete, clear, preview and default share
    // one slot each.
    connect(ui.pushButton_frame_add_gif, SIGNAL(clicked()), this, SLOT(on_pushButton_frame_add_clicked()));
    connect(ui.pushButton_frame_reduce, SIGNAL(clicked()), this, SLOT(on_pushButton_frame_minus_clicked()));
    connect(ui.pushButton_frame_reduce_gif, SIGNAL(clicked()), this, SLOT(on_pushButton_frame_minus_clicked()));
    connect(ui.pushButton_time_set, SIGNAL(clicked()), this, SLOT(on_pushButton_DateAndTime_Set_clicked()));
    connect(ui.pushButton_delete, SIGNAL(clicked()), this, SLOT(on_pushButton_Del_All_Frame_clicked()));
    connect(ui.pushButton_del_gif, SIGNAL(clicked()), this, SLOT(on_pushButton_Del_All_Frame_clicked()));
    connect(ui.pushButton_save_gif_to_device, SIGNAL(clicked()), this, SLOT(on_pushButton_Gif_To_Device_clicked()));
    connect(ui.pushButton_set_boot_anima, SIGNAL(clicked()), this, SLOT(on_pushButton_GIF_Startup_Animation_clicked()));
    connect(ui.pushButton_prev_gif, SIGNAL(clicked()), this, SLOT(on_Preview_Gif_button_clicked()));
    connect(ui.pushButton_prev_pic, SIGNAL(clicked()), this, SLOT(on_Preview_Gif_button_clicked()));
    connect(ui.pushButton_clear, SIGNAL(clicked()), this, SLOT(on_pushButton_empty_clicked()));
    connect(ui.pushButton_clear_gif, SIGNAL(clicked()), this, SLOT(on_pushButton_empty_clicked()));
    connect(ui.pushButton_del_pic_device, SIGNAL(clicked()), this, SLOT(on_pushButton_del_pic_device_clicked()));
    connect(ui.pushButton_switch_homepage, SIGNAL(clicked()), this, SLOT(on_pushButton_switch_homepage_clicked()));
    connect(ui.pushButton_switch_pic, SIGNAL(clicked()), this, SLOT(on_pushButton_switch_pic_clicked()));
    connect(ui.pushButton_switch_gif, SIGNAL(clicked()), this, SLOT(on_pushButton_switch_gif_clicked()));
    connect(ui.pushButton_del_gif_2, SIGNAL(clicked()), this, SLOT(on_pushButton_del_gif_device_clicked()));
    connect(ui.pushButton_default_pic, SIGNAL(clicked()), this, SLOT(on_pushButton_Default_Image_clicked()));
    connect(ui.pushButton_default_gif, SIGNAL(clicked()), this, SLOT(on_pushButton_Default_Image_clicked()));
    connect(ui.pushButton_upload, SIGNAL(clicked()), this, SLOT(on_upload_btn_clicked()));
    // clicked, not toggled: a checkbox set from code emits nothing, so only a user's click runs
    // the handler.
    for (QCheckBox* box : { ui.checkBox_gray, ui.checkBox_gray_gif })
        connect(box, &QCheckBox::clicked, this, &DeviceScreenSet::on_checkBox_Grayscale_toggled);
    for (QCheckBox* box : { ui.checkBox_vague, ui.checkBox_vague_gif })
        connect(box, &QCheckBox::clicked, this, &DeviceScreenSet::on_checkBox_vague_toggled);
    for (QCheckBox* box : { ui.checkBox_sharpening, ui.checkBox_sharpening_gif })
        connect(box, &QCheckBox::clicked, this, &DeviceScreenSet::on_checkBox_sharpening_toggled);
    const std::pair<MySlider*, void (DeviceScreenSet::*)(int)> sliders[] = {
        { ui.Slider_brigh, &DeviceScreenSet::on_Slider_brigh_ValueChanged },
        { ui.Slider_brigh_gif, &DeviceScreenSet::on_Slider_brigh_ValueChanged },
        { ui.Slider_Warm_tone, &DeviceScreenSet::on_Slider_Warm_tone_ValueChanged },
        { ui.Slider_Warm_tone_gif, &DeviceScreenSet::on_Slider_Warm_tone_ValueChanged },
        { ui.Slider_Cool_tone, &DeviceScreenSet::on_Slider_Cool_tone_ValueChanged },
        { ui.Slider_Cool_tone_gif, &DeviceScreenSet::on_Slider_Cool_tone_ValueChanged },
        { ui.Slider_saturation, &DeviceScreenSet::on_Slider_saturation_ValueChanged },
        { ui.Slider_saturation_gif, &DeviceScreenSet::on_Slider_saturation_ValueChanged },
    };
    for (const auto& s : sliders) {
        // valueChanged also fires on every step of a drag, so release has its own handler. A drag
        // whose release never comes leaves m_unsettledChange set, and unlinking then saves that
        // change.
        connect(s.first, &QSlider::valueChanged, this, s.second);
        connect(s.first, &QSlider::sliderReleased, this, &DeviceScreenSet::on_Slider_Modify_Released);
    }
    connect(ui.horizontalSlider_set_frame_rate, &QSlider::valueChanged, this,
            &DeviceScreenSet::on_Slider_set_frame_rate_ValueChanged);
    connect(ui.horizontalSlider_set_frame_rate, &QSlider::sliderReleased, this,
            &DeviceScreenSet::on_Slider_set_frame_rate_Released);
    // activated fires only on a user's choice, including a choice of the same item again, never
    // when the index is set from code.
    connect(ui.comboBox_2, SIGNAL(activated(int)), this, SLOT(on_ComboBox_Select_Changed(int)));
}

void DeviceScreenSet::DevicePicture_Init(int mode)
{
    // The page's own reset of its controls is no choice of the user: it sends and keeps nothing.
    const QScopedValueRollback<bool> own(m_settingControls, true);
    if (mode == 0) {
        for (MySlider* s : { ui.Slider_brigh, ui.Slider_Warm_tone, ui.Slider_Cool_tone, ui.Slider_saturation }) {
            // Symmetric range with 0 as the starting value of every adjustment slider.
            s->setRange(-255, 255);
            s->setValue(0);
        }
        ui.pushButton_default_pic->setEnabled(false);
        return;
    }
    for (MySlider* s : { ui.Slider_brigh_gif, ui.Slider_Warm_tone_gif, ui.Slider_Cool_tone_gif, ui.Slider_saturation_gif }) {
        s->setRange(-255, 255);
        s->setValue(0);
    }
    // The range starts at 1, so the frame rate is never zero. It starts at 12.
    ui.horizontalSlider_set_frame_rate->setRange(1, 60);
    ui.horizontalSlider_set_frame_rate->setValue(12);
    ui.horizontalSlider_set_frame_rate->setEnabled(true);
    // These animation buttons stay off until there are frames. on_pushButton_Pic_Set_clicked
    // enables them by frame count.
    for (QPushButton* b : { ui.pushButton_prev_gif, ui.pushButton_save_gif_to_device, ui.pushButton_set_boot_anima,
                            ui.pushButton_clear_gif, ui.pushButton_default_gif })
        b->setEnabled(false);
    ui.label_FPS->show();
}

void DeviceScreenSet::showFrameCounter()
{
    // Counts the animation (mode 1) frames against a fixed 160, whichever mode is shown.
    ui.label_Frame_num->setText(tr("%1/160").arg(frameCount(1)));
    ui.label_Frame_num->show();
}

void DeviceScreenSet::on_pushButton_Frame_Set_clicked()
{
    ui.stackedWidget->setCurrentIndex(0);
    ui.pushButton_Frame_Set->setEnabled(false);
    ui.pushButton_Pic_Set->setEnabled(true);
    ui.pushButton_File_Upload->setEnabled(true);
    ui.pushButton_Other_Set->setEnabled(true);
    ui.label_Frame_num->hide();
    // The mode must change before showRememberedFrame, which reaches the frame store through
    // m_pageMode.
    m_pageMode = 0;
    rebuildFrames(0);
    const int p = rememberedFrame(0);
    // A negative index means no frame to show in this mode. The preview, delete and send buttons
    // are then left as they were.
    if (p < 0)
        return;
    ui.pushButton_prev_pic->setEnabled(true);
    showRememberedFrame(p);
    ui.pushButton_delete->setEnabled(true);
    ui.pushButton_save_pic_to_device->setEnabled(true);
}

void DeviceScreenSet::on_pushButton_Pic_Set_clicked()
{
    ui.stackedWidget->setCurrentIndex(1);
    ui.pushButton_Frame_Set->setEnabled(true);
    ui.pushButton_Pic_Set->setEnabled(false);
    ui.pushButton_File_Upload->setEnabled(true);
    ui.pushButton_Other_Set->setEnabled(true);
    ui.pushButton_clear_gif->setEnabled(false);
    ui.label_Frame_num->show();
    m_pageMode = 1;
    const bool haveFrames = frameCount(1) > 0;
    for (QPushButton* b : { ui.pushButton_del_gif, ui.pushButton_frame_reduce_gif, ui.pushButton_prev_gif,
                            ui.pushButton_save_gif_to_device, ui.pushButton_set_boot_anima })
        b->setEnabled(haveFrames);
    Picture_Control_Ctrl(!haveFrames, 1);
    rebuildFrames(1);
    // Read after rebuildFrames, so it counts the rows just rebuilt.
    ui.label_Frame_num->setText(tr("%1/160").arg(thumbnailCount()));
    const int g = rememberedFrame(1);
    if (g < 0)
        return;
    showRememberedFrame(g);
}

void DeviceScreenSet::showRememberedFrame(int index)
{
    // The board shows the frame as it is shown, previewed and sent: its strokes over its adjusted
    // picture (its undo steps are those of the strokes).
    m_currentImage = framesOf(m_pageMode).adjusted(index);
    // Set before linking. Linking unlinks the previously linked frame first, saving its history.
    m_currentIndex = index;
    m_thumbnailView->frames()->setMarked(index);
    showRecord(m_pageMode, framesOf(m_pageMode).record(index));
    Set_Signal_Slot_Link_State(1, index);
    updateResetButton();
    m_thumbnailView->showRow(index);
}

void DeviceScreenSet::on_pushButton_Other_Set_clicked()
{
    ui.stackedWidget->setCurrentIndex(3);
    ui.pushButton_Frame_Set->setEnabled(true);
    ui.pushButton_Pic_Set->setEnabled(true);
    ui.pushButton_File_Upload->setEnabled(true);
    ui.pushButton_Other_Set->setEnabled(false);
}

void DeviceScreenSet::on_pushButton_File_Upload_clicked()
{
    ui.stackedWidget->setCurrentIndex(2);
    ui.pushButton_Frame_Set->setEnabled(true);
    ui.pushButton_Pic_Set->setEnabled(true);
    ui.pushButton_File_Upload->setEnabled(false);
    ui.pushButton_Other_Set->setEnabled(true);
}

void DeviceScreenSet::on_ComboBoxCurrentIndexChanged(int index)
{
    // The item's text is the width: item "5" gives pen width 5, and text that is not a number
    // gives 0.
    m_penSize = ui.comboBox_Pen_Size->itemText(index).toInt();
    emit sgn_PenColorAndSize({ m_penColor, m_penSize });
}

void DeviceScreenSet::on_ComboBox_Select_Changed(int value)
{
    // Only item 1 sets the fill flag. Any other index clears it.
    m_fillFlag = (value == 1);
}

void DeviceScreenSet::connectBoard(bool link)
{
    DeviceDrawingBoard* board = m_board;
    if (link) {
        // Every frame change links again; UniqueConnection keeps each connection single, so one
        // click runs undo once.
        const auto unique = Qt::UniqueConnection;
        connect(this, &DeviceScreenSet::sgn_PixmapToDrawingBoard, board, &DeviceDrawingBoard::on_PixmapToDrawingBoard, unique);
        connect(this, &DeviceScreenSet::sgn_PenColorAndSize, board, &DeviceDrawingBoard::onPenColorAndSize, unique);
        connect(this, &DeviceScreenSet::sgn_Get_Drawing_Pixmap, board, &DeviceDrawingBoard::on_Get_Drawing_Pixmap, unique);
        connect(ui.pushButton_undo, &QPushButton::clicked, board, &DeviceDrawingBoard::on_Undo, unique);
        connect(ui.pushButton_redo, &QPushButton::clicked, board, &DeviceDrawingBoard::on_Redo, unique);
        connect(this, &DeviceScreenSet::sgnScreenClearPen, board, &DeviceDrawingBoard::on_ScreenClearPen, unique);
        connect(board, &DeviceDrawingBoard::sgn_PixmapToDevice, this, &DeviceScreenSet::on_PixmapToDevice, unique);
        connect(board, &DeviceDrawingBoard::sgn_PixmapToDevicePen, this, &DeviceScreenSet::on_PixmapToDevicePen, unique);
        connect(board, &DeviceDrawingBoard::sgn_Ctrl_CleanUp_Button, this, &DeviceScreenSet::on_Ctrl_CleanUp_Button, unique);
        return;
    }
    // Each disconnect names the same sender, signal, receiver and slot as the matching connect. A
    // pair that is not connected is simply not found.
    disconnect(this, &DeviceScreenSet::sgn_PixmapToDrawingBoard, board, &DeviceDrawingBoard::on_PixmapToDrawingBoard);
    disconnect(ui.pushButton_undo, &QPushButton::clicked, board, &DeviceDrawingBoard::on_Undo);
    disconnect(ui.pushButton_redo, &QPushButton::clicked, board, &DeviceDrawingBoard::on_Redo);
    disconnect(this, &DeviceScreenSet::sgnScreenClearPen, board, &DeviceDrawingBoard::on_ScreenClearPen);
    disconnect(board, &DeviceDrawingBoard::sgn_PixmapToDevice, this, &DeviceScreenSet::on_PixmapToDevice);
    disconnect(board, &DeviceDrawingBoard::sgn_PixmapToDevicePen, this, &DeviceScreenSet::on_PixmapToDevicePen);
    disconnect(this, &DeviceScreenSet::sgn_PenColorAndSize, board, &DeviceDrawingBoard::onPenColorAndSize);
    disconnect(this, &DeviceScreenSet::sgn_Get_Drawing_Pixmap, board, &DeviceDrawingBoard::on_Get_Drawing_Pixmap);
    disconnect(board, &DeviceDrawingBoard::sgn_Ctrl_CleanUp_Button, this, &DeviceScreenSet::on_Ctrl_CleanUp_Button);
}

void DeviceScreenSet::Set_Signal_Slot_Link_State(int link, int index)
{
    // One board serves every frame: linking a frame puts its picture and its strokes on the board,
    // unlinking keeps them with the frame.
    if (index < 0 || index >= thumbnailCount())
        return;
    ScreenFrameStore& frames = framesOf(m_pageMode);
    if (link == 1) {
        if (m_linkedIndex >= 0 && m_linkedIndex != index)
            Set_Signal_Slot_Link_State(0, m_linkedIndex);
        connectBoard(true);
        // Kept outside connectBoard and dropped only on unlink, so only the linked frame hears of
        // canvas changes.
        connect(m_board, &DeviceDrawingBoard::sgn_DrawingBoardToFrame, this, &DeviceScreenSet::onDrawingBoardToFrame,
                Qt::UniqueConnection);
        // Without steps of its own, the board starts from the frame without strokes, and its
        // strokes are one step that undo takes off.
        QVector<QPixmap> undo = frames.undoHistory(index);
        if (undo.isEmpty()) {
            // For example, a frame with stored strokes but no stored history gets [null, strokes]:
            // one undo shows the bare adjusted picture, and redo brings the strokes back.
            undo = { QPixmap() };
            const QImage strokes = frames.strokes(index);
            if (!strokes.isNull())
                undo.append(QPixmap::fromImage(strokes));
        }
        // restore sends no signal, so choosing a frame does not rewrite it.
        m_board->restore(undo, frames.redoHistory(index), boardPixmap(frames.underlay(index)));
        m_linkedIndex = index;
        m_boardStack->setCurrentWidget(m_boardContainer);
    } else if (link == 0) {
        // Only the linked frame can be unlinked. Any other index is ignored, so unlinking twice
        // does no harm.
        if (index != m_linkedIndex)
            return;
        disconnect(m_board, &DeviceDrawingBoard::sgn_DrawingBoardToFrame, this, &DeviceScreenSet::onDrawingBoardToFrame);
        // The board's stacks are copied while they still hold this frame's states. The next link's
        // restore replaces them on the board.
        frames.keepHistory(index, m_board->undoStates(), m_board->redoStates());
        // A change the user left unsettled (a drag whose release never came) is kept as it shows.
        if (m_unsettledChange) {
            m_unsettledChange = false;
            QString error;
            // noteSaved gets keep's result together with the error text that keep filled in.
            noteSaved(m_pageMode, index, frames.keep(index, &error), error);
        }
        connectBoard(false);
        // -1 marks that no frame is linked, so the next link skips the unlink step.
        m_linkedIndex = -1;
    }
}

void DeviceScreenSet::onUiLanguageChange()
{
    const std::pair<QWidget*, const char*> texts[] = {
        { ui.pushButton_Frame_Set, "ScreenSet_frame_set" },
        { ui.pushButton_Pic_Set, "ScreenSet_picture_set" },
        { ui.pushButton_Other_Set, "ScreenSet_other_set" },
        { ui.label_pen_color, "ScreenSet_pen_color" },
        { ui.label_pen_size, "ScreenSet_pen_size" },
        { ui.pushButton_upload, "ScreenSet_upload_pic" },
        { ui.pushButton_upload_gif, "ScreenSet_upload_gif" },
        { ui.pushButton_add, "ScreenSet_frame_add" },
        { ui.pushButton_frame_add_gif, "ScreenSet_frame_add" },
        { ui.pushButton_frame_reduce, "ScreenSet_frame_reduce" },
        { ui.pushButton_frame_reduce_gif, "ScreenSet_frame_reduce" },
        { ui.pushButton_clear, "ScreenSet_empty_frame" },
        { ui.pushButton_clear_gif, "ScreenSet_empty_frame" },
        { ui.pushButton_delete, "ScreenSet_del_all_frame" },
        { ui.pushButton_del_gif, "ScreenSet_del_all_frame" },
        { ui.pushButton_save_pic_to_device, "ScreenSet_pic_to_device" },
        { ui.pushButton_save_gif_to_device, "ScreenSet_gif_to_device" },
        { ui.label_attr, "ScreenSet_attribute" },
        { ui.label_3, "ScreenSet_attribute" },
        { ui.label_Grayscale, "ScreenSet_pic_gray" },
        { ui.label_Grayscale_3, "ScreenSet_pic_gray" },
        { ui.label_vague, "ScreenSet_pic_vague" },
        { ui.label_vague_3, "ScreenSet_pic_vague" },
        { ui.label_sharpening, "ScreenSet_pic_sharpening" },
        { ui.label_sharpening_3, "ScreenSet_pic_sharpening" },
        { ui.label_brigh, "ScreenSet_pic_bright" },
        { ui.label_brigh_3, "ScreenSet_pic_bright" },
        { ui.label_Warm_tone, "ScreenSet_pic_warm_toned" },
        { ui.label_Warm_tone_3, "ScreenSet_pic_warm_toned" },
        { ui.label_Cool_tone, "ScreenSet_pic_cool_color" },
        { ui.label_Cool_tone_3, "ScreenSet_pic_cool_color" },
        { ui.label_saturation, "ScreenSet_pic_saturation" },
        { ui.label_saturation_3, "ScreenSet_pic_saturation" },
        { ui.pushButton_set_boot_anima, "ScreenSet_preview_set_boot" },
        { ui.label, "ScreenSet_preview_set_frame_rate" },
        { ui.pushButton_time_set, "ScreenSet_set_time_and_date" },
    };
    for (const auto& t : texts) {
        const QString text = uiText(t.second);
        // Each entry is either a button or a label. A widget of any other type is left unchanged.
        if (auto* b = qobject_cast<QPushButton*>(t.first))
            b->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(t.first))
            l->setText(text);
    }
    ui.pushButton_save_pic_to_device->setToolTip(uiText("ScreenSet_pic_button_Tip"));
    ui.pushButton_save_gif_to_device->setToolTip(uiText("ScreenSet_gif_button_Tip"));
    ui.pushButton_prev_gif->setToolTip(uiText("ScreenSet_preview_gif"));
    ui.pushButton_prev_pic->setToolTip(uiText("ScreenSet_preview_pic"));
    ui.pushButton_tip->setToolTip(uiText("ScreenSet_image_tip"));
    ui.pushButton_default_gif->setToolTip(uiText("ScreenSet_image_default"));
    ui.pushButton_default_pic->setToolTip(uiText("ScreenSet_image_default"));
    ui.pushButton_switch_homepage->setText(uiText("ScreenSet_switch_homg_page"));
    ui.pushButton_switch_pic->setText(uiText("ScreenSet_switch_pic"));
    ui.pushButton_switch_gif->setText(uiText("ScreenSet_switch_gif"));
    ui.pushButton_del_pic_device->setText(uiText("ScreenSet_del_all_pic"));
    ui.pushButton_del_gif_2->setText(uiText("ScreenSet_del_all_gif"));
    ui.label_animation_target->setText(uiText("ScreenSet_animation_target"));
    ui.comboBox->setItemText(0, uiText("ScreenSet_Startup_Animation_text"));
    ui.comboBox->setItemText(1, uiText("ScreenSet_Background_Animation_text"));
    ui.label_2->setText(uiText("ScreenSet_fitness"));
    ui.comboBox_2->setItemText(0, uiText("ScreenSet_fitness_select1"));
    ui.comboBox_2->setItemText(1, uiText("ScreenSet_fitness_select2"));
    // Run after the texts change, so accessible names follow the new language.
    nameControls();
}

void DeviceScreenSet::nameControls()
{
    // A control that a label carries the words of is named by that label (and is its buddy, so a
    // screen reader also finds the label); a button without words by what it does.
    const std::pair<QWidget*, QLabel*> labelled[] = {
        { ui.pushButton_pen, ui.label_pen_color },
        { ui.comboBox_Pen_Size, ui.label_pen_size },
        { ui.comboBox_2, ui.label_2 },
        { ui.comboBox, ui.label_animation_target },
        { ui.checkBox_gray, ui.label_Grayscale },
        { ui.checkBox_gray_gif, ui.label_Grayscale_3 },
        { ui.checkBox_vague, ui.label_vague },
        { ui.checkBox_vague_gif, ui.label_vague_3 },
        { ui.checkBox_sharpening, ui.label_sharpening },
        { ui.checkBox_sharpening_gif, ui.label_sharpening_3 },
        { ui.Slider_brigh, ui.label_brigh },
        { ui.Slider_brigh_gif, ui.label_brigh_3 },
        { ui.Slider_Warm_tone, ui.label_Warm_tone },
        { ui.Slider_Warm_tone_gif, ui.label_Warm_tone_3 },
        { ui.Slider_Cool_tone, ui.label_Cool_tone },
        { ui.Slider_Cool_tone_gif, ui.label_Cool_tone_3 },
        { ui.Slider_saturation, ui.label_saturation },
        { ui.Slider_saturation_gif, ui.label_saturation_3 },
        { ui.horizontalSlider_set_frame_rate, ui.label },
    };
    for (const auto& l : labelled) {
        // As buddy, the label's shortcut moves focus to the control.
        l.second->setBuddy(l.first);
        // Copies the label's text as it is now. A language change runs this again.
        l.first->setAccessibleName(l.second->text());
        // A box's list, open, is named as the box is.
        if (auto* box = qobject_cast<QComboBox*>(l.first))
            box->view()->setAccessibleName(l.second->text());
    }
    const std::pair<QWidget*, const char*> named[] = {
        { ui.pushButton_undo, "ScreenSet_undo" },
        { ui.pushButton_redo, "ScreenSet_redo" },
        { ui.pushButton_default_pic, "ScreenSet_image_default" },
        { ui.pushButton_default_gif, "ScreenSet_image_default" },
        { ui.pushButton_prev_pic, "ScreenSet_preview_pic" },
        { ui.pushButton_prev_gif, "ScreenSet_preview_gif" },
        { ui.pushButton_tip, "ScreenSet_image_tip" },
        { m_thumbnailView, "ScreenSet_frame_list" },
        { m_board, "ScreenSet_drawing_board" },
    };
    for (const auto& n : named) {
        // The thumbnail view and the board may not exist yet when this runs from
        // onUiLanguageChange in the constructor, so null entries are skipped.
        if (n.first)
            n.first->setAccessibleName(uiText(n.second));
    }
}

void DeviceScreenSet::onUiWindowsColorChange()
{
    // Reloading the page's style sheet applies the new colour theme.
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
}

// The empty override stops mouse moves over the page from reaching MyWindow's handler.
void DeviceScreenSet::mouseMoveEvent(QMouseEvent*)
{
}
