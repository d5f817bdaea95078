/*
 * Keeps a strip of device buttons, one per added device, where m_listButtons and m_listDevices
 * hold the button and its device at the same index. A button counts as selected when it is
 * disabled and held down, which setSelected sets together. The arrow slots find the selection by
 * isDown and move it one place. Clicks and arrow moves emit sgnDeviceCurSelect with the index,
 * which setSelectUiCtrl routes to the control's OnDeviceCurSelect. Buttons are matched to devices
 * by their text, the DeviceId.
 */
#include "paneldeck/apps/selectdevice.h"

#include "paneldeck/apps/cdeviceselectcontrol.h"
#include "paneldeck/apps/selectdeviceform.h"

#include "vnpicturefile.h"
#include "vnstyleqssui.h"

#include <QPixmap>

SelectDevice::SelectDevice(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_SelectDeviceClass)
{
    ui->setupUi(this);
    // The form's layout receives every device button, so it must be set before setAddDevice runs.
    m_pButtonLayout = ui->horizontalLayout;
    init();
}

SelectDevice::~SelectDevice()
{
    delete ui;
}

void SelectDevice::init()
{
    // The arrow buttons start hidden, but their slots are still connected.
    ui->pushButton_prev->hide();
    ui->pushButton_next->hide();
    connect(ui->pushButton_prev, SIGNAL(clicked()), this, SLOT(OnDeviceSelectPrev()));
    connect(ui->pushButton_next, SIGNAL(clicked()), this, SLOT(OnDeviceSelectNext()));
}

void SelectDevice::setSelectUiCtrl(CDeviceSelectControl* ctrl)
{
    // A null control is ignored and any earlier one is kept. Each non-null call adds one more
    // connection, so passing the same control twice delivers the signal twice.
    if (ctrl == nullptr)
        return;
    m_pSelectCtrl = ctrl;
    connect(this, SIGNAL(sgnDeviceCurSelect(int)), m_pSelectCtrl, SLOT(OnDeviceCurSelect(int)));
}

QString SelectDevice::deviceText(const HID_DEVICE_LNFO& device)
{
    // This is the button text and the key for every later lookup, so devices with equal DeviceId
    // match the same buttons.
    return QString::fromStdString(device.DeviceId);
}

QString SelectDevice::deviceIconPath(int deviceType)
{
    // DeviceType 0 and 1 get their own icons; any other value falls back to the no-type icon.
    switch (deviceType) {
    case 0:
        return QStringLiteral("./images/control/kb-type.png");
    case 1:
        return QStringLiteral("./images/control/ms-type.png");
    default:
        return QStringLiteral("./images/control/no-type.png");
    }
}

void SelectDevice::setSelected(QPushButton* button, bool selected)
{
    // Disabling a button releases it, so the state comes first and the press after it.
    button->setEnabled(!selected);
    button->setDown(selected);
}

void SelectDevice::setAddDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    auto* button = new QPushButton(deviceText(n_stuDeviceInfo), this);
    button->setObjectName(QStringLiteral("deviceButton"));
    button->setFixedSize(100, 30);
    button->setFocusPolicy(Qt::NoFocus);
    const QPixmap picture = VnPictureFile::pixmap(deviceIconPath(n_stuDeviceInfo.DeviceNature.DeviceType));
    // A missing or unreadable image leaves the button with text only.
    if (!picture.isNull()) {
        button->setIcon(picture.scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        button->setIconSize(QSize(30, 30));
    }
    m_pButtonLayout->addWidget(button);
    m_listButtons.append(button);
    m_listDevices.append(n_stuDeviceInfo);
    connect(button, SIGNAL(clicked()), this, SLOT(OnDeviceSelect()));
    // The newest button becomes the selected one and every other button is released; no signal is
    // emitted for this.
    for (QPushButton* other : qAsConst(m_listButtons))
        setSelected(other, other == button);
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("selectdevice"));
}

void SelectDevice::setDelDevice(HID_DEVICE_LNFO n_stuDeviceInfo)
{
    const QString text = deviceText(n_stuDeviceInfo);
    // i advances only past buttons that don't match, because removeAt shifts the next entry into
    // place i. Every button with the device's text is removed.
    for (int i = 0; i < m_listButtons.size();) {
        QPushButton* button = m_listButtons.at(i);
        if (button->text() != text) {
            ++i;
            continue;
        }
        m_pButtonLayout->removeWidget(button);
        delete button;
        m_listButtons.removeAt(i);
        m_listDevices.removeAt(i);
        // With no button left there is nothing to select.
        if (!m_listButtons.isEmpty())
            setSelected(m_listButtons.last(), true);
    }
}

void SelectDevice::set24GDeviceVisible(HID_DEVICE_LNFO n_stuDeviceInfo, bool visible)
{
    const QString text = deviceText(n_stuDeviceInfo);
    for (QPushButton* button : qAsConst(m_listButtons)) {
        if (button->text() != text)
            continue;
        // Showing a matching button selects the last button in the list, not necessarily the one
        // shown; hiding releases only the hidden button.
        if (visible) {
            button->show();
            setSelected(m_listButtons.last(), true);
        } else {
            button->hide();
            setSelected(button, false);
        }
    }
}

void SelectDevice::OnDeviceSelect()
{
    // When the slot is called directly, sender() is null or not a push button, and then nothing
    // changes.
    auto* clicked = qobject_cast<QPushButton*>(sender());
    if (clicked == nullptr)
        return;
    const QString text = clicked->text();
    for (int i = 0; i < m_listButtons.size(); ++i) {
        QPushButton* button = m_listButtons.at(i);
        // Matching is by text, so every button with the clicked text is selected and the signal is
        // emitted once for each.
        if (button->text() == text) {
            setSelected(button, true);
            emit sgnDeviceCurSelect(i);
        } else {
            setSelected(button, false);
        }
    }
}

void SelectDevice::OnDeviceSelectNext()
{
    // Stops at the first held-down button that has a successor. With 3 buttons and index 1 down,
    // index 2 is selected, index 1 released and 2 emitted; with the last one down nothing moves.
    for (int i = 0; i + 1 < m_listButtons.size(); ++i) {
        if (!m_listButtons.at(i)->isDown())
            continue;
        setSelected(m_listButtons.at(i + 1), true);
        setSelected(m_listButtons.at(i), false);
        emit sgnDeviceCurSelect(i + 1);
        return;
    }
}

void SelectDevice::OnDeviceSelectPrev()
{
    // Starting at 1 leaves a selection on the first button where it is. The loop does not return
    // after a move, so later held-down buttons are checked too.
    for (int i = 1; i < m_listButtons.size(); ++i) {
        if (!m_listButtons.at(i)->isDown())
            continue;
        setSelected(m_listButtons.at(i - 1), true);
        setSelected(m_listButtons.at(i), false);
        emit sgnDeviceCurSelect(i - 1);
    }
}

int SelectDevice::deviceCount() const
{
    return m_listButtons.size();
}

bool SelectDevice::deviceAt(int index, HID_DEVICE_LNFO& device) const
{
    if (index < 0 || index >= m_listDevices.size())
        return false;
    device = m_listDevices.at(index);
    return true;
}

bool SelectDevice::isDeviceVisible(const HID_DEVICE_LNFO& device) const
{
    const QString text = deviceText(device);
    // The first button with the text decides; a button hidden by set24GDeviceVisible reads as
    // false.
    for (QPushButton* button : m_listButtons) {
        if (button->text() == text)
            return !button->isHidden();
    }
    return false;
}

QList<QPushButton*> SelectDevice::deviceButtons() const
{
    return m_listButtons;
}

// Nothing here depends on the language, because the button texts are device ids.
void SelectDevice::onUiLanguageChange()
{
}

void SelectDevice::onUiWindowsColorChange()
{
    VnStyleQssUI::loadQssStyle(this, QStringLiteral("selectdevice"));
}
