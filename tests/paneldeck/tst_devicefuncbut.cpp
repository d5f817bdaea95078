// The page selector bar: five visible buttons, the lighting one pressed; each button reports its
// page, again when clicked twice; texts by id; no window drag.

#include "paneldeck/pages/devicefuncbut.h"

#include "common/metatypes.h"
#include "uitestenvironment.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestDeviceFuncBut : public QObject
{
    Q_OBJECT

private slots:
    // Must run before any spy stores a selectView argument. The spy in clickReportsView does, and
    // so does its value<selectView>() read.
    void initTestCase() { corvane::registerRecordMetaTypes(); }

    void startsOnLightingWithFiveButtons()
    {
        UiTestEnvironment env;
        DeviceFuncBut bar;
        bar.show();
        // isVisible is only true once the bar is shown, so the count below waits until the window
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QStringList visible;
        for (QPushButton* button : bar.findChildren<QPushButton*>()) {
            if (button->isVisible())
                visible << button->objectName();
        }
        // Of the seven buttons named in the data rows, five show. The key travel and advanced
        // buttons are the two kept hidden.
        QCOMPARE(visible.size(), 5);
        QVERIFY(!visible.contains("pushButton_DeviceAdvance"));
        QVERIFY(!visible.contains("pushButton_DeviceAxisSet"));
        // isDown marks the page in use, and a fresh bar marks lighting.
        QVERIFY(bar.findChild<QPushButton*>("pushButton_DeviceLight")->isDown());
        QVERIFY(!bar.findChild<QPushButton*>("pushButton_DeviceKeySet")->isDown());
    }

    void clickReportsView_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("view");
        // Each row pairs a button's object name with the int that clickReportsView casts to the
        // selectView it expects.
        QTest::newRow("lighting") << "pushButton_DeviceLight" << 1;
        QTest::newRow("keys") << "pushButton_DeviceKeySet" << 2;
        QTest::newRow("other") << "pushButton_DeviceOther" << 3;
        QTest::newRow("travel") << "pushButton_DeviceAxisSet" << 4;
        QTest::newRow("advanced") << "pushButton_DeviceAdvance" << 5;
        QTest::newRow("macros") << "pushButton_DeviceMacro" << 6;
        QTest::newRow("screen") << "pushButton_DevicePicture" << 7;
    }

    void clickReportsView()
    {
        QFETCH(QString, button);
        QFETCH(int, view);
        UiTestEnvironment env;
        DeviceFuncBut bar;
        // The string-based SIGNAL form only resolves because selectView was registered in
        // initTestCase.
        QSignalSpy spy(&bar, SIGNAL(sgnSelectView(selectView)));
        auto* target = bar.findChild<QPushButton*>(button);
        QVERIFY(target);
        // The hidden buttons still answer a click made in code.
        target->click();
        // A second click on the button already chosen reports again, which is why the count is 2
        // rather than 1.
        target->click();
        QCOMPARE(spy.count(), 2);
        // Only the second report is checked, so the repeated click must carry the same view.
        QCOMPARE(spy.at(1).at(0).value<selectView>(), selectView(view));
        // After the clicks exactly one button is down, the target, whether or not it is visible.
        for (QPushButton* other : bar.findChildren<QPushButton*>())
            QCOMPARE(other->isDown(), other == target);
    }

    void textsFollowTheLanguage()
    {
        UiTestEnvironment env;
        DeviceFuncBut bar;
        // With no language loaded yet, the button shows its raw id as its text.
        QCOMPARE(bar.findChild<QPushButton*>("pushButton_DeviceAxisSet")->text(), QString("function_widget_keyTravel"));
        QVERIFY(env.loadEnglish());
        // Loading English does not change texts by itself; the bar only retexts when
        // onUiLanguageChange is called.
        bar.onUiLanguageChange();
        QCOMPARE(bar.findChild<QPushButton*>("pushButton_DeviceLight")->text(), QString("Lighting"));
        QCOMPARE(bar.findChild<QPushButton*>("pushButton_DeviceAxisSet")->text(), QString("Key Travel"));
        QCOMPARE(bar.findChild<QPushButton*>("pushButton_DeviceAdvance")->text(), QString("Advanced Keys"));
    }

    void dragDoesNotMoveTheWindow()
    {
        UiTestEnvironment env;
        DeviceFuncBut bar;
        // Moving is switched on, yet the drag below must still leave the bar where it was.
        bar.setWidgetMove(true);
        bar.move(100, 100);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QPoint before = bar.pos();
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Built by hand so the move carries the held left button; a drag from (5,5) to (60,40)
        // would shift the bar by 55 by 35 if it followed.
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
        QCOMPARE(bar.pos(), before);
    }
};

QTEST_MAIN(TestDeviceFuncBut)
#include "tst_devicefuncbut.moc"
