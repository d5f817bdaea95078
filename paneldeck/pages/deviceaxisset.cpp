/*
 * Builds the travel page and links it to its controller. The left side is a vertical slider that
 * shows trigger travel and also works as a live gauge, a read-only box with the name of the key
 * being pressed, and the buttons that start and stop the test and the calibration. The right side
 * holds the rapid-trigger texts and two sensitivity sliders. Every slider value from 1 to 40
 * becomes a millimetre label through triggerMillimetres or sensitivityMillimetres and then
 * millimetreText. setAxisSetCtrl links the controller's key info to the gauge and forwards the
 * page's start and stop signals as the controller's own signals. setupUi must run before anything
 * else here, because every other method reads the widgets it creates.
 */
#include "paneldeck/pages/deviceaxisset.h"

#include "paneldeck/pages/cdeviceaxissetcontrol.h"
#include "paneldeck/pages/pagesupport.h"

#include "vnstyleqssui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const char* const kStyleName = "deviceaxisset";
// All three sliders share this range of tenths: 1 is 0.1 mm and 40 is 4.0 mm.
constexpr int kSliderMin = 1;
constexpr int kSliderMax = 40;

// The trigger slider runs upside down: its top (40) is 0.1 mm of travel, its bottom (1) 4.0 mm.
double triggerMillimetres(int value)
{
    // Worked through: 40 gives 4.1 - 4.0 = 0.1, 1 gives 4.0, and 21 gives 2.0. A binary result
    // such as 0.3999… for value 37 shows as "0.4mm", because millimetreText keeps six significant
    // digits.
    return 4.1 - value / 10.0;
}

double sensitivityMillimetres(int value)
{
    // The scale is not inverted, so 25 gives 2.5 mm and 40 gives 4 mm.
    return value / 10.0;
}

} // namespace

DeviceAxisSet::DeviceAxisSet(QWidget* parent)
    : MyWindow(parent)
{
    setupUi();
    // The style sheet is loaded only after setupUi, when every child widget and its object name
    // exist.
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
    // Sets the slider ranges and starting values and writes their labels before the change
    // handlers are connected.
    DeviceAxisInit();
    onUiLanguageChange();
}

DeviceAxisSet::~DeviceAxisSet() = default;

QString DeviceAxisSet::millimetreText(double millimetres)
{
    return QString::number(millimetres, 'g', 6) + QStringLiteral("mm");
}

void DeviceAxisSet::setupUi()
{
    // A name the caller has already set is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceAxisSetClass"));
    resize(1272, 344);

    // The lambda returns a plain QWidget*, so each use casts back to the type it just created; the
    // cast is exact because the object was built as that type.
    auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };

    // Left: the trigger travel, which doubles as the live travel gauge, and the two procedures.
    Trigger_Travel_Widget = named(new QWidget(this), "Trigger_Travel_Widget");
    Trigger_Travel_Widget->setGeometry(10, 10, 311, 331);
    label_Trigger_Travel = static_cast<QLabel*>(named(new QLabel(Trigger_Travel_Widget), "label_Trigger_Travel"));
    label_Trigger_Travel->setGeometry(20, 12, 281, 28);
    verticalSlider_Trigger_Travel = static_cast<QSlider*>(named(new QSlider(Qt::Vertical, Trigger_Travel_Widget), "verticalSlider_Trigger_Travel"));
    verticalSlider_Trigger_Travel->setGeometry(38, 52, 36, 220);
    // With tracking on, valueChanged fires during a drag, so the millimetre label follows the
    // handle and does not wait for the release.
    verticalSlider_Trigger_Travel->setTracking(true);
    label_Trigger_Travel_Num = static_cast<QLabel*>(named(new QLabel(Trigger_Travel_Widget), "label_Trigger_Travel_Num"));
    label_Trigger_Travel_Num->setGeometry(12, 282, 88, 30);
    label_Trigger_Travel_Num->setAlignment(Qt::AlignCenter);
    keyInfoEdit = static_cast<QLineEdit*>(named(new QLineEdit(Trigger_Travel_Widget), "keyInfoEdit"));
    // As wide as the buttons under it, so the longest key name ("Print Screen") shows whole.
    keyInfoEdit->setGeometry(120, 52, 170, 43);
    keyInfoEdit->setFixedSize(170, 43);
    // The box only displays text: OnAxisKeyInfoFromCtrl writes the key name into it and the stop
    // button clears it.
    keyInfoEdit->setFocusPolicy(Qt::NoFocus);
    keyInfoEdit->setContextMenuPolicy(Qt::NoContextMenu);
    keyInfoEdit->setReadOnly(true);
    keyInfoEdit->setAlignment(Qt::AlignCenter);
    auto makeButton = [&](const char* name, int y) {
        auto* button = static_cast<QPushButton*>(named(new QPushButton(Trigger_Travel_Widget), name));
        button->setGeometry(120, y, 170, 36);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    pushButton_Start = makeButton("pushButton_Start", 112);
    // Start and Enter calibration are checkable so they stay pressed while their procedure runs.
    // Stop and Exit calibration are not checkable; they clear that state.
    pushButton_Start->setCheckable(true);
    pushButton_Stop = makeButton("pushButton_Stop", 154);
    btnCalibrationIn = makeButton("btnCalibrationIn", 220);
    btnCalibrationIn->setCheckable(true);
    btnCalibrationOut = makeButton("btnCalibrationOut", 262);

    // Right: the rapid-trigger modes and their two sensitivities.
    Trigger_Mode_Widget = named(new QWidget(this), "Trigger_Mode_Widget");
    Trigger_Mode_Widget->setGeometry(330, 10, 931, 331);
    // The right side is laid out top to bottom in the order of the rows added below.
    auto* column = new QVBoxLayout(Trigger_Mode_Widget);
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(4);

    // A null box pointer gives a row with the title only, as the reset and quick rows are built.
    auto titleRow = [&](const char* labelName, QLabel** label, const char* boxName, QCheckBox** box) {
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        *label = static_cast<QLabel*>(named(new QLabel(Trigger_Mode_Widget), labelName));
        row->addWidget(*label);
        if (box) {
            *box = static_cast<QCheckBox*>(named(new QCheckBox(Trigger_Mode_Widget), boxName));
            (*box)->setCursor(Qt::PointingHandCursor);
            row->addWidget(*box);
        }
        row->addStretch(1);
        column->addLayout(row);
    };
    // Word wrap lets a long description take more lines rather than widen the column.
    auto detail = [&](const char* name) {
        auto* label = static_cast<QLabel*>(named(new QLabel(Trigger_Mode_Widget), name));
        label->setWordWrap(true);
        column->addWidget(label);
        return label;
    };
    // The number label has a fixed width of 70, so the stretched slider keeps its length when the
    // text changes from "4mm" to "0.1mm".
    auto sliderRow = [&](const char* sliderName, QSlider** slider, const char* numName, QLabel** num) {
        auto* row = new QHBoxLayout();
        row->setSpacing(16);
        *slider = static_cast<QSlider*>(named(new QSlider(Qt::Horizontal, Trigger_Mode_Widget), sliderName));
        (*slider)->setTracking(true);
        *num = static_cast<QLabel*>(named(new QLabel(Trigger_Mode_Widget), numName));
        (*num)->setFixedWidth(70);
        (*num)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(*slider, 1);
        row->addWidget(*num);
        column->addLayout(row);
    };

    titleRow("label_Quick_trigger", &label_Quick_trigger, "checkBox", &checkBox);
    label_6 = detail("label_6");
    column->addSpacing(8);
    titleRow("label_Reset", &label_Reset, nullptr, nullptr);
    label_8 = detail("label_8");
    sliderRow("horizontalSlider_Reset", &horizontalSlider_Reset, "label_Reset_Num", &label_Reset_Num);
    column->addSpacing(4);
    titleRow("label_Quick", &label_Quick, nullptr, nullptr);
    label_10 = detail("label_10");
    sliderRow("horizontalSlider_Quick", &horizontalSlider_Quick, "label_Quick_Num", &label_Quick_Num);
    column->addSpacing(8);
    titleRow("label_Con_Trigger", &label_Con_Trigger, "checkBox_2", &checkBox_2);
    label_14 = detail("label_14");
    // The final stretch keeps the rows packed at the top of the panel.
    column->addStretch(1);

    // The buttons go to the slots named after them, each once.
    connect(pushButton_Start, SIGNAL(clicked()), this, SLOT(on_pushButton_Start_clicked()));
    connect(pushButton_Stop, SIGNAL(clicked()), this, SLOT(on_pushButton_Stop_clicked()));
    connect(btnCalibrationIn, SIGNAL(clicked()), this, SLOT(on_btnCalibrationIn_clicked()));
    connect(btnCalibrationOut, SIGNAL(clicked()), this, SLOT(on_btnCalibrationOut_clicked()));
}

void DeviceAxisSet::DeviceAxisInit()
{
    verticalSlider_Trigger_Travel->setRange(kSliderMin, kSliderMax);
    // A value of 40 starts the trigger at 0.1 mm; at 218 and 221 the same value starts both
    // sensitivities at 4 mm.
    verticalSlider_Trigger_Travel->setValue(kSliderMax);
    // The label is written here directly because the change handler is not connected until below.
    label_Trigger_Travel_Num->setText(millimetreText(triggerMillimetres(verticalSlider_Trigger_Travel->value())));
    horizontalSlider_Reset->setRange(kSliderMin, kSliderMax);
    horizontalSlider_Reset->setValue(kSliderMax);
    label_Reset_Num->setText(millimetreText(sensitivityMillimetres(horizontalSlider_Reset->value())));
    horizontalSlider_Quick->setRange(kSliderMin, kSliderMax);
    horizontalSlider_Quick->setValue(kSliderMax);
    label_Quick_Num->setText(millimetreText(sensitivityMillimetres(horizontalSlider_Quick->value())));

    // These are connected only after the starting values are set, so setting them up does not pass
    // through the handlers.
    connect(verticalSlider_Trigger_Travel, &QSlider::valueChanged, this, &DeviceAxisSet::onTriggerTravelChanged);
    connect(horizontalSlider_Reset, &QSlider::valueChanged, this, &DeviceAxisSet::onResetChanged);
    connect(horizontalSlider_Quick, &QSlider::valueChanged, this, &DeviceAxisSet::onQuickChanged);
}

void DeviceAxisSet::setAxisSetCtrl(CDeviceAxisSetControl* ctrl)
{
    // A null controller is ignored and any earlier one is kept.
    if (!ctrl)
        return;
    m_pAxisSetCtrl = ctrl;
    // Asks the controller for its current key info; the signal that carries that info is connected
    // on the next lines.
    ctrl->getAxisKeySyncInfo();
    // Registering the struct lets it travel through queued, cross-thread connections as well as
    // direct ones.
    qRegisterMetaType<DEVICE_AXISKEY_SYNC_INFO>("DEVICE_AXISKEY_SYNC_INFO");
    connect(ctrl, SIGNAL(sgnAxisKeySyncInfoToUI(DEVICE_AXISKEY_SYNC_INFO)), this, SLOT(OnAxisKeyInfoFromCtrl(DEVICE_AXISKEY_SYNC_INFO)));
    // This is a signal-to-signal link: the page never calls the controller, and each of its emits
    // is re-emitted as the controller's signal.
    connect(this, SIGNAL(sgnSendStartTestAxis(bool)), ctrl, SIGNAL(sgnSendStartTestOrStop(bool)));
    connect(this, SIGNAL(sgnSendStartCalibrationAxis(bool)), ctrl, SIGNAL(sgnSendStartCalibrationOrStop(bool)));
}

void DeviceAxisSet::OnAxisKeyInfoFromCtrl(DEVICE_AXISKEY_SYNC_INFO t_stuAxisKeyInfo)
{
    // The gauge goes down with the key: 0 travel is the top of the slider, 4 mm and more its bottom.
    // The slider's own change handler writes its millimetre label, once per change.
    verticalSlider_Trigger_Travel->setValue(kSliderMax + 1 - static_cast<int>(t_stuAxisKeyInfo.Travel));
    // A position that matched no key has no name.
    const int position = t_stuAxisKeyInfo.KeyPosition;
    // The table entry is a text id, so the key name follows the current UI language like the other
    // texts.
    keyInfoEdit->setText(position < KB_KEY_POSITION_COUNT ? uiText(kbKeyPositionNames[position]) : QString());
}

void DeviceAxisSet::on_pushButton_Start_clicked()
{
    // Clicking a checkable button toggles it, so forcing it on means a second click leaves Start
    // pressed and sends true again instead of turning it off.
    pushButton_Start->setChecked(true);
    pushButton_Start->setDown(true);
    emit sgnSendStartTestAxis(true);
}

void DeviceAxisSet::on_pushButton_Stop_clicked()
{
    // Clears the key name so a stale name does not remain after the test ends.
    keyInfoEdit->clear();
    // Stop releases Start; Stop itself never stays pressed.
    pushButton_Start->setChecked(false);
    pushButton_Start->setDown(false);
    emit sgnSendStartTestAxis(false);
}

void DeviceAxisSet::on_btnCalibrationIn_clicked()
{
    btnCalibrationIn->setChecked(true);
    btnCalibrationIn->setDown(true);
    emit sgnSendStartCalibrationAxis(true);
}

void DeviceAxisSet::on_btnCalibrationOut_clicked()
{
    // Exit calibration releases Enter calibration in the same way Stop releases Start.
    btnCalibrationIn->setChecked(false);
    btnCalibrationIn->setDown(false);
    emit sgnSendStartCalibrationAxis(false);
}

void DeviceAxisSet::onTriggerTravelChanged(int value)
{
    // Slider 30 shows "1.1mm" here (4.1 - 3.0).
    label_Trigger_Travel_Num->setText(millimetreText(triggerMillimetres(value)));
}

void DeviceAxisSet::onResetChanged(int value)
{
    label_Reset_Num->setText(millimetreText(sensitivityMillimetres(value)));
}

void DeviceAxisSet::onQuickChanged(int value)
{
    label_Quick_Num->setText(millimetreText(sensitivityMillimetres(value)));
}

// Runs once at construction and again on each language change; every text is looked up by its id.
void DeviceAxisSet::onUiLanguageChange()
{
    label_Trigger_Travel->setText(uiText("AxisSet_widget_trip"));
    pushButton_Start->setText(uiText("AxisSet_widget_start_test"));
    pushButton_Stop->setText(uiText("AxisSet_widget_stop_test"));
    btnCalibrationIn->setText(uiText("AxisSet_widget_Enter_cali"));
    btnCalibrationOut->setText(uiText("AxisSet_widget_Exit_cali"));
    label_Quick_trigger->setText(uiText("AxisSet_widget_Global_trigger"));
    label_6->setText(uiText("AxisSet_widget_Global_details"));
    label_Reset->setText(uiText("AxisSet_widget_Global_rese"));
    label_8->setText(uiText("AxisSet_widget_Rese_details"));
    label_Quick->setText(uiText("AxisSet_widget_Continue_rese"));
    label_10->setText(uiText("AxisSet_widget_Continue_explain"));
    label_Con_Trigger->setText(uiText("AxisSet_widget_Continue_Trigger"));
    label_14->setText(uiText("AxisSet_widget_Continue_details"));
}

void DeviceAxisSet::onUiWindowsColorChange()
{
    // Reloads the same style sheet, so the page picks up the new colour scheme.
    VnStyleQssUI::loadQssStyle(this, QString::fromLatin1(kStyleName));
}
