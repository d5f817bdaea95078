#pragma once
// The key test window: an on-screen 108-key keyboard read from a layout file. While the test runs,
// every captured input action that falls on a key lights that key (held: the press colour;
// pressed at least once: the active colour), counts the presses and the distinct keys, and adds a
// row to the action list. The window asks for the global input hook through sgnKeysTestHookStatus
// and gets the captured actions through onAddKeyInfoToUI; the main window relays both.

#include "common/corvane_types.h"
#include "widgetkit/mywindow.h"

#include <QColor>
#include <QDomElement>
#include <QDomNodeList>
#include <QMap>

#include <functional>

class DevicePageArea;
class QPushButton;
class Ui_DeviceTestClass;

class DeviceTest : public MyWindow
{
    Q_OBJECT

public:
    // The layout the window reads, relative to the working directory.
    static const char* const DefaultLayoutPath;
    // The most rows the action list keeps; the oldest go first.
    static constexpr int MaxActionRows = 200;

    // Asks for a colour: initial colour, parent and title; an invalid colour when cancelled.
    using ColorChooser = std::function<QColor(const QColor&, QWidget*, const QString&)>;

    explicit DeviceTest(QWidget* parent = nullptr);
    // The same with another layout file (tests).
    DeviceTest(QWidget* parent, const QString& layoutPath);
    ~DeviceTest() override;

    // Replaces the colour dialog (tests); null restores it.
    void setColorChooser(ColorChooser chooser);

    // The key buttons by key index, and the counts since the last reset.
    const QMap<int, QPushButton*>& keyButtons() const { return m_mapKeyButtons; }
    int pressCount() const { return m_nPressCount; }
    int activeCount() const { return m_nActiveCount; }

signals:
    void sgnKeysTestHookStatus(RedioInfo n_stuRedioInfo);

public slots:
    void onAddKeyInfoToUI(VN_MACRO_ACTION_INFO n_stuMacroAction);
    void onPushButtonReturnClicked();
    void onPushButtonStartClicked();
    void onPushButtonStopClicked();
    void onPushButtonResetClicked();
    void onPushButtonActiveClicked();
    void onPushButtonPressClicked();
    void onPushButtonNormalClicked();
    void onPushButtonTextClicked();
    void onPushButtonDefaultClicked();
    void onUiLanguageChange();
    void onUiWindowsColorChange();

protected:
    // A test still running when the window closes tells the hook to stop.
    void closeEvent(QCloseEvent* event) override;

private:
    void createKeys(const QString& layoutPath);
    void initKeyRecords();
    void initColors();
    void createConnect();
    // The key an action falls on: -1 when none.
    int findKey(const VN_MACRO_ACTION_INFO& action) const;
    void addActionRow(const VN_MACRO_ACTION_INFO& action);
    void chooseColor(QColor& color, QPushButton* button);
    void applyKeyStyle(const QColor& normal, const QColor& text, const QColor& press, const QColor& active);
    void sendHookRequest(uint8_t start);
    // Widens the buttons and the colour legend to their texts in the current language.
    void fitToTexts();

    Ui_DeviceTestClass* ui;
    DevicePageArea* m_pArea = nullptr;
    QDomElement m_domRoot;
    QDomNodeList m_keyElements;
    QMap<int, QPushButton*> m_mapKeyButtons;
    DEVICE_KEY_DATA m_stuKeyData;
    int32_t m_nPressCount = 0;
    int32_t m_nActiveCount = 0;
    QColor m_activeColor;
    QColor m_pressColor;
    QColor m_normalColor;
    QColor m_textColor;
    QColor m_defaultActiveColor;
    QColor m_defaultPressColor;
    QColor m_defaultNormalColor;
    QColor m_defaultTextColor;
    ColorChooser m_colorChooser;
};
