// The LCD page's frame list: adding, selecting, clearing and removing frames, deleting all of a
// mode, the thumbnails and boards of the current mode, and the working folders that keep the
// frames between runs. The folder of a mode always matches its list: frame i is the file named
// for position i (or, after a removal whose file moves stopped, a later name in the same order).

#include "paneldeck/screen/devicescreenset.h"

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/screenthumbnailmodel.h"
#include "paneldeck/screen/screenthumbnailview.h"
#include "paneldeck/screen/screenworkfolder.h"
#include "widgetkit/myslider.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

QPixmap blankPixmap()
{
    return DeviceDrawingBoard::blankCanvas();
}

const QSize kBoardSize(DeviceScreenSet::BoardWidth, DeviceScreenSet::BoardHeight);

} // namespace

QPixmap DeviceScreenSet::boardPixmap(const QImage& image)
{
    if (image.isNull())
        return QPixmap();
    if (image.size() == kBoardSize)
        return QPixmap::fromImage(image);
    return QPixmap::fromImage(image.scaled(kBoardSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

int DeviceScreenSet::frameCount(int mode) const
{
    return framesOf(mode).count();
}

QImage DeviceScreenSet::adjustedImage(int mode, int index) const
{
    return framesOf(mode).adjusted(index);
}

QImage DeviceScreenSet::baseImage(int mode, int index) const
{
    return framesOf(mode).base(index);
}

namespace {

template<class Get>
QList<QImage> picturesOf(const ScreenFrameStore& frames, Get get)
{
    QList<QImage> out;
    for (int i = 0; i < frames.count(); ++i)
        out.append((frames.*get)(i));
    return out;
}

} // namespace

QList<QImage> DeviceScreenSet::adjustedImages(int mode) const
{
    return picturesOf(framesOf(mode), &ScreenFrameStore::adjusted);
}

QList<QImage> DeviceScreenSet::baseImages(int mode) const
{
    return picturesOf(framesOf(mode), &ScreenFrameStore::base);
}

QList<IMAGE_ADJUST_INFO> DeviceScreenSet::adjustRecords(int mode) const
{
    QList<IMAGE_ADJUST_INFO> out;
    for (int i = 0; i < framesOf(mode).count(); ++i)
        out.append(framesOf(mode).record(i));
    return out;
}

bool DeviceScreenSet::isBoardShown() const
{
    return m_boardStack && m_boardStack->currentWidget() == m_boardContainer && m_boardContainer->isVisible();
}

bool DeviceScreenSet::hasCurrentFrame() const
{
    return framesOf(m_pageMode).has(m_currentIndex);
}

int DeviceScreenSet::rememberedFrame(int mode) const
{
    const int count = frameCount(mode);
    if (count <= 0)
        return -1;
    return qBound(0, m_rememberedIndex[mode == 0 ? 0 : 1], count - 1);
}

void DeviceScreenSet::loadingImageFile(const QString& folder, int kind)
{
    // The folder is the kind's working folder; its frames are listed, not decoded.
    Q_UNUSED(folder)
    // The animation is read where it is (aside, when an import could not put it back).
    if (kind != 0)
        framesOf(kind).moveToKind(ScreenWorkFolder::animationKind());
    framesOf(kind).load(kind == 0 ? m_caps.pictureFrames : m_caps.animationFrames);
}

void DeviceScreenSet::WriteJsonToFile(const QString& path)
{
    QJsonObject object;
    object.insert(QStringLiteral("age"), 30);
    object.insert(QStringLiteral("frame_rate_flag"), 0);
    object.insert(QStringLiteral("hobbies"),
                  QJsonArray{ QStringLiteral("reading"), QStringLiteral("hiking"), QStringLiteral("coding") });
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "Failed to write" << path;
        return;
    }
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

bool DeviceScreenSet::deleteImageFilesInDirectory(const QString& folder)
{
    return ScreenWorkFolder::deleteImageFiles(folder);
}

void DeviceScreenSet::DrawingBoard_Init()
{
    ui.pushButton_Frame_Set->setEnabled(false);
    m_newestIndex = 0;
    m_currentIndex = 0;
    ui.pushButton_pen->setStyleSheet(QStringLiteral("background-color: #F00;"));
    m_penColor = QColor(QStringLiteral("#F00"));
    m_penSize = 1;

    m_boardStack = new QStackedWidget();
    m_boardStack->setObjectName(QStringLiteral("boardStack"));
    ui.verticalLayout_center_wid->addWidget(m_boardStack);
    // One board, for the frame being edited, in its 570 x 320 container; an empty place of the
    // same size while the mode has no frame.
    auto* noFrame = new QWidget();
    noFrame->setObjectName(QStringLiteral("noFrame"));
    noFrame->setFixedSize(BoardWidth, BoardHeight);
    m_boardStack->addWidget(noFrame);
    m_boardContainer = new QWidget();
    m_boardContainer->setObjectName(QStringLiteral("boardContainer"));
    m_boardContainer->setFixedSize(BoardWidth, BoardHeight);
    m_board = new DeviceDrawingBoard(m_boardContainer);
    m_board->setFixedSize(BoardWidth, BoardHeight);
    m_boardStack->addWidget(m_boardContainer);

    m_thumbnailView = new ScreenThumbnailView(this);
    m_thumbnailView->setObjectName(QStringLiteral("thumbnailArea"));
    // A row's picture is made when the row is first drawn: the frame as its board shows it.
    m_thumbnailView->frames()->setSource([this](int row) {
        const QImage picture = framesOf(m_pageMode).adjusted(row);
        return picture.isNull() || picture.size() == kBoardSize
            ? picture
            : picture.scaled(kBoardSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
    connect(m_thumbnailView, &ScreenThumbnailView::frameChosen, this, &DeviceScreenSet::Get_set_Frame_ID);
    ui.pic_list_widget->addWidget(m_thumbnailView);
    m_blankCanvas = blankPixmap();
    setMouseTracking(true);

    ScreenFrameStore& pictures = framesOf(0);
    const bool loaded = pictures.count() > 0;
    if (!loaded) {
        // The first frame starts blank and is written as its file.
        QString error;
        noteSaved(0, 0, pictures.append(m_blankCanvas.toImage(), &error), error);
    }
    m_thumbnailView->frames()->reset(pictures.count());
    // The last picture is the current frame, as when each was added in turn.
    m_newestIndex = pictures.count() - 1;
    m_currentIndex = m_newestIndex;
    Set_Signal_Slot_Link_State(1, m_currentIndex);
    m_thumbnailView->frames()->setMarked(m_currentIndex);
    m_currentImage = pictures.adjusted(m_currentIndex);
    if (loaded) {
        Picture_Control_Ctrl(false, 0);
        showRecord(0, pictures.record(m_currentIndex));
    }
    updateResetButton();
    updateAddButtons();
}

int DeviceScreenSet::thumbnailCount() const
{
    return m_thumbnailView->frames()->rowCount();
}

void DeviceScreenSet::createFrameWidgets(int index)
{
    m_thumbnailView->frames()->insertFrame(index);
}

void DeviceScreenSet::onDrawingBoardToFrame(QPixmap pixmap, int id)
{
    Q_UNUSED(id)
    m_thumbnailView->frames()->setPicture(m_linkedIndex, pixmap.toImage());
}

void DeviceScreenSet::clearFrameWidgets()
{
    // The board stays; it is linked to no frame and shows nothing.
    if (m_linkedIndex >= 0)
        Set_Signal_Slot_Link_State(0, m_linkedIndex);
    connectBoard(false);
    m_linkedIndex = -1;
    m_board->restore({}, {}, QPixmap());
    m_boardStack->setCurrentIndex(0);
    m_thumbnailView->frames()->reset(0);
}

void DeviceScreenSet::rebuildFrames(int mode)
{
    // A mode switch starts every frame's board afresh: the strokes of the other mode's frames are
    // no longer undone.
    for (int m : { 0, 1 })
        framesOf(m).forgetHistories();
    m_linkedIndex = -1;
    clearFrameWidgets();
    // Rows only: a thumbnail is drawn (and its picture made) when it comes into view.
    const ScreenFrameStore& frames = framesOf(mode);
    m_thumbnailView->frames()->reset(frames.count());
    m_newestIndex = frames.count() - 1;
    m_currentIndex = -1;
    emit sgn_PenColorAndSize({ m_penColor, m_penSize });
}

void DeviceScreenSet::updateAddButtons()
{
    ui.pushButton_add->setEnabled(frameCount(0) < m_caps.pictureFrames);
    ui.pushButton_frame_add_gif->setEnabled(frameCount(1) < m_caps.animationFramesByHand);
}

void DeviceScreenSet::AddOneFrame(bool addImages)
{
    const int mode = m_pageMode == 0 ? 0 : 1;
    if (addImages) {
        const int cap = mode == 0 ? m_caps.pictureFrames : m_caps.animationFramesByHand;
        if (frameCount(mode) >= cap) {
            updateAddButtons();
            return;
        }
        // The new frame's entries (and its file) exist before its board is linked.
        QString error;
        const bool saved = framesOf(mode).append(m_blankCanvas.toImage(), &error);
        noteSaved(mode, frameCount(mode) - 1, saved, error);
    }
    ++m_newestIndex;
    for (QPushButton* b : { ui.pushButton_frame_reduce, ui.pushButton_delete, ui.pushButton_clear,
                            ui.pushButton_clear_gif, ui.pushButton_del_gif, ui.pushButton_frame_reduce_gif })
        b->setEnabled(true);
    createFrameWidgets(m_newestIndex);
    if (m_newestIndex > 0) {
        ui.pushButton_save_gif_to_device->setEnabled(true);
        ui.pushButton_set_boot_anima->setEnabled(true);
        ui.pushButton_prev_gif->setEnabled(true);
        Set_Signal_Slot_Link_State(0, m_currentIndex);
    }
    m_currentIndex = m_newestIndex;
    Set_Signal_Slot_Link_State(1, m_currentIndex);
    m_thumbnailView->frames()->setMarked(m_newestIndex);
    m_thumbnailView->showRow(m_newestIndex);

    const QPixmap pixmap = blankPixmap();
    emit sgn_PixmapToDrawingBoard(pixmap, true);
    emit sgn_PenColorAndSize({ m_penColor, m_penSize });
    m_currentImage = pixmap.toImage();
    if (!addImages)
        return;

    Picture_Control_Ctrl(false, mode);
    DevicePicture_Init(mode);
    showRecord(mode, IMAGE_ADJUST_INFO());
    if (mode == 0) {
        ui.label_Frame_num->hide();
    } else {
        showFrameCounter();
    }
    updateAddButtons();
}

void DeviceScreenSet::on_pushButton_frame_add_clicked()
{
    AddOneFrame(true);
}

void DeviceScreenSet::Get_set_Frame_ID(int position)
{
    if (position < 0 || position >= thumbnailCount())
        return;
    Set_Signal_Slot_Link_State(0, m_currentIndex);
    m_currentIndex = position;
    m_rememberedIndex[m_pageMode == 0 ? 0 : 1] = position;
    ui.pushButton_frame_reduce_gif->setEnabled(true);
    m_thumbnailView->frames()->setMarked(position);
    Set_Signal_Slot_Link_State(1, position);
    // The frame's board is linked before its record is applied again, so the board shows the
    // adjusted frame and hands that back (not the picture it showed before).
    loadAdjustControls(m_pageMode, position);
    {
        const QScopedValueRollback<bool> asking(m_askingBoard, true);
        emit sgn_Get_Drawing_Pixmap();
    }
    for (QPushButton* b : { ui.pushButton_save_pic_to_device, ui.pushButton_clear, ui.pushButton_clear_gif,
                            ui.pushButton_prev_pic })
        b->setEnabled(true);
    emit sgn_PenColorAndSize({ m_penColor, m_penSize });
    ui.pushButton_frame_reduce->setEnabled(true);
}

void DeviceScreenSet::on_pushButton_empty_clicked()
{
    if (!hasCurrentFrame()) {
        emit sgn_PixmapToDrawingBoard(m_blankCanvas, true);
        return;
    }
    // A cleared frame's picture is blank and its strokes are gone; it keeps its adjustments and
    // the picture it was imported as (the reset gives that back). Written like every other
    // change, so it stays cleared at the next start.
    ScreenFrameStore& frames = framesOf(m_pageMode);
    QString error;
    m_unsettledChange = false;
    noteSaved(m_pageMode, m_currentIndex, frames.setBase(m_currentIndex, m_blankCanvas.toImage(), true, &error),
              error);
    emit sgn_PixmapToDrawingBoard(boardPixmap(frames.underlay(m_currentIndex)), true);
    showRecord(m_pageMode, frames.record(m_currentIndex));
    m_currentImage = frames.adjusted(m_currentIndex);
    updateResetButton();
}

void DeviceScreenSet::on_pushButton_frame_minus_clicked()
{
    const int mode = m_pageMode == 0 ? 0 : 1;
    if (m_newestIndex == 0) {
        on_pushButton_Del_All_Frame_clicked();
    } else if (m_newestIndex > 0 && m_currentIndex >= 0 && m_currentIndex <= m_newestIndex
               && m_currentIndex < thumbnailCount()) {
        const int removed = m_currentIndex;
        const bool wasNewest = removed == m_newestIndex;
        if (!wasNewest)
            --m_newestIndex;
        Set_Signal_Slot_Link_State(0, removed);
        m_thumbnailView->frames()->removeFrame(removed);
        QString error;
        const bool removedFile = framesOf(mode).remove(removed, &error);

        if (wasNewest) {
            --m_newestIndex;
            m_currentIndex = m_newestIndex;
        }
        Set_Signal_Slot_Link_State(1, m_currentIndex);
        // The frame that took the removed one's place is the one shown: its thumbnail is marked.
        m_thumbnailView->frames()->setMarked(m_currentIndex);
        m_thumbnailView->showRow(m_currentIndex);
        m_currentImage = framesOf(mode).adjusted(m_currentIndex);
        showRecord(mode, framesOf(mode).record(m_currentIndex));
        updateResetButton();
        // The marked frame is the chosen one (its thumbnail takes no click): Remove frame takes it.
        ui.pushButton_frame_reduce->setEnabled(hasCurrentFrame());
        if (m_newestIndex < 1) {
            for (QPushButton* b : { ui.pushButton_save_gif_to_device, ui.pushButton_prev_gif,
                                    ui.pushButton_set_boot_anima, ui.pushButton_del_gif })
                b->setEnabled(false);
        }
        updateAddButtons();
        if (!removedFile)
            reportNotRemoved(error);
    }
    if (mode == 0)
        ui.label_Frame_num->hide();
    else
        showFrameCounter();
}

void DeviceScreenSet::on_pushButton_Del_All_Frame_clicked()
{
    deleteAllFrames(m_pageMode == 0 ? 0 : 1);
}

void DeviceScreenSet::deleteAllFrames(int mode)
{
    DevicePicture_Init(0);
    DevicePicture_Init(1);
    if (mode == m_pageMode)
        clearFrameWidgets();
    ui.pushButton_frame_reduce->setEnabled(false);
    if (mode == m_pageMode) {
        m_newestIndex = -1;
        m_currentIndex = -1;
    }
    m_rememberedIndex[0] = 0;
    m_rememberedIndex[1] = 0;

    QString error;
    const bool removedFiles = framesOf(mode).clear(&error);
    m_currentImage = QImage();
    m_sendImage = QImage();
    if (mode == 0)
        ui.label_Frame_num->hide();
    else
        showFrameCounter();
    for (QPushButton* b : { ui.pushButton_delete, ui.pushButton_del_gif, ui.pushButton_save_pic_to_device,
                            ui.pushButton_clear, ui.pushButton_clear_gif, ui.pushButton_frame_reduce_gif,
                            ui.pushButton_prev_pic })
        b->setEnabled(false);
    Picture_Control_Ctrl(true, 0);
    Picture_Control_Ctrl(true, 1);
    emit sgnScreenClearPen();
    updateAddButtons();
    giveMemoryBack();
    if (!removedFiles)
        reportNotRemoved(error);
}

void DeviceScreenSet::on_Ctrl_CleanUp_Button()
{
    ui.pushButton_clear->setEnabled(true);
    ui.pushButton_clear_gif->setEnabled(true);
}
