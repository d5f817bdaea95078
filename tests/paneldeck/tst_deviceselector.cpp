// The device selector strip as a user and the page host drive it: keyboards added, removed, lost
// and regained on the receiver, buttons clicked and the arrows; which buttons end up pressed and
// which positions are reported.

#include "paneldeck/apps/cdeviceselectcontrol.h"
#include "paneldeck/apps/selectdevice.h"

#include "keyboardidentity.h"
#include "uitestenvironment.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Keyboards of one model that differ only in their identity text.
HID_DEVICE_LNFO keyboard(const QString& id, uint16_t kind = 0)
{
    // Every keyboard made here shares the same two model ids. Only the identity text, and the
    // optional type, set one apart from another.
    HID_DEVICE_LNFO info = keyboardIdentity(0x3151, 0x0920, id.toStdString());
    info.DeviceNature.DeviceType = kind;
    return info;
}

// Each button as one letter: X pressed (and disabled), . up (and enabled), h hidden and up,
// H hidden and pressed; ? when pressed and enabled disagree.
QString buttonStates(const SelectDevice& strip)
{
    QString states;
    for (QPushButton* button : strip.deviceButtons()) {
        const bool down = button->isDown();
        // The strip's rule is that a pressed button is disabled and an up button is enabled. When
        // the two agree, the rule is broken, and '?' shows that in the compared string.
        if (down == button->isEnabled())
            states += QLatin1Char('?');
        else if (button->isHidden())
            states += down ? QLatin1Char('H') : QLatin1Char('h');
        else
            states += down ? QLatin1Char('X') : QLatin1Char('.');
    }
    return states;
}

} // namespace

class TestDeviceSelector : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        UiTestEnvironment env;
        SelectDevice strip;
        QCOMPARE(strip.objectName(), QString("SelectDeviceClass"));
        QCOMPARE(strip.windowTitle(), QString("SelectDevice"));
        // The strip's fixed size is checked as part of its form.
        QCOMPARE(strip.size(), QSize(434, 31));
        // Both arrows start hidden.
        QVERIFY(strip.findChild<QPushButton*>(QStringLiteral("pushButton_prev"))->isHidden());
        QVERIFY(strip.findChild<QPushButton*>(QStringLiteral("pushButton_next"))->isHidden());
        strip.setAddDevice(keyboard("kb-1", 0));
        strip.setAddDevice(keyboard("kb-2", 1));
        strip.setAddDevice(keyboard("kb-3", 7));
        // Every button has the same fixed size, takes no focus and has an icon, whatever the
        // device type (0, 1 or 7 here).
        for (QPushButton* button : strip.deviceButtons()) {
            QCOMPARE(button->size(), QSize(100, 30));
            QCOMPARE(button->minimumSize(), QSize(100, 30));
            QCOMPARE(button->maximumSize(), QSize(100, 30));
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(!button->icon().isNull());
        }
        QCOMPARE(strip.deviceButtons().at(1)->text(), QString("kb-2"));
        QCOMPARE(strip.deviceCount(), 3);
        HID_DEVICE_LNFO second;
        QVERIFY(strip.deviceAt(1, second));
        QCOMPARE(second, keyboard("kb-2"));
        // Positions outside 0 to count-1, on either side, return false.
        QVERIFY(!strip.deviceAt(3, second));
        QVERIFY(!strip.deviceAt(-1, second));
    }

    // Steps, separated by spaces: +A add keyboard A, -A remove it, hA its link lost, sA its link
    // back, cN a click on button N, > and < the arrows.
    void steps_data()
    {
        // Three columns: the steps, the expected button states as buttonStates writes them, and
        // the positions both the strip and the relay are expected to report.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QList<int>>("reported");
        // Adding a device presses the newest button without reporting a position.
        QTest::newRow("three added") << "+A +B +C" << "..X" << QList<int>{};
        QTest::newRow("click the first") << "+A +B +C c0" << "X.." << QList<int>{0};
        // A click on the button that is already selected reports nothing.
        QTest::newRow("click the selected one") << "+A +B +C c2" << "..X" << QList<int>{};
        QTest::newRow("next from the first") << "+A +B +C c0 >" << ".X." << QList<int>{0, 1};
        QTest::newRow("next on the last") << "+A +B +C >" << "..X" << QList<int>{};
        QTest::newRow("there and back") << "+A +B +C c0 > > <" << ".X." << QList<int>{0, 1, 2, 1};
        QTest::newRow("previous on the first") << "+A +B c0 <" << "X." << QList<int>{0};
        // After A is removed, both remaining buttons read as pressed. The next two rows record
        // what the arrows report from that state.
        QTest::newRow("remove the first, second selected") << "+A +B +C c1 -A" << "XX" << QList<int>{1};
        QTest::newRow("previous with two pressed") << "+A +B +C c1 -A <" << "X." << QList<int>{1, 0};
        QTest::newRow("next with two pressed") << "+A +B +C c1 -A >" << ".X" << QList<int>{1, 1};
        QTest::newRow("remove the selected last") << "+A +B +C -C" << ".X" << QList<int>{};
        QTest::newRow("remove the only one") << "+A -A" << "" << QList<int>{};
        QTest::newRow("remove all") << "+A +B -B -A" << "" << QList<int>{};
        QTest::newRow("add after all went") << "+A -A +B" << "X" << QList<int>{};
        QTest::newRow("remove an unknown one") << "+A +B -C" << ".X" << QList<int>{};
        QTest::newRow("remove from an empty strip") << "-A" << "" << QList<int>{};
        // Two additions with the same identity text are both removed by one removal.
        QTest::newRow("same identity text twice, removed together") << "+A +B +A -A" << "X" << QList<int>{};
        // Losing the link hides B and releases it. The reported 1 comes from the earlier click.
        QTest::newRow("link lost releases the button") << "+A +B +C c1 hB" << ".h." << QList<int>{1};
        // When the link comes back, B is shown again, and the last button is pressed while A stays
        // pressed.
        QTest::newRow("link back presses the last") << "+A +B +C c0 hB sB" << "X.X" << QList<int>{0};
        // A hidden button keeps its position, so the next arrow from 0 moves onto it.
        QTest::newRow("hidden keep their place") << "+A +B +C c0 hB >" << ".H." << QList<int>{0, 1};
        // After A is removed, B has moved to position 0, and that is what the click reports.
        QTest::newRow("click after a removal reports the new position") << "+A +B +C -A c0" << "X." << QList<int>{0};
    }

    void steps()
    {
        QFETCH(QString, steps);
        QFETCH(QString, buttons);
        QFETCH(QList<int>, reported);
        UiTestEnvironment env;
        SelectDevice strip;
        CDeviceSelectControl relay;
        strip.setSelectUiCtrl(&relay);
        strip.resize(600, 31);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // One spy sits on the strip and one on its relay, so each reported position is checked at
        // both ends.
        QSignalSpy fromStrip(&strip, SIGNAL(sgnDeviceCurSelect(int)));
        QSignalSpy fromRelay(&relay, SIGNAL(sgnDeviceCurSelect(int)));
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QChar op = step.at(0);
            const QString arg = step.mid(1);
            if (op == QLatin1Char('+'))
                strip.setAddDevice(keyboard(arg));
            else if (op == QLatin1Char('-'))
                strip.setDelDevice(keyboard(arg));
            else if (op == QLatin1Char('h'))
                strip.set24GDeviceVisible(keyboard(arg), false);
            else if (op == QLatin1Char('s'))
                strip.set24GDeviceVisible(keyboard(arg), true);
            else if (op == QLatin1Char('c'))
                QTest::mouseClick(strip.deviceButtons().at(arg.toInt()), Qt::LeftButton);
            else if (op == QLatin1Char('>'))
                strip.OnDeviceSelectNext();
            else if (op == QLatin1Char('<'))
                strip.OnDeviceSelectPrev();
            // Pending events are processed after every step, so queued updates take effect before
            // the next step and before the final checks.
            QCoreApplication::processEvents();
        }
        QCOMPARE(buttonStates(strip), buttons);
        QList<int> fromStripValues, fromRelayValues;
        for (const auto& args : fromStrip)
            fromStripValues << args.at(0).toInt();
        for (const auto& args : fromRelay)
            fromRelayValues << args.at(0).toInt();
        QCOMPARE(fromStripValues, reported);
        QCOMPARE(fromRelayValues, reported);
        // Hidden buttons still count as devices.
        QCOMPARE(strip.deviceCount(), buttons.size());
    }

    // Keyboards of one model told apart by their identity text alone.
    void identitiesDifferingOnlyInText()
    {
        UiTestEnvironment env;
        SelectDevice strip;
        strip.setAddDevice(keyboard("1-2:1.0"));
        strip.setAddDevice(keyboard("1-3:1.0"));
        QVERIFY(strip.isDeviceVisible(keyboard("1-2:1.0")));
        // Hiding one keyboard leaves the other one, which differs only in its text, visible.
        strip.set24GDeviceVisible(keyboard("1-2:1.0"), false);
        QVERIFY(!strip.isDeviceVisible(keyboard("1-2:1.0")));
        QVERIFY(strip.isDeviceVisible(keyboard("1-3:1.0")));
        strip.setDelDevice(keyboard("1-3:1.0"));
        QCOMPARE(strip.deviceCount(), 1);
        QCOMPARE(strip.deviceButtons().at(0)->text(), QString("1-2:1.0"));
        // An identity the strip never held reads as not visible.
        QVERIFY(!strip.isDeviceVisible(keyboard("no such")));
    }

    void aNullRelayIsIgnored()
    {
        UiTestEnvironment env;
        SelectDevice strip;
        CDeviceSelectControl relay;
        strip.setSelectUiCtrl(nullptr);
        strip.setSelectUiCtrl(&relay);
        // A null relay does not unset the one already bound, so the click below still reaches it.
        strip.setSelectUiCtrl(nullptr); // keeps the relay
        strip.setAddDevice(keyboard("A"));
        strip.setAddDevice(keyboard("B"));
        QSignalSpy fromRelay(&relay, SIGNAL(sgnDeviceCurSelect(int)));
        strip.show();
        QTest::mouseClick(strip.deviceButtons().at(0), Qt::LeftButton);
        QCOMPARE(fromRelay.count(), 1);
    }

    void looks_data() { UiTestEnvironment::addThemeRows(); }

    void looks()
    {
        QFETCH(QString, theme);
        UiTestEnvironment env;
        // The style sheet is checked for the theme under test, but the strip is built under the
        // light theme.
        env.verifyStyleSheet(theme, QStringLiteral("selectdevice"));
        env.setTheme(QStringLiteral("light"));
        QWidget host;
        host.resize(700, 60);
        // A background matching the theme sits behind the strip, so the screenshot shows it in its
        // usual setting.
        host.setStyleSheet(theme == QLatin1String("dark") ? "background:#1b1d22" : theme == QLatin1String("pink") ? "background:#fff5f8" : "background:#f4f5f7");
        SelectDevice strip(&host);
        strip.move(10, 15);
        strip.setAddDevice(keyboard("kb 0920", 0));
        strip.setAddDevice(keyboard("mouse", 1));
        strip.setAddDevice(keyboard("receiver", 5));
        // One button is pressed before the theme changes, so the screenshot includes a pressed
        // state.
        QTest::mouseClick(strip.deviceButtons().at(0), Qt::LeftButton);
        env.setTheme(theme);
        // The theme is switched after the strip is built, and the strip is told about it, so the
        // screenshot shows the result of a theme change rather than of the first build.
        strip.onUiWindowsColorChange();
        QVERIFY(UiTestEnvironment::showAndSave(&host, QStringLiteral("selectdevice-%1").arg(theme)));
    }
};

QTEST_MAIN(TestDeviceSelector)
#include "tst_deviceselector.moc"
