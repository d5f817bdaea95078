// The about and upgrade dialogs and the no-device page: their forms, texts by id in every
// language (also while hidden), the veil reused on a second showing, and their look in each theme.

#include "paneldeck/apps/aboutwindow.h"
#include "paneldeck/apps/nodevicewindow.h"
#include "paneldeck/apps/upgradewindow.h"

#include "apptestsupport.h"
#include "uitestenvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the text of the child with this object name, trying a QLabel first and then a
// QPushButton. Callers pass only names that exist as one or the other, because the button lookup
// is used without a check.
QString text(QWidget& w, const char* name)
{
    if (auto* label = w.findChild<QLabel*>(QLatin1String(name)))
        return label->text();
    return w.findChild<QPushButton*>(QLatin1String(name))->text();
}

} // namespace

class TestAppWindows : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs the dialog kind with the object name and window title its form must carry.
    void dialogForms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("about") << "about" << "AboutWindowClass" << "AboutWindow";
        QTest::newRow("upgrade") << "upgrade" << "UpgradeWindowClass" << "UpgradeWindow";
    }

    void dialogForms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, title);
        UiTestEnvironment env;
        WindowBroadcaster main;
        // The static_cast gives both branches of the conditional the type QWidget*. The scoped
        // pointer is declared after main, so the dialog is deleted before its parent.
        QScopedPointer<QWidget> w(kind == QLatin1String("about") ? static_cast<QWidget*>(new AboutWindow(&main))
                                                                 : new UpgradeWindow(&main));
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), title);
        // These 600×400 are the dialog size that the centring sum in secondShowingReusesTheVeil
        // relies on.
        QCOMPARE(w->size(), QSize(600, 400));
        QCOMPARE(w->windowType(), Qt::Dialog);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(w->testAttribute(Qt::WA_TranslucentBackground));
        // Both names must exist, since text() uses the lookup result directly. Empty texts mean
        // the icon label and the close button show no words.
        QCOMPARE(text(*w, "label_icon"), QString());
        QCOMPARE(text(*w, "pushButton_close"), QString());
    }

    // The about window's version line carries the version of this build.
    void aboutTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("version");
        QTest::newRow("English") << "English.xml" << "About Corvane" << "Version %1";
        QTest::newRow("Chinese") << "Chinese.xml" << QString::fromUtf8("关于 Corvane") << QString::fromUtf8("版本 %1");
        QTest::newRow("Korean") << "Korean.xml" << QString::fromUtf8("Corvane 정보") << QString::fromUtf8("버전 %1");
        QTest::newRow("French") << "French.xml" << QString::fromUtf8("À propos de Corvane") << "Version %1";
    }

    void aboutTexts()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, version);
        UiTestEnvironment env;
        // Loading a file that does not exist leaves every text as its id. That is why the first
        // two checks below expect "AP_version" and "About_Title" before any language is chosen.
        VnLanguageManager::getInstance()->loadLanguage(QStringLiteral("./no-such-language.xml"));
        WindowBroadcaster main;
        AboutWindow w(&main);
        // follow() subscribes the window, so the changeLanguage call below reaches it.
        main.follow(&w);
        QCOMPARE(text(w, "label_version"), QString("AP_version"));
        QCOMPARE(text(w, "label_Title"), QString("About_Title"));
        main.changeLanguage(file);
        QCOMPARE(text(w, "label_Title"), title);
        // The row's version text keeps %1, which is filled with the build's version macro. For
        // example, "Version %1" becomes "Version " followed by that value, the same value
        // programVersion() returns.
        QCOMPARE(text(w, "label_version"), version.arg(QStringLiteral(CORVANE_VERSION)));
        QCOMPARE(AboutWindow::programVersion(), QStringLiteral(CORVANE_VERSION));
        // The company line is checked only for containing the name, so the rest of its wording may
        // change freely.
        QVERIFY(text(w, "label_company").contains(QStringLiteral("Corvane")));
    }

    // A language change reaches every window, shown or hidden.
    void languageChangeReachesHiddenWindows()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        WindowBroadcaster main;
        AboutWindow about(&main);
        UpgradeWindow upgrade(&main);
        NoDeviceWindow page(&main);
        // Casting each address to QObject* gives the braced list a single element type, so the
        // range-for can deduce its initializer_list.
        for (QObject* w : {static_cast<QObject*>(&about), static_cast<QObject*>(&upgrade), static_cast<QObject*>(&page)})
            main.follow(w);
        // With English loaded, the title reads "Update". This is the before-state for the Spanish
        // texts checked after the change.
        QCOMPARE(text(upgrade, "label_Title"), QString("Update"));
        // Neither dialog has been shown, so the Spanish texts below prove the language change
        // reaches hidden windows too.
        QVERIFY(!about.isVisible() && !upgrade.isVisible());
        main.changeLanguage(QStringLiteral("Spanish.xml"));
        QCOMPARE(text(about, "label_Title"), QString::fromUtf8("Acerca de Corvane"));
        QCOMPARE(text(upgrade, "label_Title"), QString::fromUtf8("Actualización"));
        QCOMPARE(text(upgrade, "label_tips"), QString::fromUtf8("Ya tiene la versión más reciente."));
        // The tips label keeps centred alignment after its text is replaced.
        QCOMPARE(upgrade.findChild<QLabel*>(QStringLiteral("label_tips"))->alignment(), Qt::AlignCenter);
        // Only the start of the page's sentence is fixed, so the rest of the Spanish text may
        // change.
        QVERIFY(text(page, "NoDeviceText").startsWith(QString::fromUtf8("No se ha encontrado")));
    }

    // The update window carries the name of the button that opens it, in every language.
    void updateWindowIsNamedAsItsButton_data()
    {
        QTest::addColumn<QString>("file");
        // There is one row per language file, and each row is named after its file.
        for (const char* file : {"Chinese.xml", "English.xml", "Japanese.xml", "German.xml", "French.xml", "Italian.xml",
                                 "Spanish.xml", "Korean.xml", "Ukrainian.xml"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void updateWindowIsNamedAsItsButton()
    {
        QFETCH(QString, file);
        UiTestEnvironment env;
        WindowBroadcaster main;
        UpgradeWindow upgrade(&main);
        main.follow(&upgrade);
        main.changeLanguage(file);
        // The check below refuses both an empty text and the id itself. A language file without
        // this entry therefore fails here, instead of passing with the id on both sides.
        const QString button = VnLanguageManager::getInstance()->getText(QStringLiteral("profile_widget_update"), QString());
        QVERIFY(!button.isEmpty() && button != QLatin1String("profile_widget_update"));
        QCOMPARE(text(upgrade, "label_Title"), button);
    }

    // Showing, closing and showing again: the same veil each time, over the whole main window.
    void secondShowingReusesTheVeil_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("about") << "about";
        QTest::newRow("upgrade") << "upgrade";
    }

    void secondShowingReusesTheVeil()
    {
        QFETCH(QString, kind);
        UiTestEnvironment env;
        WindowBroadcaster main;
        // The main window is shown and exposed first, so that mapToGlobal and rect() give its real
        // place on screen and the veil over it can be visible.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        AboutWindow* about = nullptr;
        UpgradeWindow* upgrade = nullptr;
        QWidget* w = nullptr;
        // Exactly one of about and upgrade is set. The two lambdas below branch on about.
        if (kind == QLatin1String("about"))
            w = about = new AboutWindow(&main);
        else
            w = upgrade = new UpgradeWindow(&main);
        // Each showing calls setMengbanWidget first. The about dialog then uses show(), while the
        // upgrade dialog uses setCenterShow().
        auto showIt = [&] {
            if (about) {
                about->setMengbanWidget();
                about->show();
            } else {
                upgrade->setMengbanWidget();
                upgrade->setCenterShow();
            }
        };
        auto veil = [&] { return about ? about->veil() : upgrade->veil(); };
        // No veil exists before the first showing.
        QCOMPARE(veil(), nullptr);
        showIt();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWidget* first = veil();
        QVERIFY(first && first->isVisible());
        // The veil covers the main window's whole rect.
        QCOMPARE(first->geometry(), main.rect());
        // Both open in the middle of the main window (the about window too, not where the window
        // system would put it).
        const QPoint corner = main.mapToGlobal(QPoint(0, 0));
        // For example, with a 760×580 main window and a 600×400 dialog, the dialog sits (80, 90)
        // from the main window's top-left corner on screen.
        QCOMPARE(w->pos(), QPoint(corner.x() + (760 - 600) / 2, corner.y() + (580 - 400) / 2));
        // Clicking the close button hides both the dialog and its veil.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("pushButton_close")), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(!first->isVisible());
        showIt();
        QVERIFY(w->isVisible());
        // The second showing returns the same veil object. The count of children named
        // mengbanWidget below confirms that no second veil was made.
        QCOMPARE(veil(), first);
        QVERIFY(first->isVisible());
        QCOMPARE(main.findChildren<QWidget*>(QStringLiteral("mengbanWidget")).size(), 1);
        delete w;
    }

    // The no-device page shows no button and its text cannot be pressed; its children follow the
    // page's size.
    void noDevicePage()
    {
        UiTestEnvironment env;
        QVERIFY(env.loadEnglish());
        // The page has no parent, so it is checked as a top-level widget.
        NoDeviceWindow page;
        QCOMPARE(page.objectName(), QString("NoDeviceWindowClass"));
        QCOMPARE(page.windowTitle(), QString("NoDeviceWindow"));
        auto* button = page.findChild<QPushButton*>(QStringLiteral("pushButton"));
        auto* plate = page.findChild<QPushButton*>(QStringLiteral("NoDeviceText"));
        // The plate is a push button that is disabled so it only carries text. That is why the
        // click below emits no clicked() signal.
        QVERIFY(button->isHidden());
        QVERIFY(!plate->isEnabled());
        QCOMPARE(plate->text(), QString("No keyboard found. Connect your keyboard by cable or through its 2.4 GHz receiver."));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy clicks(plate, SIGNAL(clicked()));
        QTest::mouseClick(plate, Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
        page.resize(750, 450);
        // After the resize, the plate spans the new width of 750 as a 50-pixel band at y 190.
        QCOMPARE(plate->geometry(), QRect(0, 190, 750, 50));
    }

    void looks_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("file");
        // Each theme gets two rows, named like "<theme> English", one per language file.
        for (const QString& theme : UiTestEnvironment::themes()) {
            QTest::newRow(qPrintable(theme + " English")) << theme << "English.xml";
            QTest::newRow(qPrintable(theme + " Chinese")) << theme << "Chinese.xml";
        }
    }

    void looks()
    {
        QFETCH(QString, theme);
        QFETCH(QString, file);
        UiTestEnvironment env;
        // All three style sheets are checked for the row's theme before any window is built.
        for (const char* style : {"aboutwindow", "upgradewindow", "NoDeviceWidget"})
            env.verifyStyleSheet(theme, QLatin1String(style));
        WindowBroadcaster main;
        // Every row starts from the light theme, so the changeTheme call to the row's theme below
        // is a change for every other theme.
        main.changeTheme(env, QStringLiteral("light"));
        AboutWindow about(&main);
        UpgradeWindow upgrade(&main);
        // The page lives in the main window's page stack.
        QWidget stack;
        stack.resize(1000, 600);
        NoDeviceWindow page(&stack);
        for (QObject* w : {static_cast<QObject*>(&about), static_cast<QObject*>(&upgrade), static_cast<QObject*>(&page)})
            main.follow(w);
        main.changeLanguage(file);
        main.changeTheme(env, theme);
        // The page is resized after the theme and language change, so it fills its 1000×600
        // parent. The screenshot is taken of that parent.
        page.resize(1000, 600);
        // "English.xml" gives "English" here, so screenshots are named, for example,
        // "about-dark-English".
        const QString language = file.section('.', 0, 0);
        QVERIFY(UiTestEnvironment::showAndSave(&about, QStringLiteral("about-%1-%2").arg(theme, language)));
        QVERIFY(UiTestEnvironment::showAndSave(&upgrade, QStringLiteral("upgrade-%1-%2").arg(theme, language)));
        QVERIFY(UiTestEnvironment::showAndSave(&stack, QStringLiteral("nodevice-%1-%2").arg(theme, language)));
        const bool dark = theme == QLatin1String("dark");
        // Brightness is averaged over the inner widgets Widget_About and Widget_Update and over
        // the page itself.
        for (QWidget* w : {about.findChild<QWidget*>(QStringLiteral("Widget_About")),
                           upgrade.findChild<QWidget*>(QStringLiteral("Widget_Update")), static_cast<QWidget*>(&page)}) {
            const int brightness = averageBrightness(w->grab().toImage());
            // Dark rows need an average below 100, and every other theme needs one above 180. On
            // failure, the message joins the object name and the measured value.
            QVERIFY2(dark ? brightness < 100 : brightness > 180, qPrintable(w->objectName() + QString::number(brightness)));
        }
    }
};

QTEST_MAIN(TestAppWindows)
#include "tst_appwindows.moc"
