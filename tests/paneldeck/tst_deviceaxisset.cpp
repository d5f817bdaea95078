// The travel page: millimetre labels of the three sliders, live travel on the trigger slider with
// the key's name, and the test and calibration buttons through the controller.

#include "paneldeck/pages/cdeviceaxissetcontrol.h"
#include "paneldeck/pages/deviceaxisset.h"

#include "common/keytables.h"
#include "uitestenvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

namespace {

// Builds the record that the controller pushes to the page; both values are cast to uint16_t, so
// 65535 is the largest position this field can hold.
DEVICE_AXISKEY_SYNC_INFO travel(int position, int tenths)
{
    DEVICE_AXISKEY_SYNC_INFO info;
    info.KeyPosition = static_cast<uint16_t>(position);
    info.Travel = static_cast<uint16_t>(tenths);
    return info;
}

QString labelText(const DeviceAxisSet& page, const char* name)
{
    return page.findChild<QLabel*>(name)->text();
}

} // namespace

class TestDeviceAxisSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered before any test so the struct can be carried as a meta-type signal argument
        // between the controller and the page.
        qRegisterMetaType<DEVICE_AXISKEY_SYNC_INFO>("DEVICE_AXISKEY_SYNC_INFO");
        QVERIFY(m_env.loadEnglish());
    }

    void newPageShowsStartValues()
    {
        DeviceAxisSet page;
        QCOMPARE(labelText(page, "label_Trigger_Travel_Num"), QStringLiteral("0.1mm"));
        QCOMPARE(labelText(page, "label_Reset_Num"), QStringLiteral("4mm"));
        QCOMPARE(labelText(page, "label_Quick_Num"), QStringLiteral("4mm"));
        // All three sliders run from 1 to 40 and start at 40; the trigger slider is inverted, so
        // its 40 reads 0.1mm while the other two read 4mm.
        for (const char* name : {"verticalSlider_Trigger_Travel", "horizontalSlider_Reset", "horizontalSlider_Quick"}) {
            auto* slider = page.findChild<QSlider*>(name);
            QCOMPARE(slider->minimum(), 1);
            QCOMPARE(slider->maximum(), 40);
            QCOMPARE(slider->value(), 40);
        }
        // No key has been reported yet, so the key name field starts empty.
        QVERIFY(page.findChild<QLineEdit*>("keyInfoEdit")->text().isEmpty());
    }

    void sliderLabels_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // Reset and quick show the value divided by ten: 25 gives 2.5mm. The trigger slider shows
        // 41 minus the value in tenths: 25 gives 16, so 1.6mm, and 1 gives 40, so 4mm.
        QTest::newRow("reset 25") << "horizontalSlider_Reset" << "label_Reset_Num" << 25 << "2.5mm";
        QTest::newRow("reset 1") << "horizontalSlider_Reset" << "label_Reset_Num" << 1 << "0.1mm";
        QTest::newRow("quick 3") << "horizontalSlider_Quick" << "label_Quick_Num" << 3 << "0.3mm";
        QTest::newRow("trigger 25") << "verticalSlider_Trigger_Travel" << "label_Trigger_Travel_Num" << 25 << "1.6mm";
        QTest::newRow("trigger 1") << "verticalSlider_Trigger_Travel" << "label_Trigger_Travel_Num" << 1 << "4mm";
    }
    void sliderLabels()
    {
        QFETCH(QString, slider);
        QFETCH(QString, label);
        QFETCH(int, value);
        QFETCH(QString, shown);
        CDeviceAxisSetControl ctrl;
        DeviceAxisSet page;
        page.setAxisSetCtrl(&ctrl);
        // The spies are attached before the slider moves, so any emission caused by setValue would
        // be counted.
        QSignalSpy test(&ctrl, SIGNAL(sgnSendStartTestOrStop(bool)));
        QSignalSpy calibration(&ctrl, SIGNAL(sgnSendStartCalibrationOrStop(bool)));
        page.findChild<QSlider*>(slider)->setValue(value);
        QCOMPARE(labelText(page, label.toLatin1().constData()), shown);
        // The sliders only show millimetres: nothing leaves the page.
        QCOMPARE(test.count() + calibration.count(), 0);
    }

    void liveTravelMovesTheTriggerSlider_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("tenths");
        QTest::addColumn<int>("sliderValue");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("keyName");
        // Travel is held within 1..40 tenths and mapped onto the inverted slider as 41 minus
        // tenths: 0 tenths reads 0.1mm with the slider at 40, 25 gives 16, 63 is held at 4mm with
        // the slider at 1, and 12 gives 29.
        QTest::newRow("no travel") << 0 << 0 << 40 << "0.1mm" << "Esc";
        QTest::newRow("0.1 mm") << 67 << 1 << 40 << "0.1mm" << "A";
        QTest::newRow("2.5 mm") << 113 << 25 << 16 << "2.5mm" << "Space";
        QTest::newRow("4 mm") << 88 << 40 << 1 << "4mm" << "Left Shift";
        QTest::newRow("beyond 4 mm") << 78 << 63 << 1 << "4mm" << "Enter";
        QTest::newRow("last position") << 130 << 12 << 29 << "1.2mm" << "Right Win";
        // A position that matched no key has no name.
        QTest::newRow("position 132") << 132 << 5 << 36 << "0.5mm" << "";
        // 65535, the largest uint16_t position, likewise gives an empty name while the travel is
        // still applied.
        QTest::newRow("position 65535") << 65535 << 5 << 36 << "0.5mm" << "";
    }
    void liveTravelMovesTheTriggerSlider()
    {
        QFETCH(int, position);
        QFETCH(int, tenths);
        QFETCH(int, sliderValue);
        QFETCH(QString, shown);
        QFETCH(QString, keyName);
        CDeviceAxisSetControl ctrl;
        DeviceAxisSet page;
        page.setAxisSetCtrl(&ctrl);
        // The slider starts at 10, a value no row expects, so every row proves that the sync moved
        // it.
        page.findChild<QSlider*>("verticalSlider_Trigger_Travel")->setValue(10);
        // The update goes through the controller attached above, not through the page directly.
        ctrl.setAxisKeySyncInfo(travel(position, tenths));
        QCOMPARE(page.findChild<QSlider*>("verticalSlider_Trigger_Travel")->value(), sliderValue);
        QCOMPARE(labelText(page, "label_Trigger_Travel_Num"), shown);
        QCOMPARE(page.findChild<QLineEdit*>("keyInfoEdit")->text(), keyName);
    }

    void buttonsEmitTheirFlags_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QList<bool>>("testFlags");
        QTest::addColumn<QList<bool>>("calibrationFlags");
        QTest::addColumn<bool>("startPressed");
        QTest::addColumn<bool>("calibrationPressed");
        // Each row lists the buttons clicked in order, the flags the controller must emit for test
        // and calibration, and whether start and calibration-in end up pressed.
        QTest::newRow("start") << QStringList{"pushButton_Start"} << QList<bool>{true} << QList<bool>{} << true << false;
        QTest::newRow("start, stop") << QStringList{"pushButton_Start", "pushButton_Stop"} << QList<bool>{true, false}
                                     << QList<bool>{} << false << false;
        // Start clicked twice emits true each time and stays pressed; stop without start still
        // emits false, as does calibration out alone, so no stop depends on a prior start.
        QTest::newRow("start twice") << QStringList{"pushButton_Start", "pushButton_Start"} << QList<bool>{true, true}
                                     << QList<bool>{} << true << false;
        QTest::newRow("stop without start") << QStringList{"pushButton_Stop"} << QList<bool>{false} << QList<bool>{}
                                            << false << false;
        QTest::newRow("calibration in") << QStringList{"btnCalibrationIn"} << QList<bool>{} << QList<bool>{true}
                                        << false << true;
        QTest::newRow("calibration in, out") << QStringList{"btnCalibrationIn", "btnCalibrationOut"} << QList<bool>{}
                                             << QList<bool>{true, false} << false << false;
        QTest::newRow("calibration out alone") << QStringList{"btnCalibrationOut"} << QList<bool>{}
                                               << QList<bool>{false} << false << false;
    }
    void buttonsEmitTheirFlags()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QList<bool>, testFlags);
        QFETCH(QList<bool>, calibrationFlags);
        QFETCH(bool, startPressed);
        QFETCH(bool, calibrationPressed);
        CDeviceAxisSetControl ctrl;
        DeviceAxisSet page;
        page.setAxisSetCtrl(&ctrl);
        QSignalSpy test(&ctrl, SIGNAL(sgnSendStartTestOrStop(bool)));
        QSignalSpy calibration(&ctrl, SIGNAL(sgnSendStartCalibrationOrStop(bool)));
        for (const QString& name : clicks)
            QTest::mouseClick(page.findChild<QPushButton*>(name), Qt::LeftButton);
        // The bool of every emission is collected in order, so whole sequences are compared and
        // not just counts.
        QList<bool> gotTest, gotCalibration;
        for (const auto& args : test)
            gotTest << args.at(0).toBool();
        for (const auto& args : calibration)
            gotCalibration << args.at(0).toBool();
        QCOMPARE(gotTest, testFlags);
        QCOMPARE(gotCalibration, calibrationFlags);
        QCOMPARE(page.findChild<QPushButton*>("pushButton_Start")->isChecked(), startPressed);
        // Start must be both checked and shown down, so its pressed look follows its state.
        QCOMPARE(page.findChild<QPushButton*>("pushButton_Start")->isDown(), startPressed);
        QCOMPARE(page.findChild<QPushButton*>("btnCalibrationIn")->isChecked(), calibrationPressed);
    }

    void stopClearsTheKeyName()
    {
        CDeviceAxisSetControl ctrl;
        DeviceAxisSet page;
        page.setAxisSetCtrl(&ctrl);
        // Position 67 is named A; 10 tenths is simply a travel inside the range.
        ctrl.setAxisKeySyncInfo(travel(67, 10));
        QCOMPARE(page.findChild<QLineEdit*>("keyInfoEdit")->text(), QStringLiteral("A"));
        // Stop clears the name that the last sync filled in.
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_Stop"), Qt::LeftButton);
        QVERIFY(page.findChild<QLineEdit*>("keyInfoEdit")->text().isEmpty());
    }

    void checkBoxesHaveNoEffect()
    {
        CDeviceAxisSetControl ctrl;
        DeviceAxisSet page;
        page.setAxisSetCtrl(&ctrl);
        QSignalSpy test(&ctrl, SIGNAL(sgnSendStartTestOrStop(bool)));
        QSignalSpy calibration(&ctrl, SIGNAL(sgnSendStartCalibrationOrStop(bool)));
        for (const char* name : {"checkBox", "checkBox_2"}) {
            auto* box = page.findChild<QCheckBox*>(name);
            // Each box is clicked on and then off again, so it ends unchecked as it began.
            box->click();
            QVERIFY(box->isChecked());
            box->click();
            QVERIFY(!box->isChecked());
        }
        QCOMPARE(test.count() + calibration.count(), 0);
        // The trigger label still reads its start value of 0.1mm, so the boxes moved no slider.
        QCOMPARE(labelText(page, "label_Trigger_Travel_Num"), QStringLiteral("0.1mm"));
    }

    void nullControllerIsIgnored()
    {
        DeviceAxisSet page;
        // With no controller, the page still emits its own sgnSendStartTestAxis once per start
        // click instead of relaying through a controller.
        page.setAxisSetCtrl(nullptr);
        QSignalSpy test(&page, SIGNAL(sgnSendStartTestAxis(bool)));
        QTest::mouseClick(page.findChild<QPushButton*>("pushButton_Start"), Qt::LeftButton);
        QCOMPARE(test.count(), 1);
    }

    // The field shows the whole name of every key, in every theme.
    void everyKeyNameFitsItsField()
    {
        for (const QString& theme : UiTestEnvironment::themes()) {
            m_env.setTheme(theme);
            CDeviceAxisSetControl ctrl;
            DeviceAxisSet page;
            page.setAxisSetCtrl(&ctrl);
            page.show();
            // Sizes are measured only once the window is exposed, so the checks run on a shown and
            // styled page.
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            auto* field = page.findChild<QLineEdit*>("keyInfoEdit");
            // The height is fixed at 43 in every theme, so only the width limits how long a name
            // can be.
            QCOMPARE(field->height(), 43);
            for (int position = 0; position < KB_KEY_POSITION_COUNT; ++position) {
                // Every position below KB_KEY_POSITION_COUNT is pushed in turn; 10 tenths only
                // keeps the travel in range.
                ctrl.setAxisKeySyncInfo(travel(position, 10));
                QStyleOptionFrame option;
                option.initFrom(field);
                // The contents rect is the space the current theme's style leaves for text inside
                // the field's frame.
                const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
                const int room = text.width() - 2 * 2; // the line edit's own side margins
                // On failure, the message names the key text and the theme that overflowed.
                QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <= room,
                         qPrintable(QStringLiteral("%1 in %2").arg(field->text(), theme)));
            }
        }
    }

    void languageAndThemes()
    {
        for (const QString& theme : UiTestEnvironment::themes()) {
            m_env.setTheme(theme);
            CDeviceAxisSetControl ctrl;
            DeviceAxisSet page;
            page.setAxisSetCtrl(&ctrl);
            page.resize(1271, 350);
            QVERIFY(!page.styleSheet().isEmpty());
            // The English caption is checked in each theme, so setting a theme must not replace
            // the loaded language.
            QCOMPARE(page.findChild<QPushButton*>("btnCalibrationIn")->text(), QStringLiteral("Start calibration"));
            ctrl.setAxisKeySyncInfo(travel(88, 18)); // a long key name
            // Start is clicked after the sync, so the screenshot shows the pressed start button
            // next to the key name and 1.8mm of travel.
            QTest::mouseClick(page.findChild<QPushButton*>("pushButton_Start"), Qt::LeftButton);
            // One image is saved per theme, named after that theme.
            QVERIFY(UiTestEnvironment::saveScreenshot(&page, QStringLiteral("deviceaxisset-") + theme));
        }
    }

private:
    UiTestEnvironment m_env;
};

QTEST_MAIN(TestDeviceAxisSet)
#include "tst_deviceaxisset.moc"
