/*
 * Builds a small developer panel by hand. setupUi places six buttons, an empty two-page stack and
 * a text box, and the constructor wires each button to a slot. Each button slot fills a fixed
 * record, encodes it with encodeSettingsJson and hands it to sendData, which emits it with a
 * numeric data type for the device stored by onDeviceLink. The macro button emits to the macro
 * store instead. The device event slots only rewrite the text box.
 */
#include "paneldeck/apps/vndevicetestwidget.h"

#include "common/json/settingsjsonwriter.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Creates a push button owned by parent at a fixed position and size; the name becomes its object
// name and the text is read as UTF-8.
QPushButton* formButton(QWidget* parent, const char* name, const QRect& geometry, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

// Uses fixed pixel geometry on a 351 by 421 widget: the text box on top, two rows of three buttons
// at y 120 and 160, and the stack from y 200 to the bottom edge.
void Ui_VnDeviceTestWidgetClass::setupUi(QWidget* VnDeviceTestWidgetClass)
{
    if (VnDeviceTestWidgetClass->objectName().isEmpty())
        VnDeviceTestWidgetClass->setObjectName(QStringLiteral("VnDeviceTestWidgetClass"));
    VnDeviceTestWidgetClass->resize(351, 421);
    VnDeviceTestWidgetClass->setWindowTitle(QStringLiteral("VnDeviceTestWidget"));
    LightButton = formButton(VnDeviceTestWidgetClass, "LightButton", QRect(0, 120, 101, 21), "\u706f\u5149\u8bbe\u7f6e");
    BasicKeyButton = formButton(VnDeviceTestWidgetClass, "BasicKeyButton", QRect(120, 120, 101, 21),
                                "\u57fa\u672c\u6309\u952e\u8bbe\u7f6e");
    MacroKeyButton = formButton(VnDeviceTestWidgetClass, "MacroKeyButton", QRect(240, 120, 101, 21),
                                "\u5b8f\u6309\u952e\u8bbe\u7f6e");
    DpiKeyButton = formButton(VnDeviceTestWidgetClass, "DpiKeyButton", QRect(0, 160, 101, 21), "DPI\u8bbe\u7f6e");
    CustomLightButton = formButton(VnDeviceTestWidgetClass, "CustomLightButton", QRect(120, 160, 101, 21),
                                   "\u81ea\u5b9a\u4e49\u706f\u5149\u8bbe\u7f6e");
    DefaultButton = formButton(VnDeviceTestWidgetClass, "DefaultButton", QRect(240, 160, 101, 21),
                               "\u9ed8\u8ba4\u8bbe\u7f6e");
    stackedWidget = new QStackedWidget(VnDeviceTestWidgetClass);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setGeometry(0, 200, 351, 221);
    page = new QWidget();
    page->setObjectName(QStringLiteral("page"));
    stackedWidget->addWidget(page);
    page_2 = new QWidget();
    page_2->setObjectName(QStringLiteral("page_2"));
    stackedWidget->addWidget(page_2);
    plainTextEdit = new QPlainTextEdit(VnDeviceTestWidgetClass);
    plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    plainTextEdit->setGeometry(0, 0, 351, 111);
    // This only matches slots named on_<object>_<signal>; this widget's slots use another pattern
    // and are connected in the constructor.
    QMetaObject::connectSlotsByName(VnDeviceTestWidgetClass);
}

VnDeviceTestWidget::VnDeviceTestWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_VnDeviceTestWidgetClass)
{
    ui->setupUi(this);
    // Old-style string connections are resolved at run time, so a renamed slot only gives a
    // warning when this runs, not a build error.
    connect(ui->BasicKeyButton, SIGNAL(clicked()), this, SLOT(onBasicKeyButtonCliked()));
    connect(ui->CustomLightButton, SIGNAL(clicked()), this, SLOT(onCustomLightButtonCliked()));
    connect(ui->LightButton, SIGNAL(clicked()), this, SLOT(onLightButtonCliked()));
    connect(ui->MacroKeyButton, SIGNAL(clicked()), this, SLOT(onMacroKeyButtonCliked()));
    connect(ui->DpiKeyButton, SIGNAL(clicked()), this, SLOT(onDpiKeyButtonCliked()));
    connect(ui->DefaultButton, SIGNAL(clicked()), this, SLOT(onDefaultButtonCliked()));
}

VnDeviceTestWidget::~VnDeviceTestWidget()
{
    delete ui;
}

// Addresses the write to m_stuDeviceInfo, the device from the latest onDeviceLink. DataValue is
// always 0, so only DataType differs between the buttons.
void VnDeviceTestWidget::sendData(int dataType, const std::string& json)
{
    deviceDataInfo dataInfo;
    dataInfo.DataType = dataType;
    dataInfo.DataValue = 0;
    emit sgnSendDataToDevice(m_stuDeviceInfo, dataInfo, json);
}

void VnDeviceTestWidget::onLightButtonCliked()
{
    // Fixed test values, sent with data type 7.
    LIGHT_INFO light;
    light.byLedmode = 8;
    light.bylight = 4;
    light.byspeed = 1;
    light.byfx = 1;
    light.by7color = 1;
    light.bycolorR = 255;
    light.bycolorG = 0;
    light.bycolorB = 0;
    sendData(7, encodeSettingsJson(light));
}

void VnDeviceTestWidget::onBasicKeyButtonCliked()
{
    DEVICE_KEY_DATA keys;
    // Builds 170 entries, each naming its own position: entry 5 gets KeyIndex 5, KeyType 16,
    // KeyCodel 1 and KeyCodeh 5.
    for (int i = 0; i < 170; ++i) {
        DEVICE_KEY_INFO info;
        info.KeyData.KeyIndex = i;
        info.KeyData.KeyType = 16;
        info.KeyData.KeyCodel = 1;
        info.KeyData.KeyCodeh = i;
        keys.DeviceKeyDataInfo.push_back(info);
    }
    sendData(4, encodeSettingsJson(keys));
}

void VnDeviceTestWidget::onCustomLightButtonCliked()
{
    CUSTOM_KEY_COLOR red;
    red.byLightColorR = 255;
    red.byLightColorG = 0;
    red.byLightColorB = 0;
    red.byLightAlpha = 255;
    CUSTOM_MODE_COLOR mode;
    // Five modes of 170 identical colours each (255, 0, 0, alpha 255), with mode 0 selected.
    mode.CustomColorData.assign(170, red);
    CUSTOM_MODE_COLOR_DATA colours;
    colours.ColorData.assign(5, mode);
    colours.CustomModeSelect = 0;
    sendData(6, encodeSettingsJson(colours));
}

void VnDeviceTestWidget::onDpiKeyButtonCliked()
{
    DEVICE_DPI_INFO level;
    level.byEnble = 1;
    level.byXY = 0;
    level.byXValue_L = 1;
    level.byDpiColorR = 255;
    DEVICE_DPI_SET_INFO dpi;
    // Six identical DPI levels; fields not set above keep DEVICE_DPI_INFO's default values.
    dpi.DpiDataInfo.assign(6, level);
    sendData(9, encodeSettingsJson(dpi));
}

void VnDeviceTestWidget::onDefaultButtonCliked()
{
    // Sends a default-constructed lighting record with data type 2.
    sendData(2, encodeSettingsJson(LIGHT_INFO()));
}

void VnDeviceTestWidget::onMacroKeyButtonCliked()
{
    // Emits in this order: add the mode, select index 0, then send the macro file of 255 copies of
    // one action with delay 50.
    MacroModeInfo modeInfo;
    modeInfo.modeName = "macro1";
    modeInfo.modeKey = "macroFile1.macro";
    emit sgnAddMacroModeInfo(modeInfo);
    emit sgnMacroModeSelect(0);
    VN_MACRO_ACTION_INFO action;
    action.actionFlags = 1;
    action.actionType = 1;
    action.actionCode = 4;
    action.actionDelay = 50;
    VN_MACRO_FILE_DATA_INFO file;
    file.macroName = "macro1";
    file.macroActions.macroActionInfo.assign(255, action);
    emit sgnEditMacroFile(file);
}

void VnDeviceTestWidget::showDeviceEvent(const char* prefix, const HID_DEVICE_LNFO& device)
{
    // Replaces the whole text, so only the latest event stays. IDs print in hexadecimal with no
    // separator, e.g. vendor 0x1a2b shows as VID:1a2bPID:...
    ui->plainTextEdit->setPlainText(QString::fromLatin1(prefix) + QStringLiteral("VID:")
                                    + QString::number(device.VendorId, 16) + QStringLiteral("PID:")
                                    + QString::number(device.ProductId, 16));
}

void VnDeviceTestWidget::showSyncEvent(const char* prefix, const HID_SYNC_INFO& sync)
{
    // Prints the sync codes in decimal.
    ui->plainTextEdit->setPlainText(QString::fromLatin1(prefix) + QStringLiteral("CodeL:")
                                    + QString::number(sync.CodeL) + QStringLiteral("CodeH:")
                                    + QString::number(sync.CodeH));
}

void VnDeviceTestWidget::onDeviceLink(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    showDeviceEvent("Device Link:", n_stuDeviceInfo);
    // Only a link changes the target of sendData; lost and edit events leave the stored device as
    // it was.
    m_stuDeviceInfo = n_stuDeviceInfo;
}

void VnDeviceTestWidget::onDeviceLost(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    showDeviceEvent("Device Lost:", n_stuDeviceInfo);
}

void VnDeviceTestWidget::onDeviceEdit(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    showDeviceEvent("Device Edit:", n_stuDeviceInfo);
}

// Ignores the device argument; only the sync codes are shown.
void VnDeviceTestWidget::onMediaDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO n_stuSyncInfo)
{
    showSyncEvent("Media : ", n_stuSyncInfo);
}

void VnDeviceTestWidget::onConsumerDeviceSync(HID_DEVICE_LNFO, HID_SYNC_INFO n_stuSyncInfo)
{
    showSyncEvent("Consumer:", n_stuSyncInfo);
}
