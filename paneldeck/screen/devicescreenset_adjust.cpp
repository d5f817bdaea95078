// The LCD page's image adjustments: the controls of each mode and the current frame's adjusted
// image. The filters themselves are the pure functions of imageadjust.

#include "paneldeck/screen/devicescreenset.h"

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/imageadjust.h"
#include "widgetkit/myslider.h"

#include <QCheckBox>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <array>

// Links the page's image adjustments to the current frame. The seven filter members only forward
// to imageadjust. Each mode's check boxes and sliders edit the current frame's adjustment record
// in its ScreenFrameStore through setAdjustField, and Image_Adjust_Ctrl then sends the adjusted
// picture to the board. A check box keeps the frame at once; a slider keeps it on release, or
// through settleJump after a click on its track. showRecord fills the controls with
// m_settingControls raised so their handlers leave the record alone, and every store write reports
// through noteSaved.
QImage DeviceScreenSet::Set_GrayScale(QImage img)
{
    return imageadjust::grayScale(img);
}

QImage DeviceScreenSet::Set_Vague(QImage img)
{
    return imageadjust::vague(img);
}

QImage DeviceScreenSet::Set_Sharpening(QImage img)
{
    return imageadjust::sharpening(img);
}

QImage DeviceScreenSet::Set_Bright(int value, QImage img)
{
    return imageadjust::bright(value, img);
}

QImage DeviceScreenSet::Set_Warm(int value, QImage img)
{
    return imageadjust::warm(value, img);
}

QImage DeviceScreenSet::Set_Cool(int value, QImage img)
{
    return imageadjust::cool(value, img);
}

QImage DeviceScreenSet::Set_Saturation(int value, QImage img)
{
    return imageadjust::saturation(value, img);
}

void DeviceScreenSet::Picture_Control_Ctrl(bool disable, int which)
{
    // `which` 0 picks the picture controls and any other value the `_gif` controls of the
    // animation mode; the flag is inverted because the caller passes "disable".
    const bool enable = !disable;
    if (which == 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{ ui.checkBox_gray, ui.checkBox_vague, ui.checkBox_sharpening,
                                                           ui.Slider_brigh, ui.Slider_Warm_tone, ui.Slider_Cool_tone,
                                                           ui.Slider_saturation })
            w->setEnabled(enable);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ ui.checkBox_gray_gif, ui.checkBox_vague_gif,
                                                       ui.checkBox_sharpening_gif, ui.Slider_brigh_gif,
                                                       ui.Slider_Warm_tone_gif, ui.Slider_Cool_tone_gif,
                                                       ui.Slider_saturation_gif })
        w->setEnabled(enable);
}

void DeviceScreenSet::loadAdjustControls(int mode, int index)
{
    const ScreenFrameStore& frames = framesOf(mode);
    // An index the mode lacks leaves the controls and the board as they were.
    if (!frames.has(index))
        return;
    // The record is shown before the controls are enabled and before the frame is drawn, so no
    // handler sees a half-filled set of controls.
    showRecord(mode, frames.record(index));
    Picture_Control_Ctrl(false, mode);
    Image_Adjust_Ctrl();
}

void DeviceScreenSet::showRecord(int mode, const IMAGE_ADJUST_INFO& record)
{
    // The rollback puts back the earlier value rather than false, so a showRecord nested inside
    // another raised section keeps the flag up.
    const QScopedValueRollback<bool> own(m_settingControls, true);
    const bool picture = mode == 0;
    (picture ? ui.checkBox_gray : ui.checkBox_gray_gif)->setChecked(record.grayScale == imageadjust::kGrayOn);
    (picture ? ui.checkBox_vague : ui.checkBox_vague_gif)->setChecked(record.vague == imageadjust::kVagueOn);
    (picture ? ui.checkBox_sharpening : ui.checkBox_sharpening_gif)->setChecked(record.sharpening
                                                                                 == imageadjust::kSharpeningOn);
    const std::pair<MySlider*, int> sliders[] = {
        { picture ? ui.Slider_brigh : ui.Slider_brigh_gif, record.bright },
        { picture ? ui.Slider_Warm_tone : ui.Slider_Warm_tone_gif, record.warm },
        { picture ? ui.Slider_Cool_tone : ui.Slider_Cool_tone_gif, record.cool },
        { picture ? ui.Slider_saturation : ui.Slider_saturation_gif, record.saturation },
    };
    for (const auto& s : sliders) {
        // Only the sliders are blocked; the check boxes still emit toggled, and their handlers
        // meet m_settingControls in setAdjustField.
        const QSignalBlocker quiet(s.first);
        s.first->setValue(s.second);
    }
}

void DeviceScreenSet::updateResetButton()
{
    // The reset button is usable only while there is a current frame that the store reports as
    // differing from how it was imported.
    const bool changes = hasCurrentFrame() && !framesOf(m_pageMode).isAsImported(m_currentIndex);
    (m_pageMode == 0 ? ui.pushButton_default_pic : ui.pushButton_default_gif)->setEnabled(changes);
}

void DeviceScreenSet::settleJump(QObject* slider)
{
    auto* moved = qobject_cast<QAbstractSlider*>(slider);
    // A value set while the handle is not held comes from a click on the track or from the
    // keyboard; during a drag, the release handler keeps the frame instead.
    if (moved && !m_settingControls && !moved->isSliderDown())
        on_Slider_Modify_Released();
}

void DeviceScreenSet::keepCurrentFrame()
{
    // The flag is cleared even when there is no current frame to keep.
    m_unsettledChange = false;
    if (!hasCurrentFrame())
        return;
    QString error;
    noteSaved(m_pageMode, m_currentIndex, framesOf(m_pageMode).keep(m_currentIndex, &error), error);
}

void DeviceScreenSet::noteSaved(int mode, int index, bool saved, const QString& error)
{
    ScreenFrameStore& frames = framesOf(mode);
    if (saved) {
        frames.noteWritten(index);
        return;
    }
    // takeFailureToTell decides whether this failure is still untold; a repeated failure of the
    // same frame shows nothing.
    if (!frames.takeFailureToTell(index))
        return;
    // Told once the action has returned, not in the middle of a drag, as it stands now (a
    // removal may renumber the frame meanwhile).
    const QString text = notSavedText(mode, index, error);
    // The text is built now and shown from the event loop, so a warning never interrupts the drag
    // or the action that caused it.
    QTimer::singleShot(0, this, [this, text] { showMessage(QMessageBox::Warning, text, QMessageBox::Ok); });
}

void DeviceScreenSet::Image_Adjust_Ctrl()
{
    if (!hasCurrentFrame())
        return;
    updateResetButton();
    // The board keeps the frame's strokes over the adjusted picture.
    const ScreenFrameStore& frames = framesOf(m_pageMode);
    // m_currentImage holds the adjusted picture, while the board receives the frame's underlay
    // stretched by boardPixmap.
    m_currentImage = frames.adjusted(m_currentIndex);
    emit sgn_PixmapToDrawingBoard(boardPixmap(frames.underlay(m_currentIndex)), false);
}

void DeviceScreenSet::setAdjustField(int32_t IMAGE_ADJUST_INFO::*field, int32_t value)
{
    // The page setting its own controls changes no frame.
    if (m_settingControls || !hasCurrentFrame())
        return;
    ScreenFrameStore& frames = framesOf(m_pageMode);
    // The whole record is copied and one field is changed through the member pointer: for example,
    // on_Slider_brigh_ValueChanged(30) sets only `bright` to 30 and the other fields stay as
    // stored.
    IMAGE_ADJUST_INFO record = frames.record(m_currentIndex);
    record.*field = value;
    frames.setRecord(m_currentIndex, record);
    // This stays true until keepCurrentFrame runs, on the slider's release or a settled jump.
    m_unsettledChange = true;
    Image_Adjust_Ctrl();
}

void DeviceScreenSet::setAdjustFlag(int32_t IMAGE_ADJUST_INFO::*field, int32_t value)
{
    // The check box's field is set first and then kept at once, with no wait for a release.
    setAdjustField(field, value);
    keepCurrentFrame();
}

void DeviceScreenSet::on_checkBox_Grayscale_toggled(bool checked)
{
    // An unchecked box writes 0 instead of the "on" constant, which showRecord reads back as
    // unchecked.
    setAdjustFlag(&IMAGE_ADJUST_INFO::grayScale, checked ? imageadjust::kGrayOn : 0);
}

void DeviceScreenSet::on_checkBox_vague_toggled(bool checked)
{
    setAdjustFlag(&IMAGE_ADJUST_INFO::vague, checked ? imageadjust::kVagueOn : 0);
}

void DeviceScreenSet::on_checkBox_sharpening_toggled(bool checked)
{
    setAdjustFlag(&IMAGE_ADJUST_INFO::sharpening, checked ? imageadjust::kSharpeningOn : 0);
}

void DeviceScreenSet::on_Slider_brigh_ValueChanged(int value)
{
    setAdjustField(&IMAGE_ADJUST_INFO::bright, value);
    settleJump(sender());
}

void DeviceScreenSet::on_Slider_Warm_tone_ValueChanged(int value)
{
    setAdjustField(&IMAGE_ADJUST_INFO::warm, value);
    settleJump(sender());
}

void DeviceScreenSet::on_Slider_Cool_tone_ValueChanged(int value)
{
    setAdjustField(&IMAGE_ADJUST_INFO::cool, value);
    settleJump(sender());
}

void DeviceScreenSet::on_Slider_saturation_ValueChanged(int value)
{
    setAdjustField(&IMAGE_ADJUST_INFO::saturation, value);
    settleJump(sender());
}

void DeviceScreenSet::on_Slider_Modify_Released()
{
    keepCurrentFrame();
}

void DeviceScreenSet::on_pushButton_Default_Image_clicked()
{
    // The frame is as it was imported: its imported picture without strokes or adjustments, and
    // the board's steps start again from it.
    showRecord(m_pageMode, IMAGE_ADJUST_INFO());
    if (!hasCurrentFrame()) {
        updateResetButton();
        return;
    }
    ScreenFrameStore& frames = framesOf(m_pageMode);
    m_unsettledChange = false;
    QString error;
    // The store performs the reset on disk, and a failed write is reported like any other save.
    noteSaved(m_pageMode, m_currentIndex, frames.reset(m_currentIndex, &error), error);
    // The record is read back from the store, so the controls show whatever the reset left, not an
    // assumed default.
    showRecord(m_pageMode, frames.record(m_currentIndex));
    m_currentImage = frames.adjusted(m_currentIndex);
    // This emit passes true, unlike Image_Adjust_Ctrl, and sends the adjusted image without
    // strokes.
    emit sgn_PixmapToDrawingBoard(boardPixmap(m_currentImage), true);
    updateResetButton();
}

void DeviceScreenSet::on_PixmapToDevicePen(QPixmap pixmap)
{
    if (!hasCurrentFrame())
        return;
    ScreenFrameStore& frames = framesOf(m_pageMode);
    // The board's pixmap becomes the image to send even when the page asked for it.
    m_sendImage = pixmap.toImage();
    // The board handing back what it shows when asked is no drawing of the user.
    if (!m_askingBoard) {
        // A drawing step of the user (a stroke, an undo, a redo) is part of the frame: its strokes,
        // kept as drawn over the adjusted picture, so choosing another frame, a filter or the next
        // start keep them, and the controls go on describing the picture under them.
        QString error;
        // Only the board's stroke layer is stored, apart from the adjusted picture, so a later
        // filter change redraws the picture and keeps the strokes.
        noteSaved(m_pageMode, m_currentIndex, frames.setStrokes(m_currentIndex, m_board->strokes().toImage(), &error),
                  error);
    }
    // Any picture from the board makes the save-to-device button usable.
    ui.pushButton_save_pic_to_device->setEnabled(true);
    Image_Adjust_Ctrl();
}

void DeviceScreenSet::on_PixmapToDevice(QPixmap pixmap)
{
    if (!hasCurrentFrame())
        return;
    m_sendImage = pixmap.toImage();
    QString error;
    // The board's pixmap replaces the frame's base picture, and the frame is then redrawn from
    // that base with its record.
    noteSaved(m_pageMode, m_currentIndex, framesOf(m_pageMode).setBase(m_currentIndex, m_sendImage, true, &error),
              error);
    ui.pushButton_save_pic_to_device->setEnabled(true);
    Image_Adjust_Ctrl();
}
