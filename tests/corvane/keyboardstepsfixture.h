#pragma once
// The steps of the tests of what a keyboard holds when it comes back or does not answer: the main
// window with two keyboards (the first also on its 2.4 GHz receiver, whose link is polled when a
// step asks for it) and the user's and the keyboards' own doings, with what the tests read of the
// keyboard, its page and the store.

#include "keyboardmemoryfixture.h"

#include "hidlink.h"
#include "paneldeck/apps/selectdevice.h"
#include "paneldeck/pages/cdevicelightcontrol.h"
#include "paneldeck/pages/devicelight.h"

#include <QSlider>

constexpr uint8_t FunctionWrite = 0x15;
constexpr uint8_t ColourWrite = 0x1A;
constexpr int WiredChunk = 56;

class KeyboardStepsFixture : public KeyboardMemoryFixture
{
protected:
    HID_DEVICE_LNFO m_second;

    int secondId() const { return m_fixture->secondKeyboardId(); }
    int receiverId() const { return m_fixture->receiverId(); }

    // A discovery pass after the machine's devices changed.
    void poll()
    {
        m_control->onHidDevicesChanged();
        m_window->onDeviceChangeTime();
    }

    // Both keyboards arrive in one pass; each gets its page and is read.
    void arriveBoth()
    {
        QSignalSpy read(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync);
        poll();
        QTRY_COMPARE(read.count(), 2);
        m_keyboard = read.at(0).at(0).value<HID_DEVICE_LNFO>();
        m_second = read.at(1).at(0).value<HID_DEVICE_LNFO>();
        QCOMPARE(m_second.ProductId, SystemControlFixture::SecondProductId);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The keyboard's page shown, as its entry in the device selector does.
    void showKeyboard(const HID_DEVICE_LNFO& keyboard)
    {
        SelectDevice* selector = m_window->pageHost()->selector();
        HID_DEVICE_LNFO entry;
        for (int i = 0; selector->deviceAt(i, entry); ++i) {
            if (entry == keyboard) {
                m_window->pageHost()->OnDeviceCurSelect(i);
                QCOMPARE(page()->getDeviceInfo(), keyboard);
                return;
            }
        }
        QFAIL("the keyboard has no selector entry");
    }

    // The first keyboard goes (pulled out now, or already gone by a fault); a pass sees it gone.
    void pullOut()
    {
        if (emulator().isPlugged(keyboardId()))
            emulator().unplug(keyboardId());
        poll();
        QTRY_VERIFY(ctrlOf(m_keyboard) == nullptr);
    }

    // The first keyboard is plugged in again; a pass finds it, its page comes and it is read.
    void plugIn()
    {
        QSignalSpy read(m_control, &CSystemControl::sgnConsumerDeviceAllDataSync);
        emulator().plug(keyboardId());
        poll();
        QTRY_COMPARE(read.count(), 1);
        QVERIFY(ctrlOf(m_keyboard) != nullptr);
    }

    // The brightness slider of the keyboard shown clicked one step away from where it stands.
    void stepBrightness()
    {
        showView("pushButton_DeviceLight");
        auto* slider = page()->getDeviceLight()->findChild<QSlider*>("horizontalSlider_light");
        QVERIFY(slider);
        const int before = slider->value();
        const int wanted = before < slider->maximum() ? before + 1 : before - 1;
        const int steps = slider->maximum() - slider->minimum() + 1;
        const int x = int((wanted - slider->minimum() + 0.5) * slider->width() / steps);
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
        QCOMPARE(slider->value(), wanted);
    }

    // The brightness is stepped here, and the keyboard then sets its own to a value that is
    // neither what it held nor what was set here. Gives what was set here.
    int stepBrightnessAndChangeItOnTheKeyboard()
    {
        const int before = emu::lightingOf(emulator().memory(keyboardId())).brightness;
        stepBrightness();
        const int wanted = profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo.bylight;
        const int own = before != 0 && wanted != 0 ? 0 : (before != 4 && wanted != 4 ? 4 : 2);
        emulator().editMemory(keyboardId(), [own](emu::KeyboardMemory& memory) {
            emu::Lighting lighting = emu::lightingOf(memory);
            lighting.brightness = own;
            emu::setLighting(memory, lighting);
        });
        return wanted;
    }

    // The first keyboard's lighting (profile 0 of its function block) is what its page shows and
    // the store holds.
    void verifyLightingIsTheStore(const char* step)
    {
        const emu::Lighting held = emu::lightingOf(emulator().memory(keyboardId()));
        const LIGHT_INFO stored = profiles()->getDeviceDataFile()->GetDeviceDataInfo().LightInfo;
        const LIGHT_INFO shown = ctrlOf(m_keyboard)->getLightCtrl()->getLightInfo();
        const QString text = QStringLiteral("mode %1 brightness %2 speed %3");
        const QString storedText = text.arg(stored.byLedmode).arg(stored.bylight).arg(stored.byspeed);
        QCOMPARE(text.arg(shown.byLedmode).arg(shown.bylight).arg(shown.byspeed), storedText);
        QVERIFY2(text.arg(held.mode).arg(held.brightness).arg(held.speed) == storedText, step);
    }

    void verifyBoth(const char* step)
    {
        verifyKeyboardIsTheStore(step);
        verifyKeyboardIsTheStore(step, secondId(), m_second);
    }

    // Writes of keys, macros, lighting and colours that reached the first keyboard (by its cable or
    // its receiver) since the log was cleared.
    int settingsWrites()
    {
        int writes = 0;
        for (int device : { keyboardId(), receiverId() }) {
            for (uint8_t command : { KeyMatrixWrite, MacroWrite, FunctionWrite, ColourWrite })
                writes += int(emulator().commandsReceived(device, command).size());
        }
        return writes;
    }

    // The chunk of a wired key matrix write that carries the key at the position.
    int keyMatrixChunkOf(int keyPosition) const
    {
        const auto at = std::find(m_positions.begin(), m_positions.end(), keyPosition);
        return int(3 * (at - m_positions.begin()) / WiredChunk);
    }

    // The first keyboard's receiver reports its keyboard's link at the next poll, run now.
    QList<int> pollLink()
    {
        QSignalSpy status(m_control, &CSystemControl::sgnDeviceConnectStatus);
        m_control->hidLink()->PollReceiverLinks();
        QList<int> seen;
        for (const QList<QVariant>& report : status)
            seen << int(report.at(1).value<DEVICE_CONNECTION_STATUS>());
        return seen;
    }

    // The key at the position set in the first keyboard's key matrix (profile 0) as another
    // computer sets it.
    void setKeyOnKeyboard(int keyPosition, int type, int low, int high)
    {
        setKeyOn(keyboardId(), keyPosition, type, low, high);
    }

    // A macro memory written by another computer: one macro pressing and releasing A, laid out as
    // the keyboard keeps it (mark, used size 22, one macro at offset 10 with two actions).
    void setForeignMacros()
    {
        emulator().editMemory(keyboardId(), [](emu::KeyboardMemory& memory) {
            const uint8_t block[] = { 0xAA, 0x55, 22, 0, 1, 0, 0, 0, 10, 0, 2, 0, 0, 0,
                                      10, 0, 0x04, 0x81, 10, 0, 0x04, 0x01 };
            std::fill(memory.macro.begin(), memory.macro.end(), 0);
            std::copy(std::begin(block), std::end(block), memory.macro.begin());
        });
    }

    static QString text(const char* id)
    {
        return VnLanguageManager::getInstance()->getText(QString::fromLatin1(id), QString());
    }

    QString keyboardKey(int keyPosition) { return keyOn(keyboardId(), keyPosition); }

    static QString keyOf(const DEVICE_KEY_DATA& keys, int keyPosition)
    {
        if (size_t(keyPosition) >= keys.DeviceKeyDataInfo.size())
            return QStringLiteral("none");
        const KEY_INFO& key = keys.DeviceKeyDataInfo[size_t(keyPosition)].KeyData;
        return keyText(key.KeyType, key.KeyCodel, key.KeyCodeh);
    }

    QString storedKey(int keyPosition) const
    {
        return keyOf(profiles()->getDeviceDataFile()->GetDeviceDataInfo().KeySetInfo, keyPosition);
    }

    QString shownKey(int keyPosition) const
    {
        return keyOf(ctrlOf(m_keyboard)->getDeviceModuleCtrl()->getKeySetInfo(), keyPosition);
    }

    // The first keyboard reached through its receiver alone, its page shown, goes to sleep.
    void asleepOnTheReceiver()
    {
        showKeyboard(m_keyboard);
        QCOMPARE(pollLink(), QList<int>());
        emulator().setKeyboardOn(receiverId(), false);
        QCOMPARE(pollLink(), QList<int>{ DEVICE_LINK_LOST });
    }

    // The keyboard's brightness changed with its own keys, and its report of the change sent.
    void brightnessSetOnTheKeyboard(int brightness)
    {
        emulator().editMemory(keyboardId(), [brightness](emu::KeyboardMemory& memory) {
            emu::Lighting lighting = emu::lightingOf(memory);
            lighting.brightness = brightness;
            emu::setLighting(memory, lighting);
        });
        emulator().sendKeyboardEvent(receiverId(), emu::event::SettingsChanged, emu::event::Keyboard);
    }

    // Both keyboards set up, the first also behind its receiver.
    void setUpSteps()
    {
        SystemControlFixture::Extras extras;
        extras.receiver = true;
        extras.secondKeyboard = true;
        setUp(extras);
        // The receiver's link is polled when a step asks for it (pollLink), not by the clock.
        m_control->hidLink()->SetReceiverPollIntervals(24 * 3600 * 1000, 24 * 3600 * 1000);
    }
};
