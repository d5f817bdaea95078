#pragma once
// The lighting page: effect mode buttons from the mode list file, brightness, speed and direction
// sliders, the colour flag, the colour editors and the per-mode rows (gradient, custom, music).
// Every user change is emitted as the whole lighting record.

#include "common/corvane_types.h"
#include "widgetkit/mywindow.h"

#include <QColor>
#include <QDomElement>
#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>

class CDeviceLightControl;
class MySlider;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

class DeviceLight : public MyWindow
{
    Q_OBJECT
public:
    explicit DeviceLight(QWidget* parent = nullptr);
    ~DeviceLight() override;

    void setLightCtrl(CDeviceLightControl* ctrl);
    void init();
    void ledModeInit();
    void lightSpeedInit();
    void ledColorInit();
    void initButtonGroup();
    LIGHT_INFO getLightInfo() const;
    void setLightInfo(LIGHT_INFO t_stuLightInfo);

    // The mode buttons in list order.
    QList<QPushButton*> modeButtons() const;

signals:
    void sgnSetLightInfo(LIGHT_INFO t_stuLightInfo);

public slots:
    void OnLightInfoFromCtrl(LIGHT_INFO t_stuLightInfo);
    void on_ledModebtn_clicked();
    void on_horizontalSlider_light_valueChanged(int value);
    void on_horizontalSlider_speed_valueChanged(int value);
    void on_horizontalSlider_fx_valueChanged(int value);
    void on_checkBox_rgb_stateChanged(int arg1);
    void SetColor(QColor color);
    QColor getColor();
    void on_toolButton_color_clicked(int id);
    void on_toolButton_jianbian_clicked(int id);
    void on_toolButton_music_clicked(int id);
    void on_toolButton_custom_clicked(int id);
    void on_pushButton_13_clicked();
    void on_pushButton_danse_clicked();
    void on_lineEdit_Hex_textEdited();
    void on_lineEdit_R_textEdited();
    void on_lineEdit_G_textEdited();
    void on_lineEdit_B_textEdited();
    void OnLedModeChange(int iCurSelect);
    void SetControlsEnabled(bool bEnabled);
    void MusicButton_Ctrl(int id);
    void onUiLanguageChange();
    void onUiWindowsColorChange();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void connectForm();
    // Copy the record, let the change set its fields, store and emit the copy.
    void changeRecord(const std::function<void(LIGHT_INFO&)>& change);
    // Hex and RGB fields, the hex field's background and (unless picking from it) the shade bar.
    void showColor(const QColor& color, bool shadeBar);
    // Takes the colour of the picker's own picture at the point its click was released.
    void pickColor(QWidget* picker);
    // Applies the hex field when the user is done with it: a whole value becomes the colour, an
    // unfinished one gives way to the current colour again.
    void applyHexField();
    // The texts under the ends of the direction slider. Effects without a direction keep the last
    // ones; their ids are kept, so a language change shows them in the new language too.
    void setEndLabels(const char* leftId, const char* rightId);
    void showEndLabels();
    // The height of a row of mode buttons with the space below it; 0 without buttons.
    int modeRowPitch() const;
    void fitModeRows();
    void fitModeListWidth();
    void snapModeRows(int value);
    // Checks the swatch of the trigger effect's colour family (none for a family without one).
    void markTriggerFamily(int id);
    QDomElement readModeList();

    // Form.
    QLabel* label_lightmode = nullptr;
    QWidget* widget_lightmodeArea = nullptr;
    QWidget* Widget_LightModeList = nullptr;
    QGridLayout* gridLayout_lightmode = nullptr;
    QScrollArea* m_pModeScrollArea = nullptr;
    QLabel* label_light = nullptr;
    MySlider* horizontalSlider_light = nullptr;
    QLabel* label_lighnessPercent = nullptr;
    QLabel* label_speed = nullptr;
    MySlider* horizontalSlider_speed = nullptr;
    QLabel* label_6 = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* label_direct = nullptr;
    MySlider* horizontalSlider_fx = nullptr;
    QLabel* label_9 = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_7color = nullptr;
    QCheckBox* checkBox_rgb = nullptr;
    QLabel* label_jianbian = nullptr;
    QToolButton* m_aGradientButtons[4] = {};
    QLabel* label_music_grooves = nullptr;
    QToolButton* m_aMusicButtons[5] = {};
    QLabel* label_custom = nullptr;
    QToolButton* m_aCustomButtons[5] = {};
    QLabel* label_color = nullptr;
    QPushButton* pushButton_13 = nullptr;
    QPushButton* pushButton_danse = nullptr;
    QPushButton* pushButton_CurColor = nullptr;
    QLineEdit* lineEdit_Hex = nullptr;
    QLineEdit* lineEdit_R = nullptr;
    QLineEdit* lineEdit_G = nullptr;
    QLineEdit* lineEdit_B = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QToolButton* m_aPaletteButtons[12] = {};

    QDomElement m_docRoot;
    QList<QPushButton*> m_listModeButtons;
    QStringList m_listModeTextIds;
    const char* m_pEndLabelIds[2] = {nullptr, nullptr};
    QButtonGroup* m_pPaletteGroup = nullptr;
    QButtonGroup* m_pGradientGroup = nullptr;
    QButtonGroup* m_pCustomGroup = nullptr;
    QButtonGroup* m_pMusicGroup = nullptr;
    bool m_bShade = false;
    LIGHT_INFO m_stuLightInfo;
    CDeviceLightControl* m_pCtrl = nullptr;
    QColor m_curColor = QColor(0, 0, 0);
    QPoint m_pickPos = QPoint(-1, -1);
    int m_modeScrollValue = 0;
};
