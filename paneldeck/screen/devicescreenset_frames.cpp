// The LCD page's frame list: adding, selecting, clearing and removing frames, deleting all of a
// mode, the thumbnails and boards of the current mode, and the working folders that keep the
// frames between runs. The folder of a mode always matches its list: frame i is the file named
// for position i.

#include "paneldeck/screen/devicescreenset.h"

#include "paneldeck/screen/devicedrawingboard.h"
#include "paneldeck/screen/devicescreensetframe.h"
#include "paneldeck/screen/screenworkfolder.h"
#include "widgetkit/myslider.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>

namespace {

QPixmap blankPixmap()
{
    return DeviceDrawingBoard::blankCanvas();
}

} // namespace

QPixmap DeviceScreenSet::boardPixmap(const QImage& image)
{
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image).scaled(BoardWidth, BoardHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int DeviceScreenSet::frameCount(int mode) const
{
    return framesOf(mode).adjusted.size();
}

const QList<QImage>& DeviceScreenSet::adjustedImages(int mode) const
{
    return framesOf(mode).adjusted;
}

const QList<QImage>& DeviceScreenSet::baseImages(int mode) const
{
    return framesOf(mode).base;
}

const QList<QImage>& DeviceScreenSet::importedImages(int mode) const
{
    return framesOf(mode).imported;
}

const QList<IMAGE_ADJUST_INFO>& DeviceScreenSet::adjustRecords(int mode) const
{
    return framesOf(mode).adjust;
}

bool DeviceScreenSet::hasCurrentFrame() const
{
    const FrameLists& frames = framesOf(m_pageMode);
    return m_currentIndex >= 0 && m_currentIndex < frames.adjusted.size() && m_currentIndex < frames.base.size()
        && m_currentIndex < frames.imported.size();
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
    const int cap = kind == 0 ? MaxPictureFrames : MaxAnimationFrames;
    const QList<QImage> images = ScreenWorkFolder::loadFrames(folder, kind, cap);
    FrameLists& frames = framesOf(kind);
    frames.base.append(images);
    frames.adjusted.append(images);
    frames.imported.append(images);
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

    m_thumbnailColumn = new QWidget();
    m_thumbnailColumn->setObjectName(QStringLiteral("thumbnailColumn"));
    auto* column = new QVBoxLayout(m_thumbnailColumn);
    column->setSpacing(25);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_boardStack = new QStackedWidget();
    m_boardStack->setObjectName(QStringLiteral("boardStack"));
    ui.verticalLayout_center_wid->addWidget(m_boardStack);

    createFrameWidgets(0);
    framesOf(0).adjust.append(IMAGE_ADJUST_INFO());
    column->addWidget(m_thumbnails.at(0));
    m_thumbnailArea = new QScrollArea(this);
    m_thumbnailArea->setObjectName(QStringLiteral("thumbnailArea"));
    m_thumbnailArea->setWidget(m_thumbnailColumn);
    m_thumbnailArea->setWidgetResizable(true);
    m_thumbnailArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.pic_list_widget->addWidget(m_thumbnailArea);

    m_currentIndex = m_newestIndex;
    Set_Signal_Slot_Link_State(1, m_currentIndex);
    m_thumbnails.at(0)->setEnabled(false);
    m_blankCanvas = blankPixmap();
    setMouseTracking(true);

    FrameLists& pictures = framesOf(0);
    if (!pictures.base.isEmpty()) {
        Picture_Control_Ctrl(false, 0);
        emit sgn_PixmapToDrawingBoard(boardPixmap(pictures.base.at(0)), true);
        m_currentImage = pictures.adjusted.at(0);
        for (int i = 1; i < pictures.base.size(); ++i) {
            AddOneFrame(false);
            pictures.adjust.append(IMAGE_ADJUST_INFO());
            emit sgn_PixmapToDrawingBoard(boardPixmap(pictures.base.at(i)), true);
            m_currentImage = pictures.adjusted.at(i);
        }
    } else {
        emit sgn_PixmapToDrawingBoard(m_blankCanvas, true);
        const QImage blank = m_blankCanvas.toImage();
        pictures.base.append(blank);
        pictures.adjusted.append(blank);
        pictures.imported.append(blank);
        m_currentImage = blank;
        ScreenWorkFolder::writeFrame(ScreenWorkFolder::Pictures, 0, blank);
    }
    updateAddButtons();
}

void DeviceScreenSet::createFrameWidgets(int index)
{
    auto* container = new QWidget();
    container->setObjectName(QStringLiteral("boardContainer"));
    container->setFixedSize(BoardWidth, BoardHeight);
    auto* board = new DeviceDrawingBoard(container);
    board->setFixedSize(BoardWidth, BoardHeight);
    m_boardStack->insertWidget(index, container);
    m_boards.append(board);

    auto* thumbnail = new DeviceScreenSetFrame(nullptr);
    m_thumbnails.append(thumbnail);
    connect(thumbnail, &QPushButton::clicked, this, [this, thumbnail] { Get_set_Frame_ID(thumbnail); });
}

void DeviceScreenSet::clearFrameWidgets()
{
    // The boards go with their containers after the current event; a board whose signal is
    // being delivered is not destroyed under it.
    for (int i = m_boardStack->count() - 1; i >= 0; --i) {
        QWidget* container = m_boardStack->widget(i);
        m_boardStack->removeWidget(container);
        container->deleteLater();
    }
    qDeleteAll(m_thumbnails);
    m_thumbnails.clear();
    m_boards.clear();
}

void DeviceScreenSet::rebuildFrames(int mode)
{
    clearFrameWidgets();
    m_newestIndex = -1;
    m_currentIndex = -1;
    FrameLists& frames = framesOf(mode);
    for (int i = 0; i < frames.base.size(); ++i) {
        ++m_newestIndex;
        createFrameWidgets(i);
        if (mode == 1 && frames.adjust.size() < i + 1)
            frames.adjust.append(IMAGE_ADJUST_INFO());
        m_boardStack->setCurrentIndex(i);
        if (i > 0)
            Set_Signal_Slot_Link_State(0, m_currentIndex);
        Set_Signal_Slot_Link_State(1, i);
        m_currentIndex = i;
        m_thumbnailColumn->layout()->addWidget(m_thumbnails.at(i));
        emit sgn_PixmapToDrawingBoard(boardPixmap(frames.base.at(i)), true);
        emit sgn_PenColorAndSize({ m_penColor, m_penSize });
    }
}

void DeviceScreenSet::updateAddButtons()
{
    ui.pushButton_add->setEnabled(frameCount(0) < MaxPictureFrames);
    ui.pushButton_frame_add_gif->setEnabled(frameCount(1) < MaxAnimationFramesByHand);
}

void DeviceScreenSet::AddOneFrame(bool addImages)
{
    const int mode = m_pageMode == 0 ? 0 : 1;
    if (addImages) {
        const int cap = mode == 0 ? MaxPictureFrames : MaxAnimationFramesByHand;
        if (frameCount(mode) >= cap) {
            updateAddButtons();
            return;
        }
    }
    ++m_newestIndex;
    for (QPushButton* b : { ui.pushButton_frame_reduce, ui.pushButton_delete, ui.pushButton_clear,
                            ui.pushButton_clear_gif, ui.pushButton_del_gif, ui.pushButton_frame_reduce_gif })
        b->setEnabled(true);
    createFrameWidgets(m_newestIndex);
    m_boardStack->setCurrentIndex(m_newestIndex);
    if (m_newestIndex > 0) {
        ui.pushButton_save_gif_to_device->setEnabled(true);
        ui.pushButton_set_boot_anima->setEnabled(true);
        ui.pushButton_prev_gif->setEnabled(true);
        Set_Signal_Slot_Link_State(0, m_currentIndex);
    }
    m_currentIndex = m_newestIndex;
    Set_Signal_Slot_Link_State(1, m_currentIndex);
    m_thumbnailColumn->layout()->addWidget(m_thumbnails.at(m_newestIndex));
    if (m_newestIndex > 0) {
        for (DeviceScreenSetFrame* t : qAsConst(m_thumbnails))
            t->setEnabled(true);
    }
    m_thumbnails.at(m_newestIndex)->setEnabled(false);
    m_thumbnailArea->ensureWidgetVisible(m_thumbnails.at(m_newestIndex));

    const QPixmap pixmap = blankPixmap();
    emit sgn_PixmapToDrawingBoard(pixmap, true);
    emit sgn_PenColorAndSize({ m_penColor, m_penSize });
    m_currentImage = pixmap.toImage();
    if (!addImages)
        return;

    FrameLists& frames = framesOf(mode);
    frames.adjust.append(IMAGE_ADJUST_INFO());
    frames.base.append(m_currentImage);
    frames.adjusted.append(m_currentImage);
    frames.imported.append(m_currentImage);
    ScreenWorkFolder::writeFrame(mode, frames.imported.size() - 1, m_currentImage);
    Picture_Control_Ctrl(false, mode);
    DevicePicture_Init(mode);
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

void DeviceScreenSet::Get_set_Frame_ID(DeviceScreenSetFrame* frame)
{
    const int position = m_thumbnails.indexOf(frame);
    if (position < 0)
        return;
    Set_Signal_Slot_Link_State(0, m_currentIndex);
    for (DeviceScreenSetFrame* t : qAsConst(m_thumbnails))
        t->setEnabled(true);
    m_currentIndex = position;
    m_rememberedIndex[m_pageMode == 0 ? 0 : 1] = position;
    ui.pushButton_frame_reduce_gif->setEnabled(true);
    frame->setEnabled(false);
    m_boardStack->setCurrentIndex(position);
    Set_Signal_Slot_Link_State(1, position);
    // The frame's board is linked before its record is applied again, so the board shows the
    // adjusted frame and hands that back (not the picture it showed before).
    loadAdjustControls(m_pageMode, position);
    emit sgn_Get_Drawing_Pixmap();
    for (QPushButton* b : { ui.pushButton_save_pic_to_device, ui.pushButton_clear, ui.pushButton_clear_gif,
                            ui.pushButton_prev_pic })
        b->setEnabled(true);
    emit sgn_PenColorAndSize({ m_penColor, m_penSize });
    ui.pushButton_frame_reduce->setEnabled(true);
}

void DeviceScreenSet::on_pushButton_empty_clicked()
{
    emit sgn_PixmapToDrawingBoard(m_blankCanvas, true);
    if (!hasCurrentFrame())
        return;
    FrameLists& frames = framesOf(m_pageMode);
    frames.base[m_currentIndex] = m_blankCanvas.toImage();
    frames.adjusted[m_currentIndex] = frames.base.at(m_currentIndex);
}

void DeviceScreenSet::on_pushButton_frame_minus_clicked()
{
    const int mode = m_pageMode == 0 ? 0 : 1;
    if (m_newestIndex == 0) {
        on_pushButton_Del_All_Frame_clicked();
    } else if (m_newestIndex > 0 && m_currentIndex >= 0 && m_currentIndex <= m_newestIndex
               && m_currentIndex < m_boards.size()) {
        const int removed = m_currentIndex;
        const bool wasNewest = removed == m_newestIndex;
        const int countBefore = frameCount(mode);
        if (!wasNewest)
            --m_newestIndex;
        Set_Signal_Slot_Link_State(0, removed);
        QWidget* container = m_boardStack->widget(removed);
        m_boardStack->removeWidget(container);
        container->deleteLater();
        delete m_thumbnails.takeAt(removed);
        m_boards.removeAt(removed);

        FrameLists& frames = framesOf(mode);
        for (QList<QImage>* list : { &frames.imported, &frames.base, &frames.adjusted }) {
            if (removed < list->size())
                list->removeAt(removed);
        }
        if (removed < frames.adjust.size())
            frames.adjust.removeAt(removed);
        ScreenWorkFolder::removeFrame(mode, removed, countBefore);

        if (wasNewest) {
            --m_newestIndex;
            m_currentIndex = m_newestIndex;
        }
        m_boardStack->setCurrentIndex(m_currentIndex);
        Set_Signal_Slot_Link_State(1, m_currentIndex);
        ui.pushButton_frame_reduce->setEnabled(false);
        if (m_newestIndex < 1) {
            for (QPushButton* b : { ui.pushButton_save_gif_to_device, ui.pushButton_prev_gif,
                                    ui.pushButton_set_boot_anima, ui.pushButton_del_gif })
                b->setEnabled(false);
        }
        updateAddButtons();
    }
    if (mode == 0)
        ui.label_Frame_num->hide();
    else
        showFrameCounter();
}

void DeviceScreenSet::on_pushButton_Del_All_Frame_clicked()
{
    const int mode = m_pageMode == 0 ? 0 : 1;
    DevicePicture_Init(0);
    DevicePicture_Init(1);
    clearFrameWidgets();
    ui.pushButton_frame_reduce->setEnabled(false);
    m_newestIndex = -1;
    m_currentIndex = -1;
    m_rememberedIndex[0] = 0;
    m_rememberedIndex[1] = 0;

    deleteImageFilesInDirectory(ScreenWorkFolder::folderOf(mode));
    framesOf(mode) = FrameLists();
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
}

void DeviceScreenSet::on_Ctrl_CleanUp_Button()
{
    ui.pushButton_clear->setEnabled(true);
    ui.pushButton_clear_gif->setEnabled(true);
}
