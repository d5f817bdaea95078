// The advanced keys page: which form the three buttons show, that the forms keep what was typed,
// and that the page's own buttons do nothing.

#include "paneldeck/pages/cdeviceadvancecontrol.h"
#include "paneldeck/pages/deviceadvance.h"
#include "widgetkit/vndkswidget.h"
#include "widgetkit/vnmtwidget.h"
#include "widgetkit/vntglwidget.h"

#include "uitestenvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Looks the button up by object name among all of the page's descendants, so the names passed here
// must match the names used in the page's form.
QPushButton* button(DeviceAdvance& page, const char* name)
{
    return page.findChild<QPushButton*>(name);
}

} // namespace

class TestDeviceAdvance : public QObject
{
    Q_OBJECT

private slots:
    // Every test below compares English captions, so the language is loaded once before any page
    // is built.
    void initTestCase() { QVERIFY(m_env.loadEnglish()); }

    void newPageShowsDynamicKeystroke()
    {
        DeviceAdvance page;
        auto* stack = page.findChild<QStackedWidget*>("stackedWidget");
        // Seven pages are stacked although only three buttons select them; index 0 holds the
        // dynamic keystroke form and is current at start.
        QCOMPARE(stack->count(), 7);
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(stack->currentWidget()->findChild<VnDKSWidget*>("Widget_DKS"));
        // The selected button is marked by isDown rather than isChecked; on a fresh page only the
        // DKS button is down.
        QVERIFY(button(page, "pushButton_DKS")->isDown());
        QVERIFY(!button(page, "pushButton_MT")->isDown());
        QVERIFY(!button(page, "pushButton_TGL")->isDown());
    }

    void buttonsChooseTheForm_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("form");
        // Each row names the button clicked, the stack index it must select and the form object
        // expected inside that page.
        QTest::newRow("mod-tap") << "pushButton_MT" << 1 << "Widget_MT";
        QTest::newRow("toggle") << "pushButton_TGL" << 2 << "Widget_TGL";
        QTest::newRow("dynamic keystroke") << "pushButton_DKS" << 0 << "Widget_DKS";
    }
    void buttonsChooseTheForm()
    {
        QFETCH(QString, clicked);
        QFETCH(int, index);
        QFETCH(QString, form);
        DeviceAdvance page;
        // Toggle is clicked first so every row starts away from the default; without it the
        // dynamic keystroke row would pass even if its button did nothing, since index 0 is
        // already current.
        QTest::mouseClick(button(page, "pushButton_TGL"), Qt::LeftButton);
        QTest::mouseClick(button(page, clicked.toLatin1().constData()), Qt::LeftButton);
        auto* stack = page.findChild<QStackedWidget*>("stackedWidget");
        QCOMPARE(stack->currentIndex(), index);
        QVERIFY(stack->currentWidget()->findChild<QWidget*>(form));
        // Only the clicked button stays down: in the mod-tap row MT is down, while DKS and TGL,
        // the one clicked first, are up.
        for (const char* name : {"pushButton_DKS", "pushButton_MT", "pushButton_TGL"})
            QCOMPARE(button(page, name)->isDown(), clicked == QLatin1String(name));
    }

    void formsKeepWhatWasTyped()
    {
        DeviceAdvance page;
        // The pointer to the edit is kept across the switch, so the check proves the same widget
        // kept its text rather than a rebuilt form.
        auto* travel = page.findChild<VnDKSWidget*>("Widget_DKS")->findChild<QLineEdit*>("lineEdit");
        travel->setText(QStringLiteral("1.2"));
        QTest::mouseClick(button(page, "pushButton_MT"), Qt::LeftButton);
        QTest::mouseClick(button(page, "pushButton_DKS"), Qt::LeftButton);
        QCOMPARE(travel->text(), QStringLiteral("1.2"));
    }

    void defaultAndSaveDoNothing()
    {
        CDeviceAdvanceControl ctrl;
        DeviceAdvance page;
        // Attaching a controller and then detaching it with nullptr must leave the page usable for
        // the clicks below.
        page.setAdvanceCtrl(&ctrl);
        page.setAdvanceCtrl(nullptr);
        // The spy is created after the controller calls, so it counts only a destruction caused by
        // the Default or Save clicks.
        QSignalSpy destroyedPage(&page, &QObject::destroyed);
        QTest::mouseClick(button(page, "pushButton_Default"), Qt::LeftButton);
        QTest::mouseClick(button(page, "pushButton_Save"), Qt::LeftButton);
        // Index 0 after both clicks shows that neither button switched or reset the form.
        QCOMPARE(page.findChild<QStackedWidget*>("stackedWidget")->currentIndex(), 0);
        QCOMPARE(destroyedPage.count(), 0);
        // The page declares no signal of its own: nothing it does can reach the keyboard.
        QCOMPARE(DeviceAdvance::staticMetaObject.methodOffset(), MyWindow::staticMetaObject.methodCount());
        for (int i = DeviceAdvance::staticMetaObject.methodOffset(); i < DeviceAdvance::staticMetaObject.methodCount(); ++i)
            QVERIFY(DeviceAdvance::staticMetaObject.method(i).methodType() != QMetaMethod::Signal);
    }

    void languageChangeLeavesTheFormsAlone()
    {
        DeviceAdvance page;
        QCOMPARE(button(page, "pushButton_MT")->text(), QStringLiteral("Mod-tap"));
        auto* hold = page.findChild<VnMTWidget*>("Widget_MT")->findChild<QLabel*>("label");
        // The mod-tap label is overwritten first, so the check after the language change can tell
        // a retranslated form from an untouched one.
        hold->setText(QStringLiteral("kept"));
        page.onUiLanguageChange();
        QCOMPARE(hold->text(), QStringLiteral("kept"));
        // The page's own label_TGL caption still holds the English text after the call.
        QCOMPARE(page.findChild<QLabel*>("label_TGL")->text(), QStringLiteral("A tap keeps the key held until the next tap"));
    }

    void themes()
    {
        for (const QString& theme : UiTestEnvironment::themes()) {
            m_env.setTheme(theme);
            DeviceAdvance page;
            // A fixed size keeps the screenshots of the different themes comparable.
            page.resize(1271, 350);
            QVERIFY(!page.styleSheet().isEmpty());
            page.show();
            // Pending events are processed so the shown page is laid out and styled before it is
            // captured.
            QCoreApplication::processEvents();
            QVERIFY(UiTestEnvironment::saveScreenshot(&page, QStringLiteral("deviceadvance-") + theme));
        }
    }

private:
    UiTestEnvironment m_env;
};

QTEST_MAIN(TestDeviceAdvance)
#include "tst_deviceadvance.moc"
