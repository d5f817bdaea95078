// The LCD page's imports: a picture file into the current picture frame, a GIF into the frames of
// animation mode. The file is read on a thread of its own and checked before anything on the page
// changes: a refused file, or No to the question about a long animation, leaves every frame as it
// was. The page is disabled while an import runs; the window keeps answering.

#include "paneldeck/screen/devicescreenset.h"

#include <QDir>

#include "paneldeck/pages/pagesupport.h"
#include "paneldeck/screen/screenimport.h"
#include "paneldeck/screen/screenthumbnailmodel.h"
#include "paneldeck/screen/screenthumbnailview.h"
#include "paneldeck/screen/screenworkfolder.h"

#include <QCheckBox>
#include <QFileDialog>

#ifdef __GLIBC__
#include <malloc.h>
#endif

QImage DeviceScreenSet::createScaledAndCenteredImage(const QPixmap& pixmap, const QSize& size)
{
    return screenimport::centred(pixmap.toImage(), size);
}

bool DeviceScreenSet::asksBeforeImport(int frames, const Caps& caps)
{
    return frames > caps.longAnimationFrames;
}

void DeviceScreenSet::setFileDialogFunction(FileDialogFunction dialog)
{
    m_fileDialog = std::move(dialog);
}

bool DeviceScreenSet::isImporting() const
{
    return m_import != nullptr;
}

void DeviceScreenSet::giveMemoryBack()
{
#ifdef __GLIBC__
    // Freed frame pictures sit in the allocator's pools otherwise, and the page keeps the memory
    // of an animation it no longer has.
    malloc_trim(0);
#endif
}

QString DeviceScreenSet::chooseImportFile(const QString& filter)
{
    const QString caption = uiText("ScreenSet_open_image");
    return m_fileDialog ? m_fileDialog(this, caption, QStringLiteral("."), filter)
                        : QFileDialog::getOpenFileName(this, caption, QStringLiteral("."), filter);
}

ScreenImportWorker* DeviceScreenSet::startImport(const QString& path, int kind, int firstIndex)
{
    // The page takes no other action until the import has ended.
    setEnabled(false);
    m_import = new ScreenImportWorker(path, m_fillFlag, kind, firstIndex, this);
    connect(m_import, &ScreenImportWorker::done, this, [this, kind](int taken) {
        // A worker stopped before it was done (a refused file, No to the question) is gone.
        if (sender() != m_import)
            return;
        if (kind != ScreenWorkFolder::Pictures)
            finishGifImport(taken);
        endImport();
    });
    return m_import;
}

void DeviceScreenSet::endImport()
{
    if (!m_import)
        return;
    ScreenImportWorker* worker = m_import;
    m_import = nullptr;
    worker->cancel();
    worker->wait();
    worker->deleteLater();
    setEnabled(true);
}

bool DeviceScreenSet::refuseImport(int check, QSize size)
{
    if (check == int(screenimage::Check::Ok))
        return false;
    endImport();
    if (check == int(screenimage::Check::TooLarge))
        showMessage(QMessageBox::Warning,
                    uiText("ScreenSet_import_too_large", { QString::number(size.width()), QString::number(size.height()) }),
                    QMessageBox::Ok);
    else
        showMessage(QMessageBox::Warning, uiText("ScreenSet_import_unreadable"), QMessageBox::Ok);
    return true;
}

QString DeviceScreenSet::notSavedText(int mode, int index, const QString& reason) const
{
    const ScreenFrameStore& frames = framesOf(mode);
    // The frame as the page names it, and the folder or the file the user can act on.
    const QString frame = uiText("ScreenSet_thumbnail_name").arg(index + 1);
    if (frames.isUnreadable(index))
        return uiText("ScreenSet_frame_unreadable_not_changed")
            .arg(frame, QDir::toNativeSeparators(frames.filePath(index)));
    const QString folder = QDir::toNativeSeparators(ScreenWorkFolder::folderOf(frames.kind()));
    // Without a file the frame is missing at the next start; with one, it is as last saved.
    return uiText(frames.isSaved(index) ? "ScreenSet_frame_change_not_saved" : "ScreenSet_frame_not_saved")
        .arg(frame, folder, reason);
}

void DeviceScreenSet::reportNotRemoved(const QString& error)
{
    showMessage(QMessageBox::Warning,
                uiText("ScreenSet_frame_not_removed", { error.isEmpty() ? ScreenWorkFolder::root() : error }),
                QMessageBox::Ok);
}

void DeviceScreenSet::on_upload_btn_clicked()
{
    if (isImporting())
        return;
    if (m_newestIndex < 0)
        AddOneFrame(true);
    const QString path = chooseImportFile(uiText("ScreenSet_image_files") + QStringLiteral(" (*.jpg *.png *.jpeg *.bmp)"));
    if (path.isEmpty() || !hasCurrentFrame() || m_pageMode != 0)
        return;
    m_picturePath = path;
    ScreenImportWorker* worker = startImport(path, ScreenWorkFolder::Pictures, m_currentIndex);
    connect(worker, &ScreenImportWorker::inspected, this, &DeviceScreenSet::onPictureInspected);
    connect(worker, &ScreenImportWorker::frameReady, this, &DeviceScreenSet::onPictureRead);
    worker->start();
}

void DeviceScreenSet::onPictureInspected(int check, int frames, QSize size)
{
    Q_UNUSED(frames)
    if (sender() != m_import || refuseImport(check, size))
        return;
    m_import->proceed(1);
}

void DeviceScreenSet::onPictureRead(int index, QImage picture, QString staged, QByteArray png, QString error)
{
    Q_UNUSED(index)
    if (sender() != m_import)
        return;
    m_import->frameTaken();
    if (!hasCurrentFrame() || m_pageMode != 0)
        return;
    DevicePicture_Init(0);
    Picture_Control_Ctrl(false, 0);
    for (QPushButton* b : { ui.pushButton_save_pic_to_device, ui.pushButton_clear, ui.pushButton_prev_pic })
        b->setEnabled(true);

    // The imported picture, fitted to the board, replaces the frame: its adjustments start again
    // from nothing, and from that picture (not from the file as read).
    noteSaved(0, m_currentIndex, framesOf(0).replaceStaged(m_currentIndex, picture, staged, png, &error), error);
    m_sendImage = framesOf(0).adjusted(m_currentIndex);
    m_currentImage = m_sendImage;
    m_importedPixmap = boardPixmap(m_currentImage);
    emit sgn_PixmapToDrawingBoard(m_importedPixmap, true);
    for (QCheckBox* box : { ui.checkBox_gray, ui.checkBox_vague, ui.checkBox_sharpening })
        box->setChecked(false);
    updateResetButton();
}

void DeviceScreenSet::on_upload_GIF_btn_clicked()
{
    if (isImporting() || m_pageMode != 1)
        return;
    const QString path = chooseImportFile(uiText("ScreenSet_image_files") + QStringLiteral(" (*.gif)"));
    if (path.isEmpty())
        return;
    m_gifPath = path;
    // The new animation is written into a folder of its own, which replaces the animation's
    // folder only once every frame is in it.
    ScreenImportWorker* worker = startImport(path, ScreenWorkFolder::AnimationImport, 0);
    connect(worker, &ScreenImportWorker::inspected, this, &DeviceScreenSet::onGifInspected);
    connect(worker, &ScreenImportWorker::frameReady, this, &DeviceScreenSet::on_Frame_Changed);
    worker->start();
}

void DeviceScreenSet::onGifInspected(int check, int frames, QSize size)
{
    if (sender() != m_import || refuseImport(check, size))
        return;
    m_movieFrameCount = frames;
    if (asksBeforeImport(frames, m_caps)) {
        const QString text = uiText("ScreenSet_reached_the_max");
        pauseFor(1000);
        if (showMessage(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            // The animation the page has stays as it is.
            endImport();
            return;
        }
    }
    if (!m_import)
        return;
    // The file is good: the page shows the new animation as it comes in. The old one stays on
    // disk, and is kept aside here, until the new one is whole.
    QString error;
    if (!ScreenWorkFolder::beginImport(&error)) {
        endImport();
        keepReplacedAnimation(error);
        return;
    }
    m_replacedAnimation = std::move(m_animation);
    m_animation = std::make_unique<ScreenFrameStore>(ScreenWorkFolder::AnimationImport);
    DevicePicture_Init(1);
    Picture_Control_Ctrl(false, 1);
    ui.pushButton_save_gif_to_device->setEnabled(false);
    m_movieFramesTaken = 0;
    deleteAllFrames(1);
    // While frames come in, the counter shows how many of the animation's frames are in.
    ui.label_Frame_num->setText(QStringLiteral("%1/%2").arg(0).arg(frames));
    m_import->proceed(qMin(frames, m_caps.animationFrames));
}

void DeviceScreenSet::on_Frame_Changed(int index, QImage picture, QString staged, QByteArray png, QString error)
{
    Q_UNUSED(index)
    if (sender() != m_import)
        return;
    m_import->frameTaken();
    ScreenFrameStore& frames = framesOf(1);
    if (!frames.appendStaged(picture, staged, png, &error)) {
        // The new animation cannot be whole on disk: the old one stays.
        endImport();
        keepReplacedAnimation(error);
        return;
    }
    ++m_newestIndex;
    ++m_movieFramesTaken;
    createFrameWidgets(m_newestIndex);
    if (m_newestIndex > 0 && m_currentIndex >= 0)
        Set_Signal_Slot_Link_State(0, m_currentIndex);
    m_currentIndex = m_newestIndex;
    Set_Signal_Slot_Link_State(1, m_currentIndex);
    m_currentImage = frames.adjusted(m_currentIndex);
    emit sgn_PixmapToDrawingBoard(boardPixmap(m_currentImage), true);
    ui.label_Frame_num->setText(QStringLiteral("%1/%2").arg(m_movieFramesTaken).arg(m_movieFrameCount));
}

void DeviceScreenSet::finishGifImport(int taken)
{
    Q_UNUSED(taken)
    // Every frame is on disk: the new animation takes the old one's place, in one step.
    QString error;
    if (!m_replacedAnimation || m_movieFramesTaken <= 0 || !ScreenWorkFolder::commitImport(&error)) {
        keepReplacedAnimation(error);
        return;
    }
    m_animation->moveToKind(ScreenWorkFolder::Animation);
    m_replacedAnimation.reset();
    giveMemoryBack();
    DevicePicture_Init(1);
    showRecord(1, IMAGE_ADJUST_INFO());
    if (m_movieFramesTaken > 0) {
        for (QPushButton* b : { ui.pushButton_frame_reduce, ui.pushButton_prev_gif, ui.pushButton_delete,
                                ui.pushButton_save_gif_to_device, ui.pushButton_clear_gif,
                                ui.pushButton_set_boot_anima, ui.pushButton_del_gif })
            b->setEnabled(true);
        m_thumbnailView->frames()->setMarked(m_currentIndex);
    }
    ui.label_Frame_num->setText(tr("%1/160").arg(m_movieFramesTaken));
    ui.label_Frame_num->show();
    // Fewer frames than the animation has (the cap, or a damaged rest of the file): said plainly.
    if (m_movieFramesTaken < m_movieFrameCount)
        showMessage(QMessageBox::Information,
                    uiText("ScreenSet_import_frames_taken",
                             { QString::number(m_movieFramesTaken), QString::number(m_movieFrameCount) }),
                    QMessageBox::Ok);
}

void DeviceScreenSet::keepReplacedAnimation(const QString& error)
{
    ScreenWorkFolder::discardImport();
    if (m_replacedAnimation) {
        m_animation = std::move(m_replacedAnimation);
        // Its frames are read where they are now.
        m_animation->moveToKind(ScreenWorkFolder::animationKind());
        giveMemoryBack();
        if (m_pageMode == 1)
            on_pushButton_Pic_Set_clicked();
    }
    if (!error.isEmpty())
        showMessage(QMessageBox::Warning, uiText("ScreenSet_import_not_saved", { error }), QMessageBox::Ok);
}
