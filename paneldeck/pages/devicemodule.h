#pragma once
// The picture of one keyboard: a background image with one checkable button and one LED per key,
// placed from the keyboard layout file. It shows the software lighting or the custom colours on the
// lighting view, the assigned key functions on the key assignment view and calibration marks on the
// travel view; on the lighting view in custom-colour mode a click paints the key.

#include "common/corvane_types.h"
#include "modestore/macromodedata.h"
#include "widgetkit/mywindow.h"

#include <QDomNodeList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QVector>

class CDeviceModuleControl;
class QGridLayout;
class QPushButton;
class QSignalMapper;
class RGBLed;
class RGBLedLayer;
class VnToolTip;

class DeviceModule : public MyWindow
{
    Q_OBJECT
public:
    // The per-position text tables hold this many entries: a layout uses positions 0..122.
    static constexpr int KEY_TEXT_COUNT = 123;

    explicit DeviceModule(QWidget* parent = nullptr);
    ~DeviceModule() override;

    // Builds the keys from the layout's key elements (called once by the container page).
    void setKeyLedUI(QString background, QSize size, QDomNodeList keys);
    void setDeviceModuleUICtrl(CDeviceModuleControl* ctrl);
    void setSelectView(int view);
    int getSelectView() const;
    // A software lighting frame of 256 LEDs.
    void setLightColorData(QVector<LIGHT_COLOR> frame);
    void setDefaultCustomInfo();
    void KeyboardKeysLedsInit();
    void setKeyText();

    // What the picture shows, for its container and for checks.
    QPushButton* getKeyButton(int position) const;
    RGBLed* getKeyLed(int position) const;
    QString getDefaultText(int position) const;
    QString getCurrentText(int position) const;
    QString getToolTipText(int position) const;
    int getSelectedKey() const;

signals:
    void sgnSelectedKey(int iIndex);
    void sgnKeyChange(bool bChange);
    void sgnSetCustomLightInfo(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void sgnUiLanguageChange();
    void sgnUiWindowsColorChange();
    void sgnUiDeviceSizeChange(int x, int y, int w, int h);
    // What the picture shows changed (view, custom colours, calibration marks, lighting record):
    // it wants a lighting frame even while the keyboard's effect is still.
    void sgnLightFrameRequest();

public slots:
    void onUiLanguageChange();
    void onUiWindowsColorChange();
    void ClickedButton(int index);
    void setLightInfo(LIGHT_INFO t_stuLightInfo);
    void setCustomLightInfo(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo);
    void setKeyInfo(KEY_INFO t_stuKeyInfo);
    void OnSelectedNewKey(DEVICE_KEY_INFO t_stuKeyInfo);
    void OnSetDefaultKeys();
    void OnSetKeyInfo(DEVICE_KEY_DATA t_stuKeyInfo);
    void OnSetMacroModeData(MacroModeData n_stuModeData);
    void OnSetCaliKeySyncInfo(DEVICE_KEY_SYNC_INFO t_CaliKeySyncInfo);
    void OnSetCalibrationStop(bool t_bAxisSetStartOrStop);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // A larger or smaller picture scales the background and every key together, keeping their
    // proportions, centred in the picture's new size.
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    void recordKeyGeometry();
    void placeKeys();
    // The function text of one key table entry (an id, a macro name or a combination text).
    QString functionText(const KEY_INFO& key) const;
    QString combinationText(const KEY_INFO& key) const;
    QString tipText(int position) const;
    bool isFnKey(int position) const;
    // Enables the key buttons the view takes clicks on.
    void enableKeyButtons();
    // Fits the key buttons' layer to what the buttons paint (see the definition).
    void fitKeyButtonMasks();

    QWidget* widget_Module = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    // Paints every key's LED, between the background and the key buttons.
    RGBLedLayer* m_pLedLayer = nullptr;
    // Holds the key buttons, over the LEDs.
    QWidget* m_pKeyButtons = nullptr;
    QDomNodeList m_listKeys;
    QMap<int, QPushButton*> m_mapKeyButtons;
    QMap<int, RGBLed*> m_mapKeyLeds;
    // The same LEDs in position order, for the walk at every lighting frame.
    struct KeyLed
    {
        int position = 0;
        RGBLed* led = nullptr;
    };
    QVector<KeyLed> m_listKeyLeds;
    QString m_aDefaultText[KEY_TEXT_COUNT];
    QString m_aCurrentText[KEY_TEXT_COUNT];
    QSignalMapper* m_pSignalMapper = nullptr;
    QMap<int, VnToolTip*> m_mapToolTips;
    QMap<int, QString> m_mapKeyNames;
    LIGHT_INFO m_stuLightInfo;
    DEVICE_KEY_DATA m_stuKeyInfo;
    std::vector<CUSTOM_KEY_COLOR> m_vecCustomColors;
    CUSTOM_MODE_COLOR_DATA m_stuCustomLightInfo;
    int m_nCustomIndex = 0;
    CDeviceModuleControl* m_pCtrl = nullptr;
    int m_nSelectedKey = -1;
    int m_nSelectView = 0;
    // False while an empty key table came and none was held: no key of the keyboard is known yet.
    bool m_bKeysKnown = true;
    uint8_t m_byLedMode = 0;
    int m_nCaliKeyPosition = -1;
    DEVICE_KEY_SYNC_INFO m_stuCaliKeySyncInfo;
    std::vector<CUSTOM_KEY_COLOR> m_vecCaliMarks;
    int m_nMacroCount = 0;
    std::vector<MacroModeInfo> m_listMacroInfo;
    QString m_sBackground;
    // The picture's size when its keys were built, and the places of the background and of every
    // key's LED and button at that size: what a resize scales from.
    QSize m_recordedSize;
    QMap<QWidget*, QRect> m_mapRecordedGeometry;
};
