// The LCD page's imports: a picture file into the current picture frame, a GIF into the frames of
// animation mode.

#include "paneldeck/screen/devicescreenset.h"

#include "paneldeck/screen/devicescreensetframe.h"
#include "paneldeck/screen/screenimport.h"
#include "paneldeck/screen/screenworkfolder.h"
#include "vnlanguagemanager.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>

QImage DeviceScreenSet::createScaledAndCenteredImage(const QPixmap& pixmap, const QSize& size)
{
    QPixmap result(size);
    result.fill(Qt::black);
    if (!pixmap.isNull()) {
        const QPixmap scaled = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&result);
        painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    }
    return result.toImage();
}

void DeviceScreenSet::setFileDialogFunction(FileDialogFunction dialog)
{
    m_fileDialog = std::move(dialog);
}

bool DeviceScreenSet::isImporting() const
{
    return m_gifReader && m_gifReader->isRunning();
}

QImage DeviceScreenSet::fitImportedImage(const QImage& image)
{
    if (m_fillFlag)
        return image;
    return createScaledAndCenteredImage(QPixmap::fromImage(image), QSize(BoardWidth, BoardHeight));
}

void DeviceScreenSet::on_upload_btn_clicked()
{
    if (isImporting())
        return;
    if (m_newestIndex < 0)
        AddOneFrame(true);
    const QString caption = tr("Open Image");
    const QString filter = tr("Image age Files(*.jpg *.png *.jpeg *.bmp)");
    const QString path = m_fileDialog ? m_fileDialog(this, caption, QStringLiteral("."), filter)
                                      : QFileDialog::getOpenFileName(this, caption, QStringLiteral("."), filter);
    if (path.isEmpty())
        return;
    // A file that is no picture, or declares a size beyond the bound, leaves the frame as it was.
    const QImage read = ScreenWorkFolder::readBoundedImage(path);
    if (read.isNull())
        return;
    m_picturePath = path;

    DevicePicture_Init(0);
    Picture_Control_Ctrl(false, 0);
    for (QPushButton* b : { ui.pushButton_save_pic_to_device, ui.pushButton_clear, ui.pushButton_prev_pic })
        b->setEnabled(true);

    m_sendImage = read;
    m_currentImage = read.copy();
    const QImage stored = fitImportedImage(read);
    if (!hasCurrentFrame() || m_pageMode != 0)
        return;
    ScreenWorkFolder::writeFrame(ScreenWorkFolder::Pictures, m_currentIndex, stored);
    m_importedPixmap = boardPixmap(stored);
    emit sgn_PixmapToDrawingBoard(m_importedPixmap, true);

    // The imported picture replaces the frame: its adjustments start again from nothing.
    FrameLists& frames = framesOf(0);
    const QImage image = m_importedPixmap.toImage();
    frames.base[m_currentIndex] = image;
    frames.adjusted[m_currentIndex] = image;
    frames.imported[m_currentIndex] = image;
    if (m_currentIndex < frames.adjust.size())
        frames.adjust[m_currentIndex] = IMAGE_ADJUST_INFO();
    for (QCheckBox* box : { ui.checkBox_gray, ui.checkBox_vague, ui.checkBox_sharpening })
        box->setChecked(false);
}

void DeviceScreenSet::on_upload_GIF_btn_clicked()
{
    if (isImporting())
        return;
    const QString caption = tr("Open Image");
    const QString filter = tr("Image age Files(*.gif)");
    const QString path = m_fileDialog ? m_fileDialog(this, caption, QStringLiteral("."), filter)
                                      : QFileDialog::getOpenFileName(this, caption, QStringLiteral("."), filter);
    if (path.isEmpty())
        return;
    m_gifPath = path;

    deleteImageFilesInDirectory(ScreenWorkFolder::folderOf(ScreenWorkFolder::Animation));
    DevicePicture_Init(1);
    Picture_Control_Ctrl(false, 1);
    ui.pushButton_save_gif_to_device->setEnabled(false);
    FrameLists& frames = framesOf(1);
    frames.base.clear();
    frames.adjusted.clear();
    frames.imported.clear();
    m_movieFramesTaken = 0;
    on_pushButton_Del_All_Frame_clicked();

    if (!m_gifReader) {
        m_gifReader = new GifFrameReader(this);
        connect(m_gifReader, &GifFrameReader::frameRead, this, &DeviceScreenSet::on_Frame_Changed);
        connect(m_gifReader, &GifFrameReader::finished, this, &DeviceScreenSet::finishGifImport);
    }
    // The declared sizes are checked before any frame is decoded; a file that fails them has no frames.
    m_gifReader->open(path);
    m_movieFrameCount = m_gifReader->frameCount();
    if (m_movieFrameCount > screenimport::kMaxGifFrames) {
        const QString text = VnLanguageManager::getInstance()->getText(QStringLiteral("ScreenSet_reached_the_max"), QString());
        pauseFor(1000);
        if (showMessage(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // The page takes no other action until the last frame is in.
    setEnabled(false);
    m_gifReader->start(screenimport::kMaxGifFrames);
}

void DeviceScreenSet::on_Frame_Changed()
{
    if (!m_gifReader)
        return;
    const QImage frame = m_gifReader->currentFrame();
    FrameLists& frames = framesOf(1);

    ++m_newestIndex;
    ++m_movieFramesTaken;
    createFrameWidgets(m_newestIndex);
    frames.adjust.append(IMAGE_ADJUST_INFO());
    m_thumbnailColumn->layout()->addWidget(m_thumbnails.at(m_newestIndex));

    if (m_newestIndex > 0 && m_currentIndex >= 0 && m_currentIndex < m_boards.size())
        Set_Signal_Slot_Link_State(0, m_currentIndex);
    m_currentIndex = m_newestIndex;
    Set_Signal_Slot_Link_State(1, m_currentIndex);
    m_boardStack->setCurrentIndex(m_currentIndex);

    const QPixmap pixmap = boardPixmap(fitImportedImage(frame));
    const QImage image = pixmap.toImage();
    ScreenWorkFolder::writeFrame(ScreenWorkFolder::Animation, m_newestIndex, image);
    frames.base.append(image);
    frames.adjusted.append(image);
    frames.imported.append(image);
    emit sgn_PixmapToDrawingBoard(pixmap, true);
    ui.label_Frame_num->setText(tr("%1/160").arg(m_movieFramesTaken));
}

void DeviceScreenSet::finishGifImport(int taken)
{
    Q_UNUSED(taken)
    setEnabled(true);
    DevicePicture_Init(1);
    if (m_movieFramesTaken > 0) {
        for (QPushButton* b : { ui.pushButton_frame_reduce, ui.pushButton_prev_gif, ui.pushButton_delete,
                                ui.pushButton_save_gif_to_device, ui.pushButton_clear_gif,
                                ui.pushButton_set_boot_anima, ui.pushButton_del_gif })
            b->setEnabled(true);
        for (DeviceScreenSetFrame* t : qAsConst(m_thumbnails))
            t->setEnabled(true);
        m_thumbnails.at(m_currentIndex)->setEnabled(false);
    }
    ui.label_Frame_num->setText(tr("%1/160").arg(m_movieFramesTaken));
    ui.label_Frame_num->show();
}
