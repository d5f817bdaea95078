#include "paneldeck/pages/devicemodule.h"

#include "paneldeck/pages/cdevicemodulecontrol.h"
#include "paneldeck/pages/keyfunctiontables.h"
#include "paneldeck/pages/pagesupport.h"

#include "common/keytables.h"
#include "vnstyleqssui.h"
#include "vntooltip.h"
#include "widgetkit/rgbled.h"
#include "widgetkit/rgbledlayer.h"

#include <QDomElement>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalMapper>

namespace {

const char* const kStyleName = "devicemodule";
const char* const kFnText = "Fn";
constexpr int kCalibrationMarks = 256;

constexpr uint8_t kCustomColourMode = 17;

bool sameFunction(const KEY_FUNCTION_ROW& row, const KEY_INFO& key)
{
    return row.KeyType == key.KeyType && row.KeyCodel == key.KeyCodel && row.KeyCodeh == key.KeyCodeh;
}

// The name id of the first row of a table equal to the key's function, or an empty text.
template<size_t N>
QString rowName(const KEY_FUNCTION_ROW (&table)[N], const KEY_INFO& key, const std::string* names)
{
    for (size_t row = 0; row < N; ++row) {
        if (sameFunction(table[row], key))
            return QString::fromStdString(names[row]);
    }
    return QString();
}

CUSTOM_KEY_COLOR keyColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    CUSTOM_KEY_COLOR color;
    color.byLightColorR = r;
    color.byLightColorG = g;
    color.byLightColorB = b;
    color.byLightAlpha = a;
    return color;
}

void showKeyColor(RGBLed* led, const CUSTOM_KEY_COLOR& c)
{
    led->setColor(c.byLightColorR, c.byLightColorG, c.byLightColorB, c.byLightAlpha);
}

} // namespace

DeviceModule::DeviceModule(QWidget* parent)
    : MyWindow(parent)
{
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    m_vecCustomColors.assign(LIGHT_FRAME_SIZE, CUSTOM_KEY_COLOR());
    m_stuCustomLightInfo.ColorData.resize(2);
    m_vecCaliMarks.assign(kCalibrationMarks, CUSTOM_KEY_COLOR());
    setDefaultCustomInfo();
}

DeviceModule::~DeviceModule() = default;

void DeviceModule::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceModuleClass"));
    setWindowTitle(QStringLiteral("DeviceModule"));
    resize(900, 250);
    widget_Module = new QWidget(this);
    widget_Module->setObjectName(QStringLiteral("widget_Module"));
    widget_Module->setGeometry(0, 0, 891, 251);
    gridLayout_2 = new QGridLayout(widget_Module);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(11, 11, 11, 11);
    // The LEDs are painted by one layer over the background picture, and the key buttons lie
    // over both, in a layer of their own (see fitKeyButtonMasks).
    m_pLedLayer = new RGBLedLayer(this);
    m_pLedLayer->setObjectName(QStringLiteral("ledLayer"));
    m_pLedLayer->setBackdrop(widget_Module);
    m_pKeyButtons = new QWidget(this);
    m_pKeyButtons->setObjectName(QStringLiteral("keyButtons"));
    m_pKeyButtons->setGeometry(rect());
    // Its mask only spares it painting: the mouse finds every part of every key.
    m_pKeyButtons->setAttribute(Qt::WA_MouseNoMask);
    QMetaObject::connectSlotsByName(this);
}

void DeviceModule::setKeyLedUI(QString background, QSize size, QDomNodeList keys)
{
    if (keys.isEmpty())
        return;
    m_listKeys = keys;
    m_sBackground = background;
    widget_Module->setGeometry(0, 0, size.width(), size.height());
    KeyboardKeysLedsInit();
    widget_Module->setStyleSheet(QStringLiteral("border-image: %1").arg(styleUrl(m_sBackground)));
    recordKeyGeometry();
    m_pLedLayer->relayout();
    fitKeyButtonMasks();
}

void DeviceModule::recordKeyGeometry()
{
    m_recordedSize = size();
    m_mapRecordedGeometry.clear();
    m_mapRecordedGeometry.insert(widget_Module, widget_Module->geometry());
    for (RGBLed* led : qAsConst(m_mapKeyLeds))
        m_mapRecordedGeometry.insert(led, led->geometry());
    for (QPushButton* button : qAsConst(m_mapKeyButtons))
        m_mapRecordedGeometry.insert(button, button->geometry());
}

void DeviceModule::resizeEvent(QResizeEvent* event)
{
    MyWindow::resizeEvent(event);
    m_pKeyButtons->setGeometry(rect());
    placeKeys();
}

void DeviceModule::placeKeys()
{
    if (m_recordedSize.isEmpty())
        return;
    // One scale for both directions, so keys keep their shape and stay on the background's caps.
    const double scale = qMin(static_cast<double>(width()) / m_recordedSize.width(),
                              static_cast<double>(height()) / m_recordedSize.height());
    const double left = (width() - m_recordedSize.width() * scale) / 2;
    const double top = (height() - m_recordedSize.height() * scale) / 2;
    // Both edges of a rectangle are scaled, so neighbouring keys keep the same gap between them;
    // an edge stays within what a widget can take, whatever sizes the layout file gave.
    const auto edge = [scale](double offset, int value) {
        return qRound(qBound(-double(QWIDGETSIZE_MAX), offset + value * scale, double(QWIDGETSIZE_MAX)));
    };
    for (auto it = m_mapRecordedGeometry.cbegin(); it != m_mapRecordedGeometry.cend(); ++it) {
        const QRect& r = it.value();
        const int x = edge(left, r.left());
        const int y = edge(top, r.top());
        const QSize scaled(edge(left, r.left() + r.width()) - x, edge(top, r.top() + r.height()) - y);
        QWidget* widget = it.key();
        // The LEDs carry a fixed size, which moves with them.
        if (widget->minimumSize() == widget->maximumSize())
            widget->setFixedSize(scaled);
        widget->setGeometry(QRect(QPoint(x, y), scaled));
    }
    m_pLedLayer->relayout();
    fitKeyButtonMasks();
}

void DeviceModule::KeyboardKeysLedsInit()
{
    m_pSignalMapper = new QSignalMapper(this);
    connect(m_pSignalMapper, &QSignalMapper::mappedInt, this, &DeviceModule::ClickedButton);

    for (int i = 0; i < m_listKeys.count(); ++i) {
        const QDomElement key = m_listKeys.at(i).toElement();
        bool ok = false;
        const int position = key.attribute(QStringLiteral("key_index")).toInt(&ok);
        // Positions index the text tables: a key without a valid position has no place.
        if (!ok || position < 0 || position >= KEY_TEXT_COUNT)
            continue;
        // Places and sizes from the file are bounded, so the offsets below cannot overflow.
        const int left = layoutNumber(key, "rect_left", -QWIDGETSIZE_MAX);
        const int top = layoutNumber(key, "rect_top", -QWIDGETSIZE_MAX);
        const int width = layoutNumber(key, "rect_width", 0);
        const int height = layoutNumber(key, "rect_height", 0);
        const QString name = key.attribute(QStringLiteral("name"));

        // A position given twice in the file: the later key takes the place of the earlier one, so
        // no button or LED is left behind without a position (its tool tip goes with its button).
        if (m_mapKeyButtons.contains(position)) {
            delete m_mapKeyLeds.take(position);
            delete m_mapKeyButtons.take(position);
            m_mapToolTips.remove(position);
        }

        auto* led = new RGBLed(this);
        led->setObjectName(QStringLiteral("keyLed_%1").arg(position));
        auto* button = new QPushButton(m_pKeyButtons);
        button->setObjectName(QStringLiteral("keyButton_%1").arg(position));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        button->setChecked(false);
        if (m_sBackground.isEmpty()) {
            led->setGeometry(left + 7, top + 10, width, height);
            led->setFixedSize(width, height);
            button->setGeometry(left + 9, top + 12, width - 4, height - 4);
            button->setText(name);
        } else {
            led->setGeometry(left - 2, top - 2, width, height);
            led->setFixedSize(width + 4, height + 4);
            button->setGeometry(left, top, width, height);
        }
        m_pLedLayer->addLed(led);
        connect(button, &QPushButton::pressed, this, &DeviceModule::fitKeyButtonMasks);
        connect(button, &QPushButton::released, this, &DeviceModule::fitKeyButtonMasks);
        m_mapKeyLeds.insert(position, led);
        m_mapKeyButtons.insert(position, button);
        m_mapKeyNames.insert(position, name);

        m_aDefaultText[position] = uiText(kbKeyPositionNames[position]);
        m_aCurrentText[position] = m_aDefaultText[position];

        auto* tip = new VnToolTip(tipText(position), button, true);
        tip->anchorTarget(button);
        m_mapToolTips.insert(position, tip);

        connect(button, &QPushButton::clicked, m_pSignalMapper, qOverload<>(&QSignalMapper::map));
        m_pSignalMapper->setMapping(button, position);
    }
    m_listKeyLeds.clear();
    for (auto it = m_mapKeyLeds.cbegin(); it != m_mapKeyLeds.cend(); ++it)
        m_listKeyLeds.append({it.key(), it.value()});
}

QString DeviceModule::tipText(int position) const
{
    const QString current =
        m_aCurrentText[position].isEmpty() ? m_aDefaultText[position] : m_aCurrentText[position];
    return uiText("Default_Text") + uiText(m_aDefaultText[position]) + QLatin1Char('\n') + uiText("Current_Text")
        + uiText(current);
}

QString DeviceModule::combinationText(const KEY_INFO& key) const
{
    QString modifiers;
    for (int row = 0; row < KEY_SET_MODIFIER_COUNT; ++row) {
        if (key.KeyCodel & keySetBaseKeyTable[row].KeyCodel)
            modifiers += QString::fromStdString(kbKeyCodeNames[row]).mid(7) + QLatin1Char(' ');
    }
    QString keyText;
    if (key.KeyCodeh != 0) {
        for (int row = KEY_SET_MODIFIER_COUNT; row < KEY_SET_BASE_KEY_COUNT; ++row) {
            if (keySetBaseKeyTable[row].KeyCodeh == key.KeyCodeh) {
                keyText = uiText(kbKeyCodeNames[row]);
                break;
            }
        }
    }
    QString text;
    if (modifiers.isEmpty())
        text = keyText;
    else if (keyText.isEmpty())
        text = modifiers;
    else
        text = modifiers + QStringLiteral("+ ") + keyText;

    if (key.KeyCodel == 0x01 && key.KeyCodeh != 0) {
        const QString office = rowName(keySetOfficeKeyTable, key, kbOfficeKeyNames);
        if (!office.isEmpty())
            text = office;
    }
    return text;
}

QString DeviceModule::functionText(const KEY_INFO& key) const
{
    switch (key.KeyType) {
    case KEY_TYPE_CONSUMER:
        return rowName(keySetMediaKeyTable, key, kbMediaKeyNames);
    case KEY_TYPE_SYSTEM:
        return rowName(keySetSystemKeyTable, key, kbKeyCodeNames + KEY_SET_SYSTEM_NAME_ROW);
    case KEY_TYPE_MOUSE:
    case KEY_TYPE_DPI:
        return rowName(keySetMouseKeyTable, key, msKeyNames);
    case KEY_TYPE_KEY:
        if (key.KeyCodel == 0 || key.KeyCodeh == 0)
            return rowName(keySetBaseKeyTable, key, kbKeyCodeNames);
        return QString();
    case KEY_TYPE_MACRO_MODE:
    case KEY_TYPE_MACRO_COUNT:
        if (key.KeyCodel >= 0 && key.KeyCodel < m_nMacroCount
            && static_cast<size_t>(key.KeyCodel) < m_listMacroInfo.size())
            return QString::fromStdString(m_listMacroInfo[static_cast<size_t>(key.KeyCodel)].modeName);
        return QString();
    case KEY_TYPE_COMBINATION:
        return combinationText(key);
    default:
        return QString();
    }
}

void DeviceModule::setKeyText()
{
    if (m_stuKeyInfo.DeviceKeyDataInfo.empty())
        return;
    bool changed = false;
    for (auto it = m_mapKeyButtons.cbegin(); it != m_mapKeyButtons.cend(); ++it) {
        const int position = it.key();
        QPushButton* button = it.value();
        // A table shorter than the picture's positions leaves those keys as they are.
        if (static_cast<size_t>(position) >= m_stuKeyInfo.DeviceKeyDataInfo.size())
            continue;
        button->setChecked(false);
        const DEVICE_KEY_INFO& entry = m_stuKeyInfo.DeviceKeyDataInfo[static_cast<size_t>(position)];
        const KEY_INFO& key = entry.KeyData;
        const KEY_INFO& factory = entry.DefaultKeyData;
        if (key.KeyType == factory.KeyType && key.KeyCodel == factory.KeyCodel && key.KeyCodeh == factory.KeyCodeh) {
            button->setDown(false);
            m_aCurrentText[position] = m_aDefaultText[position];
        } else {
            changed = true;
            if (m_nSelectView == SELECT_VIEW_KEYSET)
                button->setDown(true);
            m_aCurrentText[position] = functionText(key);
        }
        if (VnToolTip* tip = m_mapToolTips.value(position))
            tip->setText(tipText(position));
    }
    emit sgnKeyChange(changed);
}

bool DeviceModule::isFnKey(int position) const
{
    return uiText(m_aDefaultText[position]) == QLatin1String(kFnText);
}

void DeviceModule::fitKeyButtonMasks()
{
    // A key button in its plain look paints nothing at its edges (the themes give it neither
    // background nor border there), yet its rectangle covers the innermost line of its LED's
    // outline. The buttons' layer leaves the outlines out of its mask, so that a lighting frame
    // repaints the LEDs alone and never visits a button, not even the one under the mouse (its
    // hover look stops where the LED begins, so the LED keeps its width). A button held down keeps
    // its whole rectangle for its pressed look, and on the key assignment and advanced key views
    // (checked, pressed and disabled keys) every button does.
    const bool plainView = m_nSelectView != SELECT_VIEW_KEYSET && m_nSelectView != SELECT_VIEW_ADVANCE;
    QRegion mask;
    for (auto it = m_mapKeyButtons.cbegin(); it != m_mapKeyButtons.cend(); ++it) {
        QPushButton* button = it.value();
        QRegion area(button->geometry());
        if (plainView && !button->isDown())
            area -= m_pLedLayer->outlineRegion(m_mapKeyLeds.value(it.key()));
        mask += area;
    }
    if (mask.isEmpty())
        m_pKeyButtons->clearMask();
    else
        m_pKeyButtons->setMask(mask);
}

void DeviceModule::setSelectView(int view)
{
    m_nSelectView = view;
    fitKeyButtonMasks();
    emit sgnLightFrameRequest();
    enableKeyButtons();
    if (view == SELECT_VIEW_KEYSET || view == SELECT_VIEW_ADVANCE) {
        setKeyText();
        return;
    }
    for (auto it = m_mapKeyButtons.cbegin(); it != m_mapKeyButtons.cend(); ++it) {
        it.value()->setChecked(false);
        it.value()->setDown(false);
    }
}

int DeviceModule::getSelectView() const
{
    return m_nSelectView;
}

void DeviceModule::ClickedButton(int index)
{
    for (auto it = m_mapKeyButtons.cbegin(); it != m_mapKeyButtons.cend(); ++it)
        it.value()->setChecked(it.key() == index && m_nSelectView == SELECT_VIEW_KEYSET);

    if (m_nSelectView == SELECT_VIEW_LIGHT && m_byLedMode == kCustomColourMode) {
        if (index >= 0 && static_cast<size_t>(index) < m_vecCustomColors.size()) {
            m_vecCustomColors[static_cast<size_t>(index)] =
                keyColor(m_stuLightInfo.bycolorR, m_stuLightInfo.bycolorG, m_stuLightInfo.bycolorB, 255);
        }
        m_stuCustomLightInfo.CustomModeSelect = m_nCustomIndex;
        m_stuCustomLightInfo.ColorData[static_cast<size_t>(m_nCustomIndex)].CustomColorData = m_vecCustomColors;
        emit sgnSetCustomLightInfo(m_stuCustomLightInfo);
        emit sgnLightFrameRequest();
    } else if (m_nSelectView == SELECT_VIEW_KEYSET) {
        m_nSelectedKey = index;
        emit sgnSelectedKey(index);
    }
}

void DeviceModule::setDefaultCustomInfo()
{
    std::vector<CUSTOM_KEY_COLOR> colors(KB_KEY_POSITION_COUNT, keyColor(0, 0, 0, 255));
    m_nCustomIndex = 0;
    m_stuCustomLightInfo.ColorData[static_cast<size_t>(m_nCustomIndex)].CustomColorData = colors;
    m_vecCustomColors = colors;
}

void DeviceModule::setCustomLightInfo(CUSTOM_MODE_COLOR_DATA t_stuCustomLightInfo)
{
    const unsigned select = static_cast<unsigned>(t_stuCustomLightInfo.CustomModeSelect);
    if (t_stuCustomLightInfo.ColorData.empty() || select >= t_stuCustomLightInfo.ColorData.size())
        return;
    m_vecCustomColors = t_stuCustomLightInfo.ColorData[select].CustomColorData;
    emit sgnLightFrameRequest();
}

void DeviceModule::setLightInfo(LIGHT_INFO t_stuLightInfo)
{
    m_stuLightInfo = t_stuLightInfo;
    m_byLedMode = t_stuLightInfo.byLedmode;
    emit sgnLightFrameRequest();
}

void DeviceModule::setKeyInfo(KEY_INFO)
{
}

void DeviceModule::OnSelectedNewKey(DEVICE_KEY_INFO)
{
}

void DeviceModule::setLightColorData(QVector<LIGHT_COLOR> frame)
{
    // Runs at every lighting frame, many times a second: the LEDs are walked in one flat list.
    if (m_nSelectView == SELECT_VIEW_LIGHT && m_byLedMode == kCustomColourMode) {
        for (const KeyLed& key : qAsConst(m_listKeyLeds)) {
            if (static_cast<size_t>(key.position) < m_vecCustomColors.size())
                showKeyColor(key.led, m_vecCustomColors[static_cast<size_t>(key.position)]);
        }
        return;
    }
    if (m_nSelectView == SELECT_VIEW_AXIS) {
        for (const KeyLed& key : qAsConst(m_listKeyLeds))
            showKeyColor(key.led, m_vecCaliMarks[static_cast<size_t>(key.position)]);
        return;
    }
    const bool lit = m_nSelectView == SELECT_VIEW_LIGHT || m_nSelectView == SELECT_VIEW_OTHER;
    const LIGHT_COLOR* colours = frame.constData();
    for (const KeyLed& key : qAsConst(m_listKeyLeds)) {
        if (key.position >= frame.size())
            continue;
        const LIGHT_COLOR& c = colours[key.position];
        key.led->setColor(c.byColorR, c.byColorG, c.byColorB, lit ? c.byAlpha : 0);
    }
}

void DeviceModule::OnSetCaliKeySyncInfo(DEVICE_KEY_SYNC_INFO t_CaliKeySyncInfo)
{
    m_stuCaliKeySyncInfo = t_CaliKeySyncInfo;
    m_nCaliKeyPosition = t_CaliKeySyncInfo.KeyPosition;
    // A position beyond the marks (the keyboard reports 16 bits) has no mark to set.
    if (t_CaliKeySyncInfo.Pressed != 0 && m_nCaliKeyPosition < kCalibrationMarks)
        m_vecCaliMarks[static_cast<size_t>(m_nCaliKeyPosition)] = keyColor(0, 255, 0, 255);
    emit sgnLightFrameRequest();
}

void DeviceModule::OnSetCalibrationStop(bool t_bAxisSetStartOrStop)
{
    if (t_bAxisSetStartOrStop)
        return;
    for (auto it = m_mapKeyButtons.cbegin(); it != m_mapKeyButtons.cend(); ++it)
        m_vecCaliMarks[static_cast<size_t>(it.key())] = keyColor(0, 255, 0, 0);
    emit sgnLightFrameRequest();
}

void DeviceModule::OnSetKeyInfo(DEVICE_KEY_DATA t_stuKeyInfo)
{
    // An empty table while none is held: no key of the keyboard is known yet, and on the key views
    // its keys take no click (there is no function to show or give them) until a table comes. An
    // empty table after one is ignored.
    const bool known = !t_stuKeyInfo.DeviceKeyDataInfo.empty() || !m_stuKeyInfo.DeviceKeyDataInfo.empty();
    if (known != m_bKeysKnown) {
        m_bKeysKnown = known;
        enableKeyButtons();
    }
    if (t_stuKeyInfo.DeviceKeyDataInfo.empty())
        return;
    m_stuKeyInfo = t_stuKeyInfo;
    setKeyText();
}

void DeviceModule::enableKeyButtons()
{
    // The key views take no click on the Fn keys, nor on any key while none is known.
    const bool keyView = m_nSelectView == SELECT_VIEW_KEYSET || m_nSelectView == SELECT_VIEW_ADVANCE;
    for (auto it = m_mapKeyButtons.cbegin(); it != m_mapKeyButtons.cend(); ++it)
        it.value()->setEnabled(!keyView || (m_bKeysKnown && !isFnKey(it.key())));
}

void DeviceModule::OnSetDefaultKeys()
{
    for (QPushButton* button : qAsConst(m_mapKeyButtons)) {
        button->setDown(false);
        button->setChecked(false);
    }
    m_nSelectedKey = -1;
}

void DeviceModule::OnSetMacroModeData(MacroModeData n_stuModeData)
{
    m_listMacroInfo = n_stuModeData.modeInfoList;
    m_nMacroCount = static_cast<int>(m_listMacroInfo.size());
}

void DeviceModule::setDeviceModuleUICtrl(CDeviceModuleControl* ctrl)
{
    if (!ctrl)
        return;
    m_pCtrl = ctrl;
    connect(this, SIGNAL(sgnSelectedKey(int)), m_pCtrl, SLOT(OnSelectedOneKey(int)));
    connect(this, SIGNAL(sgnKeyChange(bool)), m_pCtrl, SIGNAL(sgnKeyChange(bool)));
    connect(m_pCtrl, SIGNAL(sgnKeyInfoToUi(DEVICE_KEY_DATA)), this, SLOT(OnSetKeyInfo(DEVICE_KEY_DATA)));
    connect(m_pCtrl, SIGNAL(sgnKeyInfoChange(DEVICE_KEY_DATA)), this, SLOT(OnSetKeyInfo(DEVICE_KEY_DATA)));
    connect(m_pCtrl, SIGNAL(sgnSetDefaultKeys()), this, SLOT(OnSetDefaultKeys()));
    connect(m_pCtrl, SIGNAL(sgnLightInfoChange(LIGHT_INFO)), this, SLOT(setLightInfo(LIGHT_INFO)));
    connect(m_pCtrl, SIGNAL(sgnCustomLightInfoToUi(CUSTOM_MODE_COLOR_DATA)), this,
            SLOT(setCustomLightInfo(CUSTOM_MODE_COLOR_DATA)));
    connect(m_pCtrl, SIGNAL(sgnSendMacroModeDataToUI(MacroModeData)), this, SLOT(OnSetMacroModeData(MacroModeData)));
    connect(m_pCtrl, SIGNAL(sgnAxissCaliKeySyncInfoToUI(DEVICE_KEY_SYNC_INFO)), this,
            SLOT(OnSetCaliKeySyncInfo(DEVICE_KEY_SYNC_INFO)));
    connect(m_pCtrl, SIGNAL(sgnAxisCalibrationStop(bool)), this, SLOT(OnSetCalibrationStop(bool)));
    connect(this, SIGNAL(sgnSetCustomLightInfo(CUSTOM_MODE_COLOR_DATA)), m_pCtrl,
            SLOT(OnSetCustomLightInfo(CUSTOM_MODE_COLOR_DATA)));
    connect(this, SIGNAL(sgnLightFrameRequest()), m_pCtrl, SIGNAL(sgnLightFrameRequest()));
}

void DeviceModule::onUiLanguageChange()
{
    for (auto it = m_mapToolTips.cbegin(); it != m_mapToolTips.cend(); ++it)
        it.value()->setText(tipText(it.key()));
}

void DeviceModule::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
}

QPushButton* DeviceModule::getKeyButton(int position) const
{
    return m_mapKeyButtons.value(position);
}

RGBLed* DeviceModule::getKeyLed(int position) const
{
    return m_mapKeyLeds.value(position);
}

QString DeviceModule::getDefaultText(int position) const
{
    return position >= 0 && position < KEY_TEXT_COUNT ? m_aDefaultText[position] : QString();
}

QString DeviceModule::getCurrentText(int position) const
{
    return position >= 0 && position < KEY_TEXT_COUNT ? m_aCurrentText[position] : QString();
}

QString DeviceModule::getToolTipText(int position) const
{
    VnToolTip* tip = m_mapToolTips.value(position);
    return tip ? tip->getText() : QString();
}

int DeviceModule::getSelectedKey() const
{
    return m_nSelectedKey;
}

void DeviceModule::mouseMoveEvent(QMouseEvent*)
{
}
