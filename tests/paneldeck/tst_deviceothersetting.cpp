// The other settings page: presets and typed minutes to the record's byte pairs, the inverted
// flags of the two switches, and a received record shown as presets or custom minutes.

#include "paneldeck/pages/cdeviceothersetcontrol.h"
#include "paneldeck/pages/deviceothersetting.h"

#include "uitestenvironment.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One of the five times: its preset buttons, its custom field and its record pair.
struct TimeRow
{
    // The four preset buttons of the row, in the order of the preset ids 0 to 3 that the page's
    // getters return and that the tests index.
    const char* buttons[4];
    const char* edit;
    // Pointers to members let one helper read or write any row's byte pair in a SYSTEM_DATA_INFO,
    // for example info.*(kRows[2].low).
    uint8_t SYSTEM_DATA_INFO::*low;
    uint8_t SYSTEM_DATA_INFO::*high;
};

// The row order (2.4G backlight, 2.4G sleep, USB backlight, BLE backlight, BLE sleep) matches
// kRowNames and the order of the checked-id getters in receivedTimeShowsPresetOrMinutes.
const TimeRow kRows[] = {
    {{"pushButton", "pushButton_2", "pushButton_3", "pushButton_4"}, "lineEdit",
     &SYSTEM_DATA_INFO::D24GOffLedTimeL, &SYSTEM_DATA_INFO::D24GOffLedTimeH},
    {{"pushButton_11", "pushButton_12", "pushButton_13", "pushButton_14"}, "lineEdit_2",
     &SYSTEM_DATA_INFO::D24GSleepTimeL, &SYSTEM_DATA_INFO::D24GSleepTimeH},
    {{"pushButton_21", "pushButton_22", "pushButton_23", "pushButton_24"}, "lineEdit_3",
     &SYSTEM_DATA_INFO::UsbOffLedTimeL, &SYSTEM_DATA_INFO::UsbOffLedTimeH},
    {{"pushButton_6", "pushButton_7", "pushButton_8", "pushButton_9"}, "lineEdit_4",
     &SYSTEM_DATA_INFO::BleOffLedTimeL, &SYSTEM_DATA_INFO::BleOffLedTimeH},
    {{"pushButton_16", "pushButton_17", "pushButton_18", "pushButton_19"}, "lineEdit_5",
     &SYSTEM_DATA_INFO::BleSleepTimeL, &SYSTEM_DATA_INFO::BleSleepTimeH},
};
const char* const kRowNames[] = {"2.4G backlight", "2.4G sleep", "USB backlight", "BLE backlight", "BLE sleep"};

// Joins the pair as a little-endian 16-bit count of seconds: high 0x02 and low 0x58 give 2 * 256 +
// 88 = 600.
int seconds(const SYSTEM_DATA_INFO& info, int row)
{
    return info.*(kRows[row].high) * 256 + info.*(kRows[row].low);
}

// Takes the record by value and returns the changed copy, so callers can chain it onto
// baseRecord(). The split is the reverse of seconds(): 600 gives low 0x58 and high 0x02. Only
// values 0 to 65535 survive the round trip.
SYSTEM_DATA_INFO withSeconds(SYSTEM_DATA_INFO info, int row, int value)
{
    info.*(kRows[row].low) = static_cast<uint8_t>(value & 0xFF);
    info.*(kRows[row].high) = static_cast<uint8_t>(value >> 8);
    return info;
}

// Every time at 10 minutes, both switches off (flags 1).
SYSTEM_DATA_INFO baseRecord()
{
    SYSTEM_DATA_INFO info;
    info.WinFlag = 1;
    info.Key6Flag = 1;
    for (int row = 0; row < 5; ++row)
        info = withSeconds(info, row, 600);
    return info;
}

// Gives one entry per emission in the order they were caught, so a test compares the whole
// sequence of sends, including those made by each keystroke along the way.
QList<int> emittedSeconds(const QSignalSpy& spy, int row)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << seconds(args.at(0).value<SYSTEM_DATA_INFO>(), row);
    return out;
}

} // namespace

class TestDeviceOtherSetting : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can only store the struct argument, and value<SYSTEM_DATA_INFO>() can only read
    // it back, once the type is registered with the meta-type system.
    void initTestCase() { qRegisterMetaType<SYSTEM_DATA_INFO>("SYSTEM_DATA_INFO"); }

    void presetClickSendsSeconds_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        // Expected low and high bytes of the four presets: 0x0078 = 120 s, 0x012C = 300 s, 0x0258
        // = 600 s and 0x0708 = 1800 s, that is 2, 5, 10 and 30 minutes.
        const int bytes[4][2] = {{0x78, 0x00}, {0x2C, 0x01}, {0x58, 0x02}, {0x08, 0x07}};
        for (int row = 0; row < 5; ++row) {
            for (int id = 0; id < 4; ++id)
                QTest::addRow("%s preset %d", kRowNames[row], id) << row << id << bytes[id][0] << bytes[id][1];
        }
    }
    void presetClickSendsSeconds()
    {
        QFETCH(int, row);
        QFETCH(int, id);
        QFETCH(int, low);
        QFETCH(int, high);
        CDeviceOtherSetControl ctrl;
        // 90 s matches no preset, so no button starts checked or disabled before the click.
        ctrl.setSystemInfo(withSeconds(baseRecord(), row, 90)); // no preset: the field shows "1"
        DeviceOtherSetting page;
        page.setOtherSetCtrl(&ctrl);
        // The spy sits on the control, so the test covers the whole path from the page's button to
        // the control's outgoing record.
        QSignalSpy sent(&ctrl, SIGNAL(sgnSystemInfoChange(SYSTEM_DATA_INFO)));

        auto* button = page.findChild<QPushButton*>(kRows[row].buttons[id]);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);

        QCOMPARE(sent.count(), 1);
        const auto info = sent.at(0).at(0).value<SYSTEM_DATA_INFO>();
        QCOMPARE(int(info.*(kRows[row].low)), low);
        QCOMPARE(int(info.*(kRows[row].high)), high);
        // Only this time changed.
        QCOMPARE(info.WinFlag, uint8_t(1));
        for (int other = 0; other < 5; ++other) {
            if (other != row)
                QCOMPARE(seconds(info, other), 600);
        }
        // A chosen preset is shown checked, disabled and held down, and the custom field is
        // emptied.
        QVERIFY(button->isChecked());
        QVERIFY(!button->isEnabled());
        QVERIFY(button->isDown());
        QVERIFY(page.findChild<QLineEdit*>(kRows[row].edit)->text().isEmpty());
    }

    // Keys as typeKeys takes them; the field starts with the time the record holds, 15 minutes.
    void typedMinutesSendSeconds_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("15 into the Bluetooth backlight") << 3 << "{all}15" << QList<int>{60, 900} << "15";
        // Every digit sends at once: 2, 20 and 200 minutes give 120, 1200 and 12000 s. 2000
        // minutes is clamped to 1092, because 1092 * 60 = 65520 is the largest whole minute that
        // fits the 16-bit pair.
        QTest::newRow("2000 stops at 1092") << 2 << "{all}2000" << QList<int>{120, 1200, 12000, 65520} << "1092";
        // A lone 0 sends nothing; Enter raises it to 1 minute and sends 60.
        QTest::newRow("0 waits, Enter makes it the smallest, 1") << 0 << "{all}0{enter}" << QList<int>{60} << "1";
        QTest::newRow("a minus sign is refused") << 1 << "{all}-5" << QList<int>{300} << "5";
        QTest::newRow("30 into the Bluetooth sleep") << 4 << "{all}30{enter}" << QList<int>{180, 1800} << "30";
        // Emptied, the field stays empty while the user types: the next digit stands alone.
        QTest::newRow("select all, Delete, 7") << 0 << "{all}{del}7" << QList<int>{420} << "7";
        // From "15", the first Backspace leaves "1" and sends 60; the second empties the field and
        // sends nothing; 5 then sends 300.
        QTest::newRow("Backspace to empty, then 5") << 1 << "{end}{bs}{bs}5" << QList<int>{60, 300} << "5";
        QTest::newRow("emptied, then Enter") << 2 << "{all}{del}{enter}" << QList<int>{60} << "1";
        QTest::newRow("emptied, then focus out") << 3 << "{all}{bs}{out}" << QList<int>{60} << "1";
        // The 0 alone sends nothing, and when 7 follows, the field drops the leading 0 and sends
        // 420 once.
        QTest::newRow("a 0 in front of typed digits goes") << 4 << "{all}07" << QList<int>{420} << "7";
        QTest::newRow("0 then focus out") << 0 << "{all}0{out}" << QList<int>{60} << "1";
        QTest::newRow("Enter after a sent time sends nothing more") << 1 << "{all}8{enter}{out}" << QList<int>{480} << "8";
        // With no edit, neither focus out nor Enter sends, and the field keeps the received 15.
        QTest::newRow("focus out without an edit sends nothing") << 2 << "{out}{enter}" << QList<int>{} << "15";
    }
    void typedMinutesSendSeconds()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QList<int>, sent);
        QFETCH(QString, shown);
        CDeviceOtherSetControl ctrl;
        ctrl.setSystemInfo(withSeconds(baseRecord(), row, 900));
        DeviceOtherSetting page;
        page.setOtherSetCtrl(&ctrl);
        // This spy is on the page's own signal, not on the control.
        QSignalSpy spy(&page, SIGNAL(sgnSetSystemInfo(SYSTEM_DATA_INFO)));
        auto* edit = page.findChild<QLineEdit*>(kRows[row].edit);
        // 900 s is shown as 900 / 60 = 15 minutes.
        QCOMPARE(edit->text(), QStringLiteral("15"));
        typeKeys(edit, typed);
        QCOMPARE(emittedSeconds(spy, row), sent);
        QCOMPARE(edit->text(), shown);
        // The page's copy of the record holds the last time sent, or the received 900 when nothing
        // was sent.
        QCOMPARE(seconds(page.getSystemInfo(), row), sent.isEmpty() ? 900 : sent.last());
    }

    // The user clicks into a field, empties it and clicks into another: the first field is bounded
    // and sent as the focus leaves it.
    void leavingAnEmptiedFieldSendsOneMinute()
    {
        CDeviceOtherSetControl ctrl;
        ctrl.setSystemInfo(withSeconds(baseRecord(), 0, 900));
        DeviceOtherSetting page;
        page.setOtherSetCtrl(&ctrl);
        // The window is shown and made active so that mouse clicks really move the focus and the
        // first field gets its focus-out event.
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QSignalSpy spy(&page, SIGNAL(sgnSetSystemInfo(SYSTEM_DATA_INFO)));
        auto* first = page.findChild<QLineEdit*>("lineEdit");
        auto* second = page.findChild<QLineEdit*>("lineEdit_2");
        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(first->hasFocus());
        typeKeys(first, "{all}{bs}");
        QVERIFY(first->text().isEmpty());
        // An emptied field waits; it neither sends nor refills while it keeps the focus.
        QCOMPARE(spy.count(), 0);
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(second->hasFocus());
        QCOMPARE(first->text(), QStringLiteral("1"));
        QCOMPARE(emittedSeconds(spy, 0), QList<int>{60});
    }

    void customEntryClearsThePresets()
    {
        DeviceOtherSetting page;
        // Selects the third preset (10 minutes) of the BLE backlight row directly.
        page.setBTLightCloseButtonChecked(2);
        QCOMPARE(page.getBTLightCloseButtonChecked(), 2);
        QTest::keyClicks(page.findChild<QLineEdit*>("lineEdit_4"), "7");
        // -1 means no preset is checked once the user types a custom value, and every preset
        // button of that row is enabled and released again.
        QCOMPARE(page.getBTLightCloseButtonChecked(), -1);
        for (const char* name : kRows[3].buttons) {
            QVERIFY(page.findChild<QPushButton*>(name)->isEnabled());
            QVERIFY(!page.findChild<QPushButton*>(name)->isDown());
        }
    }

    void erasedFieldSendsOneMinuteWhenDone()
    {
        DeviceOtherSetting page;
        // 600 s matches the third preset, so the field starts empty and the typed 4 is its only
        // text.
        page.setSystemInfo(baseRecord());
        auto* edit = page.findChild<QLineEdit*>("lineEdit");
        typeKeys(edit, "4");
        // The spy is created after the 4 was typed, so only what Backspace and Enter cause is
        // counted.
        QSignalSpy spy(&page, SIGNAL(sgnSetSystemInfo(SYSTEM_DATA_INFO)));
        typeKeys(edit, "{bs}");
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(spy.count(), 0);
        typeKeys(edit, "{enter}");
        QCOMPARE(edit->text(), QStringLiteral("1"));
        QCOMPARE(emittedSeconds(spy, 0), QList<int>{60});
    }

    // A preset clicked while the user types in the field: the preset is sent, and the field, which
    // the preset empties, sends nothing as it loses the focus.
    void presetWhileTypingWins()
    {
        DeviceOtherSetting page;
        page.setSystemInfo(baseRecord());
        QSignalSpy spy(&page, SIGNAL(sgnSetSystemInfo(SYSTEM_DATA_INFO)));
        auto* edit = page.findChild<QLineEdit*>("lineEdit_3");
        typeKeys(edit, "{all}{del}");
        // pushButton_22 is the USB backlight row's second preset, 300 s.
        page.findChild<QPushButton*>("pushButton_22")->click();
        // The preset emptied the field, so the focus out that follows sends nothing.
        typeKeys(edit, "{out}");
        QCOMPARE(emittedSeconds(spy, 2), QList<int>{300});
        QVERIFY(edit->text().isEmpty());
    }

    // Text that arrives by paste is not filtered by key: a negative or huge number is bounded too.
    void pastedNumbersAreBounded_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("secondsSent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("negative") << "-5" << 60 << "1";
        QTest::newRow("zero") << "0" << 60 << "1";
        // INT_MAX is clamped to 1092 minutes, 65520 s, just like a typed number.
        QTest::newRow("largest int") << "2147483647" << 65520 << "1092";
        QTest::newRow("in range") << "45" << 2700 << "45";
    }
    void pastedNumbersAreBounded()
    {
        QFETCH(QString, pasted);
        QFETCH(int, secondsSent);
        QFETCH(QString, shown);
        DeviceOtherSetting page;
        QSignalSpy spy(&page, SIGNAL(sgnSetSystemInfo(SYSTEM_DATA_INFO)));
        auto* edit = page.findChild<QLineEdit*>("lineEdit_5");
        // setText does not raise textEdited, so the edit handler is invoked by name. invokeMethod
        // returns false if no such slot exists.
        edit->setText(pasted);
        QVERIFY(QMetaObject::invokeMethod(&page, "on_lineEdit_5_textEdited"));
        typeKeys(edit, "{enter}");
        QCOMPARE(emittedSeconds(spy, 4), QList<int>{secondsSent});
        QCOMPARE(edit->text(), shown);
    }

    void receivedTimeShowsPresetOrMinutes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("secondsReceived");
        QTest::addColumn<int>("checkedId");
        QTest::addColumn<QString>("shown");
        // A time that matches a preset leaves the custom field empty.
        QTest::newRow("USB 1800 s is the fourth preset") << 2 << 1800 << 3 << "";
        QTest::newRow("USB 3600 s is 60 minutes") << 2 << 3600 << -1 << "60";
        QTest::newRow("2.4G sleep 120 s") << 1 << 120 << 0 << "";
        QTest::newRow("90 s rounds down to 1") << 0 << 90 << -1 << "1";
        // A received time is only divided down, 59 / 60 = 0, and is not raised to 1 as a sent time
        // would be.
        QTest::newRow("59 s rounds down to 0") << 3 << 59 << -1 << "0";
        // 65535 s shows as 1092 minutes; the leftover 15 s are dropped.
        QTest::newRow("largest pair") << 4 << 65535 << -1 << "1092";
    }
    void receivedTimeShowsPresetOrMinutes()
    {
        QFETCH(int, row);
        QFETCH(int, secondsReceived);
        QFETCH(int, checkedId);
        QFETCH(QString, shown);
        CDeviceOtherSetControl ctrl;
        DeviceOtherSetting page;
        page.setOtherSetCtrl(&ctrl);
        // The record reaches the page through the control after the page is attached, not before.
        ctrl.setSystemInfo(withSeconds(baseRecord(), row, secondsReceived));

        const int ids[5] = {page.get2_4LightCloseButtonChecked(), page.get2_4SleepButtonChecked(),
                            page.getUSBLightCloseButtonChecked(), page.getBTLightCloseButtonChecked(),
                            page.getBTSleepButtonChecked()};
        QCOMPARE(ids[row], checkedId);
        QCOMPARE(page.findChild<QLineEdit*>(kRows[row].edit)->text(), shown);
        // The matched preset button is disabled and held down, as after a click.
        if (checkedId >= 0)
            QVERIFY(!page.findChild<QPushButton*>(kRows[row].buttons[checkedId])->isEnabled());
        if (checkedId >= 0)
            QVERIFY(page.findChild<QPushButton*>(kRows[row].buttons[checkedId])->isDown());
        // The other times are at 10 minutes, the third preset.
        for (int other = 0; other < 5; ++other) {
            if (other != row)
                QCOMPARE(ids[other], 2);
        }
        // The page keeps the exact received seconds even when the field shows rounded minutes.
        QCOMPARE(seconds(page.getSystemInfo(), row), secondsReceived);
    }

    // The keyboard's flags are inverted: 0 means on.
    void switchesWriteInvertedFlags()
    {
        CDeviceOtherSetControl ctrl;
        DeviceOtherSetting page;
        page.setOtherSetCtrl(&ctrl);
        SYSTEM_DATA_INFO info = baseRecord();
        // WinFlag 0 shows the lock-Windows switch on; Key6Flag 1 shows the non-conflict switch
        // off.
        info.WinFlag = 0;
        info.Key6Flag = 1;
        ctrl.setSystemInfo(info);
        QVERIFY(page.getLockWinChecked());
        QVERIFY(!page.getNonConflictKeysChecked());

        QSignalSpy sent(&ctrl, SIGNAL(sgnSystemInfoChange(SYSTEM_DATA_INFO)));
        // Turning non-conflict keys on writes Key6Flag 0 and leaves WinFlag at 0.
        page.findChild<QCheckBox*>("checkBox_qjwc")->click();
        QCOMPARE(sent.count(), 1);
        auto record = sent.at(0).at(0).value<SYSTEM_DATA_INFO>();
        QCOMPARE(record.Key6Flag, uint8_t(0));
        QCOMPARE(record.WinFlag, uint8_t(0));
        page.findChild<QCheckBox*>("checkBox_lockwin")->click();
        // The second emission comes from the lock-Windows click, which turns the switch off and
        // writes WinFlag 1.
        record = sent.at(1).at(0).value<SYSTEM_DATA_INFO>();
        QCOMPARE(record.WinFlag, uint8_t(1));
        QCOMPARE(record.Key6Flag, uint8_t(0));
    }

    // A record from the keyboard that flips one switch is written back once, unchanged.
    void receivedRecordFlippingASwitchIsSentBackOnce()
    {
        CDeviceOtherSetControl ctrl;
        ctrl.setSystemInfo(baseRecord());
        DeviceOtherSetting page;
        page.setOtherSetCtrl(&ctrl);
        QSignalSpy sent(&ctrl, SIGNAL(sgnSystemInfoChange(SYSTEM_DATA_INFO)));
        SYSTEM_DATA_INFO info = baseRecord();
        info.WinFlag = 0;
        info.BleSleepTimeL = 0x2C;
        info.BleSleepTimeH = 0x01;
        // The new record changes WinFlag and sets the BLE sleep pair to 0x012C = 300 s.
        ctrl.setSystemInfo(info);
        // Exactly one record goes back, carrying the received values rather than the page's older
        // ones.
        QCOMPARE(sent.count(), 1);
        const auto back = sent.at(0).at(0).value<SYSTEM_DATA_INFO>();
        QCOMPARE(back.WinFlag, uint8_t(0));
        QCOMPARE(back.Key6Flag, uint8_t(1));
        QCOMPARE(seconds(back, 4), 300);
    }

    void firstFillBeforeConnectingEmitsToNobody()
    {
        CDeviceOtherSetControl ctrl;
        SYSTEM_DATA_INFO info = baseRecord();
        info.Key6Flag = 0;
        ctrl.setSystemInfo(info);
        // The spy is created after the control is filled, so only what attaching the page emits is
        // counted.
        QSignalSpy sent(&ctrl, SIGNAL(sgnSystemInfoChange(SYSTEM_DATA_INFO)));
        DeviceOtherSetting page;
        page.setOtherSetCtrl(&ctrl);
        QCOMPARE(sent.count(), 0);
        // Even with nothing emitted, the page shows the record it found in the control.
        QVERIFY(page.getNonConflictKeysChecked());
        QCOMPARE(page.getSystemInfo().Key6Flag, uint8_t(0));
    }

    void sensitivitySliderStaysHidden()
    {
        DeviceOtherSetting page;
        page.show();
        // Both widgets stay hidden even after the page is shown.
        QVERIFY(!page.findChild<QWidget*>("horizontalSlider")->isVisible());
        QVERIFY(!page.findChild<QWidget*>("label_8")->isVisible());
        // The page reports 1 for the hidden slider.
        QCOMPARE(page.getKeySensitivitySlider(), 1);
    }

    void languageAndThemes()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        for (const QString& theme : UiTestEnvironment::themes()) {
            env.setTheme(theme);
            CDeviceOtherSetControl ctrl;
            SYSTEM_DATA_INFO info = withSeconds(baseRecord(), 2, 3600);
            info.WinFlag = 0;
            ctrl.setSystemInfo(info);
            DeviceOtherSetting page;
            page.setOtherSetCtrl(&ctrl);
            // A fixed size gives every theme's screenshot the same layout.
            page.resize(1271, 350);
            // A non-empty style sheet shows that setTheme reached the page.
            QVERIFY(!page.styleSheet().isEmpty());
            QCOMPARE(page.findChild<QLabel*>("label_5")->text(), QStringLiteral("Lock the Windows key"));
            QCOMPARE(page.findChild<QLineEdit*>("lineEdit")->placeholderText(), QStringLiteral("Custom (minutes)"));
            // One screenshot is saved per theme, named after the theme.
            QVERIFY(UiTestEnvironment::saveScreenshot(&page, QStringLiteral("deviceother-") + theme));
        }
    }
};

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestDeviceOtherSetting)
#include "tst_deviceothersetting.moc"
