#pragma once
// The LCD page: prepares pictures and animations for the keyboard's 128 x 128 LCD and sends LCD
// commands. Two editing modes (pictures, animation), each with its own frame list kept in a
// working folder (screenframestore: frames kept compressed, decoded when needed); one drawing
// board serves the frame being edited, and is the only one linked to the page. Every LCD message
// leaves through the page's controller, which the page host links.
//
// The class is spread over several files: devicescreenset.cpp (form, modes, texts, theme),
// devicescreenset_frames.cpp (frame list and working folders), devicescreenset_send.cpp (LCD
// frames and send sequences), devicescreenset_import.cpp (picture and GIF import),
// devicescreenset_adjust.cpp (image adjustments), devicescreenset_draw.cpp (drawing boards and
// pen) and devicescreenset_preview.cpp (preview).

#include "paneldeck/screen/devicescreensetform.h"
#include "paneldeck/screen/screenframestore.h"
#include "paneldeck/screen/screentypes.h"
#include "widgetkit/mywindow.h"

#include "common/corvane_types.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QPixmap>

#include <functional>
#include <memory>

class CDeviceScreenSetControl;
class DeviceDrawingBoard;
class QLabel;
class ScreenImportWorker;
class ScreenPreview;
class ScreenThumbnailView;

class DeviceScreenSet : public MyWindow
{
    Q_OBJECT

public:
    // Frame caps: frames added by hand (indexes 0..16 and 0..160), animation frames sent to the
    // background and the start-up animation, frames a folder or an import may bring, and the
    // length of an animation above which the user is asked before it is imported.
    static constexpr int MaxPictureFrames = 17;
    static constexpr int MaxAnimationFramesByHand = 161;
    static constexpr int MaxBackgroundFramesSent = 160;
    static constexpr int MaxStartupFramesSent = 64;
    static constexpr int MaxAnimationFrames = 1024;
    static constexpr int LongAnimationFrames = 1024;

    // The caps a page works to (the ones above unless a test gives smaller ones).
    struct Caps
    {
        int pictureFrames = MaxPictureFrames;
        int animationFramesByHand = MaxAnimationFramesByHand;
        int backgroundFramesSent = MaxBackgroundFramesSent;
        int startupFramesSent = MaxStartupFramesSent;
        int animationFrames = MaxAnimationFrames;
        int longAnimationFrames = LongAnimationFrames;
    };

    explicit DeviceScreenSet(QWidget* parent = nullptr);
    DeviceScreenSet(QWidget* parent, const Caps& caps);
    ~DeviceScreenSet() override;

    const Caps& caps() const { return m_caps; }
    // Whether an animation of `frames` frames asks the user before it is imported.
    static bool asksBeforeImport(int frames, const Caps& caps);
    // The size of a drawing board and of a frame's canvas.
    static constexpr int BoardWidth = 570;
    static constexpr int BoardHeight = 320;

    // Seams: every pause of the send sequences, every message box and the clock go through these,
    // so tests run the sequences at full speed and answer the boxes.
    using PauseFunction = std::function<void(int ms)>;
    using MessageFunction = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon icon, const QString& caption, const QString& text, QMessageBox::StandardButtons buttons)>;
    using ClockFunction = std::function<QDateTime()>;
    void setPauseFunction(PauseFunction pause);
    void setMessageFunction(MessageFunction message);
    void setClockFunction(ClockFunction clock);
    // The open-file dialog of the imports (parent, caption, start folder, filter -> chosen path),
    // the pen's colour dialog (parent, initial colour, title -> colour, invalid when cancelled)
    // and the running of the preview (modal by default).
    using FileDialogFunction = std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                                                     const QString& filter)>;
    using ColorDialogFunction = std::function<QColor(QWidget* parent, const QColor& initial, const QString& title)>;
    using PreviewFunction = std::function<void(ScreenPreview& preview)>;
    void setFileDialogFunction(FileDialogFunction dialog);
    void setColorDialogFunction(ColorDialogFunction dialog);
    void setPreviewFunction(PreviewFunction run);
    // True while an import runs, from the chosen file to its last frame (the page is disabled
    // meanwhile; the window keeps answering).
    bool isImporting() const;

    void setScreenSetCtrl(CDeviceScreenSetControl* ctrl);

    void DeviceScrrenSet_Init();
    void DevicePicture_Init(int mode);
    void DrawingBoard_Init();

    // Image adjustments (each filter returns a new image).
    QImage Set_GrayScale(QImage img);
    QImage Set_Vague(QImage img);
    QImage Set_Sharpening(QImage img);
    QImage Set_Bright(int value, QImage img);
    QImage Set_Warm(int value, QImage img);
    QImage Set_Cool(int value, QImage img);
    QImage Set_Saturation(int value, QImage img);
    void Picture_Control_Ctrl(bool disable, int which);

    // What the page holds, for the neighbours of the page and for tests. The lists decode every
    // frame of the mode.
    int pageMode() const { return m_pageMode; }
    int currentFrameIndex() const { return m_currentIndex; }
    int newestFrameIndex() const { return m_newestIndex; }
    int frameCount(int mode) const;
    QImage adjustedImage(int mode, int index) const;
    QImage baseImage(int mode, int index) const;
    QList<QImage> adjustedImages(int mode) const;
    QList<QImage> baseImages(int mode) const;
    QList<IMAGE_ADJUST_INFO> adjustRecords(int mode) const;
    // The drawing board of the frame being edited (one for every frame), and whether it is shown.
    DeviceDrawingBoard* drawingBoard() const { return m_board; }
    bool isBoardShown() const;
    // The thumbnails of the current mode's frames.
    ScreenThumbnailView* thumbnailView() const { return m_thumbnailView; }
    int thumbnailCount() const;
    Ui_DeviceScreenSetClass& form() { return ui; }

signals:
    void sgn_PenColorAndSize(PEN_COLOR_SIZE s_pen_color_size);
    void sgn_PixmapToDrawingBoard(QPixmap pixmap, bool flag);
    void sgn_Get_Drawing_Pixmap();
    void sgnScreenGifHeadInfoChange();
    void sgnScreenGifEndInfoChange();
    void sgnScreenInfoChange(uint16_t* TestFrameData);
    void sgnScreenGifInfoChange(uint16_t* GifFrameData, int frame_index, int set_pos);
    void sgnScreenTimeAndDateInfoChange(LCD_TIME t_stuLcdTime, LCD_DATE t_stulcdDate);
    void sgnScreenSetFrameRate(int frame_rate, int gif_num, int the_set_page);
    void sgnScreenSwitchInfoChange(int t_Switch_Page);
    void sgnScreenDelAllPicInfoChange();
    void sgnScreenClearPen();

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();

    // Modes and pen.
    void on_pushButton_Frame_Set_clicked();
    void on_pushButton_Pic_Set_clicked();
    void on_pushButton_Other_Set_clicked();
    void on_pushButton_File_Upload_clicked();
    void on_ComboBoxCurrentIndexChanged(int index);
    void on_ComboBox_Select_Changed(int value);
    void on_pushButton_Pen_Color_clicked();

    // LCD sends.
    void on_pushButton_Pic_To_Device_clicked();
    void on_pushButton_Gif_To_Device_clicked();
    void on_pushButton_GIF_Startup_Animation_clicked();
    void on_pushButton_del_gif_device_clicked();
    void on_pushButton_del_pic_device_clicked();
    void on_pushButton_switch_homepage_clicked();
    void on_pushButton_switch_pic_clicked();
    void on_pushButton_switch_gif_clicked();
    void on_pushButton_DateAndTime_Set_clicked();
    void on_Slider_set_frame_rate_Released();
    void on_Slider_set_frame_rate_ValueChanged(int value);
    void onGetSendGIFDataState(int State);

    // Frame list.
    void on_pushButton_frame_add_clicked();
    void on_pushButton_frame_minus_clicked();
    void on_pushButton_empty_clicked();
    void on_pushButton_Del_All_Frame_clicked();
    void on_Ctrl_CleanUp_Button();

    // Import.
    void on_upload_btn_clicked();
    void on_upload_GIF_btn_clicked();
    // One frame of an animation being imported.
    void on_Frame_Changed(int index, QImage picture, QString staged, QByteArray png, QString error);

    // Adjustments.
    void on_checkBox_Grayscale_toggled(bool checked);
    void on_checkBox_vague_toggled(bool checked);
    void on_checkBox_sharpening_toggled(bool checked);
    void on_Slider_brigh_ValueChanged(int value);
    void on_Slider_Warm_tone_ValueChanged(int value);
    void on_Slider_Cool_tone_ValueChanged(int value);
    void on_Slider_saturation_ValueChanged(int value);
    void on_Slider_Modify_Released();
    void on_pushButton_Default_Image_clicked();
    void on_PixmapToDevice(QPixmap pixmap);
    void on_PixmapToDevicePen(QPixmap pixmap);

    // Preview.
    void on_Preview_Gif_button_clicked();
    void updateImage();
    void Preview_Pic();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

    // LCD frames.
    void Image_Convert_Array(QImage image, int target);
    uint16_t rgb888Torgb565(int r, int g, int b);
    uint16_t bigEndianToLittleEndian(uint16_t value);

    // Frame list.
    void loadingImageFile(const QString& folder, int kind);
    void AddOneFrame(bool addImages);
    void Get_set_Frame_ID(int position);
    bool deleteImageFilesInDirectory(const QString& folder);
    void WriteJsonToFile(const QString& path);
    void Set_Signal_Slot_Link_State(int link, int index);

    // Import and adjustments.
    QImage createScaledAndCenteredImage(const QPixmap& pixmap, const QSize& size);
    // The current frame is shown on its board as it is sent: its record applied to its base.
    void Image_Adjust_Ctrl();
    // A frame becomes current: its adjustment record goes into the mode's controls, which are
    // enabled, and the frame is shown.
    void loadAdjustControls(int mode, int index);
    // The mode's controls show a record (no handler runs).
    void showRecord(int mode, const IMAGE_ADJUST_INFO& record);
    // The mode's reset button is usable while a reset would change the current frame.
    void updateResetButton();
    // A slider changed by the user without a drag (a click on its track) settles as a release.
    void settleJump(QObject* slider);
    // The current frame's base and record, once the user settled a change, are kept as its file.
    void keepCurrentFrame();
    // A frame of a mode written or not: a failure is told once per frame, until a write of that
    // frame succeeds, with what the next start shows of it.
    void noteSaved(int mode, int index, bool saved, const QString& error);
    bool comparePixmaps(const QPixmap& a, const QPixmap& b);
    // A control of the user sets a field of the current frame's record; the frame is shown again
    // from its base with the whole record (a slider while it moves: kept on its release) ...
    void setAdjustField(int32_t IMAGE_ADJUST_INFO::*field, int32_t value);
    // ... a check box: kept at once.
    void setAdjustFlag(int32_t IMAGE_ADJUST_INFO::*field, int32_t value);

    // Import: the file chosen for it (empty when cancelled), the worker that reads it, the check of
    // a picture and of an animation, the picture taken, the last step of an animation, and what the
    // user is told about a refused file and about frames that could not be saved.
    QString chooseImportFile(const QString& filter);
    ScreenImportWorker* startImport(const QString& path, int kind, int firstIndex);
    void onPictureInspected(int check, int frames, QSize size);
    void onPictureRead(int index, QImage picture, QString staged, QByteArray png, QString error);
    void onGifInspected(int check, int frames, QSize size);
    bool refuseImport(int check, QSize size);
    void endImport();
    void finishGifImport(int taken);
    // The animation an import would replace comes back, on the page and on disk; `error` (when
    // not empty) is told to the user.
    void keepReplacedAnimation(const QString& error);
    // What the user is told of a frame whose file could not be written (`reason`: the system's):
    // a new one is missing at the next start, a changed one is as it was last saved; one whose
    // file cannot be read keeps that file as it is.
    QString notSavedText(int mode, int index, const QString& reason) const;
    // Frames removed on the page whose files the working folder kept.
    void reportNotRemoved(const QString& error);

    // A frame's picture as its board shows it: stretched to 570 x 320 (null for no picture).
    static QPixmap boardPixmap(const QImage& image);

    // The seams.
    void pauseFor(int ms);
    QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons);

    // One mode's frames.
    ScreenFrameStore& framesOf(int mode) { return mode == 0 ? m_pictures : *m_animation; }
    const ScreenFrameStore& framesOf(int mode) const { return mode == 0 ? m_pictures : *m_animation; }
    // Whether the current frame is one of the current mode's frames.
    bool hasCurrentFrame() const;

    // The thumbnail row of frame `index` (the board is one for all frames).
    void createFrameWidgets(int index);
    // The linked board hands its picture to its frame's thumbnail.
    void onDrawingBoardToFrame(QPixmap pixmap, int id);
    // Removes the thumbnails; the board shows nothing.
    void clearFrameWidgets();
    // Deletes every frame of a mode (its lists, its folder, the widgets when it is the current one).
    void deleteAllFrames(int mode);
    // Rebuilds the boards and thumbnails of a mode from its frames (the mode switch).
    void rebuildFrames(int mode);
    // The remembered current frame of a mode as a position its lists have; -1 when it has none.
    int rememberedFrame(int mode) const;
    // After a mode switch: that frame is made current and shown.
    void showRememberedFrame(int index);
    // The connections between the page and its board (the thumbnail's is made per linked frame).
    void connectBoard(bool link);
    // Memory freed by large frame lists goes back to the system.
    static void giveMemoryBack();
    // The add buttons are usable below their caps.
    void updateAddButtons();
    void showFrameCounter();
    void connectControls();
    // Every control of the page gets a name for screen readers, in the current language.
    void nameControls();
    // One animation upload: the sequence after the confirmation.
    void sendAnimation(int maxFrames, int target);
    void emitFrameRate(int code, int value, int target);

    Ui_DeviceScreenSetClass ui;

    int m_pageMode = 0;
    const Caps m_caps;
    int m_currentIndex = 0;
    int m_newestIndex = 0;
    int m_rememberedIndex[2] = { 0, 0 };
    bool m_fillFlag = false;
    // True while the page itself sets its sliders (no choice of the user: nothing is sent or kept).
    bool m_settingControls = false;
    // True while the page asks the board for its picture (no drawing of the user).
    bool m_askingBoard = false;
    // The current frame's record was changed and not kept yet (a slider still held).
    bool m_unsettledChange = false;
    CDeviceScreenSetControl* m_pCtrl = nullptr;

    ScreenFrameStore m_pictures { 0 };
    // The animation's frames; while an import writes a new animation (into a folder of its own),
    // those of the import, and the animation it replaces is kept until the new one is whole.
    std::unique_ptr<ScreenFrameStore> m_animation = std::make_unique<ScreenFrameStore>(1);
    std::unique_ptr<ScreenFrameStore> m_replacedAnimation;
    DeviceDrawingBoard* m_board = nullptr;
    QWidget* m_boardContainer = nullptr;
    // The frame the board is linked to (-1 for none).
    int m_linkedIndex = -1;
    QStackedWidget* m_boardStack = nullptr;
    ScreenThumbnailView* m_thumbnailView = nullptr;
    QPixmap m_blankCanvas;
    QImage m_currentImage;
    QImage m_sendImage;
    QColor m_penColor;
    int m_penSize = 0;

    // Import.
    QString m_picturePath;
    QString m_gifPath;
    QPixmap m_importedPixmap;
    ScreenImportWorker* m_import = nullptr;
    int m_movieFrameCount = 0;
    int m_movieFramesTaken = 0;
    FileDialogFunction m_fileDialog;
    ColorDialogFunction m_colorDialog;
    PreviewFunction m_runPreview;

    // Preview.
    QLabel* m_previewLabel = nullptr;
    int m_previewCursor = 0;

    PauseFunction m_pause;
    MessageFunction m_message;
    ClockFunction m_clock;

    // The LCD frames of the picture path (target 0) and of both animation paths (target 1),
    // shared by every page; each send converts into one right before emitting it.
    static uint16_t pictureFrameBuffer[LCD_FRAME_BYTES];
    static uint16_t gifFrameBuffer[LCD_FRAME_BYTES];
};
