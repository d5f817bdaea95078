/*
 * Lets the user edit a keyboard's system record: two switches whose flags are stored inverted, and
 * five timeouts, which are light-off for the 2.4G, Bluetooth and USB links and sleep for 2.4G and
 * Bluetooth. Each timeout is picked from four preset buttons or typed as whole minutes. A record
 * from the controller arrives through setOtherSetCtrl or OnSystemInfoFromCtrl, is kept in
 * m_stuSystemInfo and shown. Each user change copies that record, alters one field and goes out
 * through emitRecord, which stores it and emits sgnSetSystemInfo. The m_times table ties each
 * timeout to its button group, its edit and member pointers to its low and high bytes, so one set
 * of helpers serves all five.
 */
#include "paneldeck/pages/deviceothersetting.h"

#include "paneldeck/pages/cdeviceothersetcontrol.h"
#include "paneldeck/pages/pagesupport.h"
#include "widgetkit/fieldcommit.h"
#include "widgetkit/myintvalidator.h"

#include "vnstyleqssui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Stylesheet name loaded at construction and again on a colour change.
const char* const kStyleName = "deviceother";
// Text id of the custom fields' placeholder, looked up through uiText.
const char* const kCustomPlaceholderId = "othersetting_widget_costom";
// Button texts of the four presets, in the order of the group ids and of kPresetSeconds.
const char* const kPresetTexts[4] = {"2M", "5M", "10M", "30M"};

int presetIdOf(uint8_t low, uint8_t high)
{
    // Seconds from the two bytes: high 2 and low 88 give 600. Returns the preset index whose
    // seconds match, or -1 so the caller shows the time as custom.
    const int seconds = high * 256 + low;
    for (int id = 0; id < 4; ++id) {
        if (DeviceOtherSetting::kPresetSeconds[id] == seconds)
            return id;
    }
    return -1;
}

} // namespace

DeviceOtherSetting::DeviceOtherSetting(QWidget* parent)
    : MyWindow(parent)
{
    // Parented to the page so Qt deletes them with it; they must exist before initButtonGroup
    // fills them.
    m_p24GSleepGroup = new QButtonGroup(this);
    m_p24GLightGroup = new QButtonGroup(this);
    m_pBleSleepGroup = new QButtonGroup(this);
    m_pBleLightGroup = new QButtonGroup(this);
    m_pUsbLightGroup = new QButtonGroup(this);
    setupUi();
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));

    // Filled only after setupUi, which creates the edits; each entry's member pointers name the
    // two record bytes that timeout writes.
    m_times[Time24GLight] = {m_p24GLightGroup, lineEdit, &SYSTEM_DATA_INFO::D24GOffLedTimeL, &SYSTEM_DATA_INFO::D24GOffLedTimeH};
    m_times[Time24GSleep] = {m_p24GSleepGroup, lineEdit_2, &SYSTEM_DATA_INFO::D24GSleepTimeL, &SYSTEM_DATA_INFO::D24GSleepTimeH};
    m_times[TimeUsbLight] = {m_pUsbLightGroup, lineEdit_3, &SYSTEM_DATA_INFO::UsbOffLedTimeL, &SYSTEM_DATA_INFO::UsbOffLedTimeH};
    m_times[TimeBleLight] = {m_pBleLightGroup, lineEdit_4, &SYSTEM_DATA_INFO::BleOffLedTimeL, &SYSTEM_DATA_INFO::BleOffLedTimeH};
    m_times[TimeBleSleep] = {m_pBleSleepGroup, lineEdit_5, &SYSTEM_DATA_INFO::BleSleepTimeL, &SYSTEM_DATA_INFO::BleSleepTimeH};

    initButtonGroup();
    // The sensitivity slider gets the range 0..9 and the value 1, then is hidden below together
    // with its three labels.
    horizontalSlider->setMaximum(9);
    horizontalSlider->setValue(1);
    for (int t = 0; t < TimeCount; ++t) {
        // Each edit gets a MyIntValidator, and FieldCommit::watch registers applyCustom as its
        // callback, with t copied into the lambda so each edit bounds and sends only its own
        // timeout.
        m_times[t].edit->setValidator(new MyIntValidator(m_times[t].edit));
        FieldCommit::watch(m_times[t].edit, [this, t] { applyCustom(static_cast<TimeIndex>(t)); });
    }
    label_8->hide();
    label_9->hide();
    label_10->hide();
    horizontalSlider->hide();

    // Each group's buttonClicked carries the button's id, 0..3 from initButtonGroup, which these
    // slots pass on to presetClicked for their timeout.
    connect(m_p24GSleepGroup, SIGNAL(buttonClicked(int)), this, SLOT(on2_4SleepButtonClicked(int)));
    connect(m_p24GLightGroup, SIGNAL(buttonClicked(int)), this, SLOT(on2_4LightCloseButtonClicked(int)));
    connect(m_pBleSleepGroup, SIGNAL(buttonClicked(int)), this, SLOT(onBTSleepButtonClicked(int)));
    connect(m_pBleLightGroup, SIGNAL(buttonClicked(int)), this, SLOT(onBTLightCloseButtonClicked(int)));
    connect(m_pUsbLightGroup, SIGNAL(buttonClicked(int)), this, SLOT(onUSBLightCloseButtonClicked(int)));
    // Sets the label and placeholder texts for the first time.
    onUiLanguageChange();
}

DeviceOtherSetting::~DeviceOtherSetting()
{
    // Runs in the destructor body, before QObject deletes the watched child edits.
    FieldCommit::stopWatching(this);
}

// Builds one timeout block, a label above a row of four checkable preset buttons and a custom
// minutes edit, and hands the widgets back through the out-pointers. Button i gets preset text i
// and later id i from initButtonGroup, so its index, text and kPresetSeconds entry line up.
// buttonNames must hold four names.
QWidget* DeviceOtherSetting::buildTimeRow(QWidget* parent, const char* labelName, const char* const buttonNames[4],
                                          const char* editName, QLabel** label, QPushButton* buttons[4], QLineEdit** edit)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("block_%1").arg(QString::fromLatin1(labelName)));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    *label = new QLabel(block);
    (*label)->setObjectName(QString::fromLatin1(labelName));
    column->addWidget(*label);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QPushButton(block);
        buttons[i]->setObjectName(QString::fromLatin1(buttonNames[i]));
        buttons[i]->setFocusPolicy(Qt::NoFocus);
        buttons[i]->setCheckable(true);
        buttons[i]->setText(QString::fromLatin1(kPresetTexts[i]));
        buttons[i]->setFixedSize(64, 34);
        buttons[i]->setCursor(Qt::PointingHandCursor);
        row->addWidget(buttons[i]);
    }
    *edit = new QLineEdit(block);
    (*edit)->setObjectName(QString::fromLatin1(editName));
    (*edit)->setFocusPolicy(Qt::ClickFocus);
    (*edit)->setContextMenuPolicy(Qt::NoContextMenu);
    (*edit)->setFixedSize(124, 34);
    (*edit)->setAlignment(Qt::AlignCenter);
    row->addWidget(*edit);
    row->addStretch(1);
    column->addLayout(row);
    return block;
}

void DeviceOtherSetting::setupUi()
{
    // A name set beforehand is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceOtherSettingClass"));
    resize(1241, 421);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Widget_OtherSet = new QWidget(this);
    Widget_OtherSet->setObjectName(QStringLiteral("Widget_OtherSet"));
    outer->addWidget(Widget_OtherSet);

    auto* columns = new QHBoxLayout(Widget_OtherSet);
    columns->setContentsMargins(24, 16, 24, 16);
    columns->setSpacing(24);

    auto makeColumn = [&](const char* name) {
        auto* column = new QWidget(Widget_OtherSet);
        column->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(24, 16, 24, 16);
        layout->setSpacing(14);
        columns->addWidget(column, 1);
        return column;
    };
    // Casts column->layout() to QVBoxLayout, so it takes only columns made by makeColumn; the
    // label sits at the left and the box at the right after a stretch.
    auto makeSwitchRow = [&](QWidget* column, const char* labelName, const char* boxName, QLabel** label, QCheckBox** box) {
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        *box = new QCheckBox(column);
        (*box)->setObjectName(QString::fromLatin1(boxName));
        (*box)->setCursor(Qt::PointingHandCursor);
        *label = new QLabel(column);
        (*label)->setObjectName(QString::fromLatin1(labelName));
        row->addWidget(*label);
        row->addStretch(1);
        row->addWidget(*box);
        static_cast<QVBoxLayout*>(column->layout())->addLayout(row);
    };

    // Object names of each row's four buttons, in preset order.
    static const char* const k24GLightNames[4] = {"pushButton", "pushButton_2", "pushButton_3", "pushButton_4"};
    static const char* const k24GSleepNames[4] = {"pushButton_11", "pushButton_12", "pushButton_13", "pushButton_14"};
    static const char* const kUsbLightNames[4] = {"pushButton_21", "pushButton_22", "pushButton_23", "pushButton_24"};
    static const char* const kBleLightNames[4] = {"pushButton_6", "pushButton_7", "pushButton_8", "pushButton_9"};
    static const char* const kBleSleepNames[4] = {"pushButton_16", "pushButton_17", "pushButton_18", "pushButton_19"};

    QWidget* left = makeColumn("widget_left");
    auto* leftLayout = static_cast<QVBoxLayout*>(left->layout());
    makeSwitchRow(left, "label", "checkBox_qjwc", &label, &checkBox_qjwc);
    leftLayout->addWidget(buildTimeRow(left, "label_2", k24GLightNames, "lineEdit", &label_2, buttons24GLight, &lineEdit));
    leftLayout->addWidget(buildTimeRow(left, "label_3", k24GSleepNames, "lineEdit_2", &label_3, buttons24GSleep, &lineEdit_2));
    leftLayout->addWidget(buildTimeRow(left, "label_4", kUsbLightNames, "lineEdit_3", &label_4, buttonsUsbLight, &lineEdit_3));
    leftLayout->addStretch(1);

    QWidget* right = makeColumn("widget_right");
    auto* rightLayout = static_cast<QVBoxLayout*>(right->layout());
    makeSwitchRow(right, "label_5", "checkBox_lockwin", &label_5, &checkBox_lockwin);
    rightLayout->addWidget(buildTimeRow(right, "label_6", kBleLightNames, "lineEdit_4", &label_6, buttonsBleLight, &lineEdit_4));
    rightLayout->addWidget(buildTimeRow(right, "label_7", kBleSleepNames, "lineEdit_5", &label_7, buttonsBleSleep, &lineEdit_5));
    label_8 = new QLabel(right);
    label_8->setObjectName(QStringLiteral("label_8"));
    rightLayout->addWidget(label_8);
    auto* sliderRow = new QHBoxLayout();
    label_9 = new QLabel(right);
    label_9->setObjectName(QStringLiteral("label_9"));
    horizontalSlider = new QSlider(Qt::Horizontal, right);
    horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    label_10 = new QLabel(right);
    label_10->setObjectName(QStringLiteral("label_10"));
    sliderRow->addWidget(label_9);
    sliderRow->addWidget(horizontalSlider, 1);
    sliderRow->addWidget(label_10);
    rightLayout->addLayout(sliderRow);
    rightLayout->addStretch(1);

    // The controls go to the slots named after them, each once. textEdited comes only from the
    // user's own edits, never from setText.
    connect(checkBox_qjwc, SIGNAL(stateChanged(int)), this, SLOT(on_checkBox_qjwc_stateChanged(int)));
    connect(checkBox_lockwin, SIGNAL(stateChanged(int)), this, SLOT(on_checkBox_lockwin_stateChanged(int)));
    connect(horizontalSlider, SIGNAL(valueChanged(int)), this, SLOT(on_horizontalSlider_valueChanged(int)));
    connect(lineEdit, SIGNAL(textEdited(QString)), this, SLOT(on_lineEdit_textEdited()));
    connect(lineEdit_2, SIGNAL(textEdited(QString)), this, SLOT(on_lineEdit_2_textEdited()));
    connect(lineEdit_3, SIGNAL(textEdited(QString)), this, SLOT(on_lineEdit_3_textEdited()));
    connect(lineEdit_4, SIGNAL(textEdited(QString)), this, SLOT(on_lineEdit_4_textEdited()));
    connect(lineEdit_5, SIGNAL(textEdited(QString)), this, SLOT(on_lineEdit_5_textEdited()));
}

// The empty override takes mouse moves over the page, and MyWindow's own handler is not run for
// them.
void DeviceOtherSetting::mouseMoveEvent(QMouseEvent*)
{
}

// A null controller is ignored. Its current record is read and shown before the two connections
// exist, so checkbox handlers run by that first show emit sgnSetSystemInfo to no receiver; later
// records come through sgnSystemInfoToUi, and edits go to OnSetSystemInfo.
void DeviceOtherSetting::setOtherSetCtrl(CDeviceOtherSetControl* ctrl)
{
    if (!ctrl)
        return;
    m_pOtherSetCtrl = ctrl;
    m_stuSystemInfo = ctrl->getSystemInfo();
    OnSystemInfoFromCtrl(m_stuSystemInfo);
    // Registers the type under its name, which string-based connections need to carry it across a
    // queued connection.
    qRegisterMetaType<SYSTEM_DATA_INFO>("SYSTEM_DATA_INFO");
    connect(this, SIGNAL(sgnSetSystemInfo(SYSTEM_DATA_INFO)), ctrl, SLOT(OnSetSystemInfo(SYSTEM_DATA_INFO)));
    connect(ctrl, SIGNAL(sgnSystemInfoToUi(SYSTEM_DATA_INFO)), this, SLOT(OnSystemInfoFromCtrl(SYSTEM_DATA_INFO)));
}

SYSTEM_DATA_INFO DeviceOtherSetting::getSystemInfo() const
{
    return m_stuSystemInfo;
}

// Only stores the record: nothing is shown or emitted, so the controls keep showing what they
// showed before.
void DeviceOtherSetting::setSystemInfo(SYSTEM_DATA_INFO t_stuSystemInfo)
{
    m_stuSystemInfo = t_stuSystemInfo;
}

// Gives each row's buttons the ids 0..3 in preset order, so checkedId and buttonClicked report a
// preset index. The two arrays are read pairwise, so a row must keep the same index as its group.
void DeviceOtherSetting::initButtonGroup()
{
    QPushButton* const* rows[TimeCount] = {buttons24GLight, buttons24GSleep, buttonsUsbLight, buttonsBleLight, buttonsBleSleep};
    QButtonGroup* groups[TimeCount] = {m_p24GLightGroup, m_p24GSleepGroup, m_pUsbLightGroup, m_pBleLightGroup, m_pBleSleepGroup};
    for (int t = 0; t < TimeCount; ++t) {
        for (int id = 0; id < 4; ++id)
            groups[t]->addButton(rows[t][id], id);
        groups[t]->setExclusive(true);
    }
}

// Unchecks all four buttons and undoes showPreset's disabled, pressed look. Exclusivity is lifted
// around each setChecked(false), because an exclusive group keeps its checked button checked; the
// group's previous setting is restored afterwards. A null group or a missing id is skipped.
void DeviceOtherSetting::setButtonGroupsUnChecked(QButtonGroup* group)
{
    if (!group)
        return;
    for (int id = 0; id < 4; ++id) {
        QAbstractButton* button = group->button(id);
        if (!button)
            continue;
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(exclusive);
        button->setDown(false);
        button->setEnabled(true);
    }
}

// Stored first, so the next change copies this record and not the one before it.
void DeviceOtherSetting::emitRecord(const SYSTEM_DATA_INFO& info)
{
    setSystemInfo(info);
    emit sgnSetSystemInfo(info);
}

// Shows the preset, then writes its seconds into the timeout's two bytes of a copy of the record
// and sends it. An id outside 0..3 leaves the bytes as they were, but the copy is still sent.
void DeviceOtherSetting::presetClicked(TimeIndex time, int id)
{
    showPreset(time, id);
    SYSTEM_DATA_INFO info = m_stuSystemInfo;
    if (id >= 0 && id < 4) {
        const int seconds = kPresetSeconds[id];
        info.*(m_times[time].low) = static_cast<uint8_t>(seconds & 0xFF);
        info.*(m_times[time].high) = static_cast<uint8_t>((seconds >> 8) & 0xFF);
    }
    emitRecord(info);
}

// Runs on each edit by the user. The presets are unchecked, and edited marks the field as typed
// in, so sendCustom sends even an unchanged time and applyCustom later has work to do.
void DeviceOtherSetting::customEdited(TimeIndex time)
{
    TimeSetting& setting = m_times[time];
    setButtonGroupsUnChecked(setting.group);
    setting.edited = true;
    // A 0 in front of typed digits goes ("07" is 7); a lone 0 stays while the user types.
    QString text = setting.edit->text();
    int zeros = 0;
    // The last character is never counted as a leading zero: "007" drops two and gives "7", "00"
    // gives "0", and "0" stays. The cursor moves left by the number of zeros removed, but never
    // below 0.
    while (zeros + 1 < text.size() && text.at(zeros) == QLatin1Char('0'))
        ++zeros;
    if (zeros > 0) {
        const int cursor = setting.edit->cursorPosition();
        text.remove(0, zeros);
        setting.edit->setText(text);
        setting.edit->setCursorPosition(qMax(0, cursor - zeros));
    }
    // The field may be empty, or below the least time, while the user types: nothing is sent
    // until it holds a time, and it is bounded when the user is done with it.
    bool ok = false;
    // Digits too many for qlonglong also fail here, and nothing is sent.
    const qlonglong typed = text.toLongLong(&ok);
    if (!ok || typed < kMinCustomMinutes)
        return;
    // A number above the most is bounded, and the bounded value is written back into the field
    // while the user is still typing.
    sendCustom(time, typed);
}

// The FieldCommit callback. A field left untouched since it was last shown is skipped. edited is
// cleared before sendCustom is called, so a time that was already sent during typing is not sent
// again.
void DeviceOtherSetting::applyCustom(TimeIndex time)
{
    TimeSetting& setting = m_times[time];
    if (!setting.edited)
        return;
    setting.edited = false;
    // An empty field, 0 or a negative number gives the least time.
    bool ok = false;
    // Text that toLongLong can't parse, such as digits too many for qlonglong, also gives the
    // least time.
    const qlonglong typed = setting.edit->text().toLongLong(&ok);
    sendCustom(time, ok ? typed : kMinCustomMinutes);
}

// Bounds typed to kMinCustomMinutes..kMaxCustomMinutes, shows the bounded number, turns it into
// seconds and writes them into the timeout's low and high bytes of a copy of the record. Example:
// 20 minutes are 1200 seconds, which gives low 176 and high 4.
void DeviceOtherSetting::sendCustom(TimeIndex time, qlonglong typed)
{
    // The keyboard takes whole minutes from 1 to 1092; the field shows what is sent.
    const TimeSetting& setting = m_times[time];
    const int minutes = static_cast<int>(qBound<qlonglong>(kMinCustomMinutes, typed, kMaxCustomMinutes));
    // The text is rewritten only when it differs, so a field that already shows the sent number is
    // left alone.
    if (setting.edit->text() != QString::number(minutes))
        setting.edit->setText(QString::number(minutes));
    const int seconds = minutes * 60;
    SYSTEM_DATA_INFO info = m_stuSystemInfo;
    const uint8_t low = static_cast<uint8_t>(seconds & 0xFF);
    const uint8_t high = static_cast<uint8_t>((seconds >> 8) & 0xFF);
    // Done with a field whose time was sent as it was typed: nothing new to send.
    if (info.*(setting.low) == low && info.*(setting.high) == high && !setting.edited)
        return;
    info.*(setting.low) = low;
    info.*(setting.high) = high;
    emitRecord(info);
}

// Shows one preset as chosen without changing the record. The other buttons are unchecked, the
// edit is cleared back to its placeholder and loses focus, and edited is cleared so a later commit
// of the field sends nothing. The chosen button is disabled and takes no clicks until
// setButtonGroupsUnChecked enables it again. An id with no button, such as -1, leaves all four
// unchecked.
void DeviceOtherSetting::showPreset(TimeIndex time, int id)
{
    TimeSetting& setting = m_times[time];
    setting.edited = false;
    setButtonGroupsUnChecked(setting.group);
    if (QAbstractButton* button = setting.group->button(id)) {
        // Disabling a button releases it, so it is disabled before it is shown pressed.
        button->setChecked(true);
        button->setEnabled(false);
        button->setDown(true);
    }
    setting.edit->setPlaceholderText(uiText(kCustomPlaceholderId));
    setting.edit->clear();
    setting.edit->clearFocus();
}

// Shows a time that matches no preset as whole minutes, with no preset checked; the seconds are
// cut down to minutes, so 1250 seconds show as 20. setText does not fire textEdited, so nothing is
// sent.
void DeviceOtherSetting::showCustom(TimeIndex time, uint8_t low, uint8_t high)
{
    TimeSetting& setting = m_times[time];
    setting.edited = false;
    setButtonGroupsUnChecked(setting.group);
    const unsigned seconds = static_cast<unsigned>(high) * 256u + low;
    setting.edit->setText(QString::number(seconds / 60u));
}

// Picks the preset view when the stored seconds equal a preset's seconds, and the custom view
// otherwise.
void DeviceOtherSetting::showTime(TimeIndex time)
{
    const uint8_t low = m_stuSystemInfo.*(m_times[time].low);
    const uint8_t high = m_stuSystemInfo.*(m_times[time].high);
    const int id = presetIdOf(low, high);
    if (id >= 0)
        showPreset(time, id);
    else
        showCustom(time, low, high);
}

// These setters only change what is shown; the record is not changed and not emitted.
void DeviceOtherSetting::set2_4SleepButtonChecked(int id) { showPreset(Time24GSleep, id); }
void DeviceOtherSetting::set2_4LightCloseButtonChecked(int id) { showPreset(Time24GLight, id); }
void DeviceOtherSetting::setBTSleepButtonChecked(int id) { showPreset(TimeBleSleep, id); }
void DeviceOtherSetting::setBTLightCloseButtonChecked(int id) { showPreset(TimeBleLight, id); }
void DeviceOtherSetting::setUSBLightCloseButtonChecked(int id) { showPreset(TimeUsbLight, id); }
// checkedId gives -1 while the timeout shows a custom time.
int DeviceOtherSetting::get2_4SleepButtonChecked() const { return m_p24GSleepGroup->checkedId(); }
int DeviceOtherSetting::get2_4LightCloseButtonChecked() const { return m_p24GLightGroup->checkedId(); }
int DeviceOtherSetting::getBTSleepButtonChecked() const { return m_pBleSleepGroup->checkedId(); }
int DeviceOtherSetting::getBTLightCloseButtonChecked() const { return m_pBleLightGroup->checkedId(); }
int DeviceOtherSetting::getUSBLightCloseButtonChecked() const { return m_pUsbLightGroup->checkedId(); }

// These show the raw bytes as custom minutes, even when the bytes match a preset.
void DeviceOtherSetting::set2_4LightCloseEditedText(uint8_t low, uint8_t high) { showCustom(Time24GLight, low, high); }
void DeviceOtherSetting::set2_4SleepEditedText(uint8_t low, uint8_t high) { showCustom(Time24GSleep, low, high); }
void DeviceOtherSetting::setBLELightCloseEditedText(uint8_t low, uint8_t high) { showCustom(TimeBleLight, low, high); }
void DeviceOtherSetting::setBLESleepEditedText(uint8_t low, uint8_t high) { showCustom(TimeBleSleep, low, high); }
void DeviceOtherSetting::setUSBLightCloseEditedText(uint8_t low, uint8_t high) { showCustom(TimeUsbLight, low, high); }

// A change of the box's state runs its stateChanged handler, which sends the record.
void DeviceOtherSetting::setNonConflictKeysChecked(bool checked) { checkBox_qjwc->setChecked(checked); }
bool DeviceOtherSetting::getNonConflictKeysChecked() const { return checkBox_qjwc->isChecked(); }
void DeviceOtherSetting::setLockWinChecked(bool checked) { checkBox_lockwin->setChecked(checked); }
bool DeviceOtherSetting::getLockWinChecked() const { return checkBox_lockwin->isChecked(); }
void DeviceOtherSetting::setKeySensitivitySlider(int value) { horizontalSlider->setValue(value); }
int DeviceOtherSetting::getKeySensitivitySlider() const { return horizontalSlider->value(); }

void DeviceOtherSetting::on2_4SleepButtonClicked(int id) { presetClicked(Time24GSleep, id); }
void DeviceOtherSetting::on2_4LightCloseButtonClicked(int id) { presetClicked(Time24GLight, id); }
void DeviceOtherSetting::onBTSleepButtonClicked(int id) { presetClicked(TimeBleSleep, id); }
void DeviceOtherSetting::onBTLightCloseButtonClicked(int id) { presetClicked(TimeBleLight, id); }
void DeviceOtherSetting::onUSBLightCloseButtonClicked(int id) { presetClicked(TimeUsbLight, id); }

void DeviceOtherSetting::on_checkBox_qjwc_stateChanged(int arg1)
{
    // The keyboard's flag is inverted: 0 means the no-conflict mode is on.
    SYSTEM_DATA_INFO info = m_stuSystemInfo;
    info.Key6Flag = arg1 == Qt::Checked ? 0 : 1;
    emitRecord(info);
}

void DeviceOtherSetting::on_checkBox_lockwin_stateChanged(int arg1)
{
    // 0 means the Windows key is locked.
    SYSTEM_DATA_INFO info = m_stuSystemInfo;
    info.WinFlag = arg1 == Qt::Checked ? 0 : 1;
    emitRecord(info);
}

void DeviceOtherSetting::on_horizontalSlider_valueChanged(int)
{
}

// lineEdit is the 2.4G light-off field and lineEdit_3 the USB light-off field, the same pairing as
// in m_times.
void DeviceOtherSetting::on_lineEdit_textEdited() { customEdited(Time24GLight); }
void DeviceOtherSetting::on_lineEdit_2_textEdited() { customEdited(Time24GSleep); }
void DeviceOtherSetting::on_lineEdit_3_textEdited() { customEdited(TimeUsbLight); }
void DeviceOtherSetting::on_lineEdit_4_textEdited() { customEdited(TimeBleLight); }
void DeviceOtherSetting::on_lineEdit_5_textEdited() { customEdited(TimeBleSleep); }

// Shows a record from the controller. It is stored before any control is set, so the handlers that
// run during the show copy this record.
void DeviceOtherSetting::OnSystemInfoFromCtrl(SYSTEM_DATA_INFO n_stuSystemInfo)
{
    m_stuSystemInfo = n_stuSystemInfo;
    // A box whose state changes runs its handler, which writes the flag back and emits the record.
    checkBox_qjwc->setChecked(n_stuSystemInfo.Key6Flag == 0);
    checkBox_lockwin->setChecked(n_stuSystemInfo.WinFlag == 0);
    // Each timeout is shown from its own bytes as a preset or as a custom time; none of these
    // calls emits.
    showTime(TimeUsbLight);
    showTime(Time24GSleep);
    showTime(Time24GLight);
    showTime(TimeBleSleep);
    showTime(TimeBleLight);
}

// Placeholders are set on all five edits, including those that show a custom time, where the
// placeholder appears only once the field is emptied.
void DeviceOtherSetting::onUiLanguageChange()
{
    label->setText(uiText("othersetting_widget_allkey"));
    label_2->setText(uiText("othersetting_widget_2_4g_off_light"));
    label_3->setText(uiText("othersetting_widget_2_4g_sleep"));
    label_4->setText(uiText("othersetting_widget_off_light"));
    label_5->setText(uiText("othersetting_widget_winlock"));
    label_6->setText(uiText("othersetting_widget_ble_off_light"));
    label_7->setText(uiText("othersetting_widget_ble_sleep"));
    label_8->setText(uiText("othersetting_widget_key_sensitivity"));
    label_9->setText(uiText("othersetting_widget_height"));
    label_10->setText(uiText("othersetting_widget_low"));
    for (const TimeSetting& time : m_times)
        time.edit->setPlaceholderText(uiText(kCustomPlaceholderId));
}

// Reloads the stylesheet under the same name the constructor used.
void DeviceOtherSetting::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
}
