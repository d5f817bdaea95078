// The application settings end to end in the main window: the language and theme it takes at
// start from the product settings and the store, and a change made in the settings window, which
// sets the autostart entry, the close way, the language and the theme of every window, and is
// stored.

#include "systemcontrolfixture.h"

#include "settingrecord.h"
#include "uitestenvironment.h"

#include "vnmainui.h"

#include "paneldeck/apps/aboutwindow.h"
#include "paneldeck/apps/nodevicewindow.h"
#include "paneldeck/apps/settingwindow.h"

#include "common/pagetypes.h"
#include "vnautostart.h"
#include "vnproductsettings.h"
#include "vnstyleqssui.h"
#include "vntoolkittexts.h"
#include "vnuisettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestAppSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiTestEnvironment> m_environment;
    std::unique_ptr<SystemControlFixture> m_fixture;
    std::unique_ptr<TempFolder> m_home;
    std::unique_ptr<VnMainUI> m_window;
    SystemControlProbe* m_control = nullptr;
    QByteArray m_previousConfigHome;

    // The control with the store's record set before the window reads it.
    void makeWindow(const settingInfo& stored)
    {
        m_control = new SystemControlProbe;
        QVERIFY(m_control->store()->setSettingInfo(stored));
        VnStyleQssUI::setQssStyleFolder(UiTestEnvironment::dataFolder() + "/UiResources/");
        m_window = std::make_unique<VnMainUI>();
        m_window->init(m_control);
        const_cast<QTimer&>(m_window->deviceChangeTimer()).stop();
    }

    SettingWindow* openSettings()
    {
        m_window->onShowChildWindow(SHOW_CHILD_SETTING);
        return m_window->settingWindow();
    }

    void click(SettingWindow* settings, const char* choice)
    {
        auto* box = settings->findChild<QCheckBox*>(QLatin1String(choice));
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    }

    QString noDeviceText() const
    {
        return m_window->noDevicePage()->findChild<QPushButton*>(QStringLiteral("NoDeviceText"))->text();
    }

    QString stored(const QString& name) const { return VnProductSettings::readText(name); }

private slots:
    void init()
    {
        m_environment = std::make_unique<UiTestEnvironment>();
        // No value is stored yet: setTheme of the environment wrote one.
        QFile::remove(VnProductSettings::settingsFilePath());
        m_fixture = std::make_unique<SystemControlFixture>();
        // The shipped languages in the store's data folder, in place of the fixture's list.
        QDir languages(UiTestEnvironment::dataFolder() + QStringLiteral("/language"));
        QVERIFY(QDir().mkpath(m_fixture->folder().filePath(QStringLiteral("data/language"))));
        for (const QString& file : languages.entryList(QDir::Files)) {
            const QString target = m_fixture->folder().filePath(QStringLiteral("data/language/") + file);
            QFile::remove(target);
            QVERIFY(QFile::copy(languages.filePath(file), target));
        }
        m_home = std::make_unique<TempFolder>();
        m_previousConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_home->filePath(QStringLiteral("config")).toUtf8());
    }

    void cleanup()
    {
        m_window.reset();
        VnToolkitTexts::setLocale(QString());
        m_control = nullptr;
        if (m_previousConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previousConfigHome);
        m_home.reset();
        m_fixture.reset();
        m_environment.reset();
    }

    // The stored language identifier wins over the store only when it is one of the nine; the
    // stored theme always, with light for an absent or unknown one (the theme the sheets show).
    void startTakesLanguageAndTheme_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("expectedLanguage");
        QTest::addColumn<int>("expectedTheme");
        QTest::addColumn<QString>("text");
        const QString japanese = QString::fromUtf8("キーボードが見つかりません。ケーブルまたは 2.4G レシーバーでキーボードを接続してください。");
        QTest::newRow("nothing stored") << QString() << QString() << 2 << 0 << japanese;
        QTest::newRow("German, dark") << "1031" << "dark" << 3 << 1 << QString::fromUtf8("Keine Tastatur gefunden. Schließen Sie Ihre Tastatur per Kabel oder über ihren 2.4-GHz-Empfänger an.");
        QTest::newRow("US English is not listed") << "1033" << "pink" << 2 << 2 << japanese;
        QTest::newRow("unknown theme") << "2057" << "blue" << 1 << 0 << QString("No keyboard found. Connect your keyboard by cable or through its 2.4 GHz receiver.");
    }

    void startTakesLanguageAndTheme()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        QFETCH(int, expectedLanguage);
        QFETCH(int, expectedTheme);
        QFETCH(QString, text);
        if (!language.isEmpty())
            VnProductSettings::writeText(VnProductSettings::LANGUAGE, language);
        if (!theme.isEmpty())
            VnProductSettings::writeText(VnProductSettings::WINDOWSCOLOR, theme);
        makeWindow(settingRecord(1, 1, 0, 2));
        const settingInfo record = m_window->currentSettingInfo();
        QCOMPARE(record.language, expectedLanguage);
        QCOMPARE(record.theme, expectedTheme);
        QCOMPARE(noDeviceText(), text);
        // The toolkit's own dialogs and buttons speak the same language.
        const QString locale = VnUiSettings::localeName(expectedLanguage);
        QCOMPARE(VnToolkitTexts::locale(), locale == QLatin1String("en") ? QString() : locale);
        // The registry keeps what it held until the user picks.
        QCOMPARE(stored(VnProductSettings::LANGUAGE), language);
        // The settings window shows the theme that is on screen.
        SettingWindow* settings = openSettings();
        const char* boxes[] = {"lightColorCheckBox", "darkColorCheckBox", "pinkColorCheckBox"};
        QVERIFY(settings->findChild<QCheckBox*>(QLatin1String(boxes[expectedTheme]))->isChecked());
    }

    // A change in the settings window: every window follows the language and the theme, shown or
    // hidden; the autostart entry comes and goes; the record is stored each time.
    void changesInTheSettingsWindow()
    {
        makeWindow(settingRecord(0, 1, 0, 1));
        m_window->show();
        m_window->onShowChildWindow(showChildWindow(101)); // no such window: nothing happens
        m_window->onShowChildWindow(SHOW_CHILD_SETTING);
        SettingWindow* settings = m_window->settingWindow();
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        // The about window exists and is hidden while the language changes.
        QMetaObject::invokeMethod(m_window.get(), "onWinAboutShow");
        AboutWindow* about = m_window->aboutWindow();
        about->on_pushButton_close_clicked();
        QVERIFY(about->isHidden());

        click(settings, "darkColorCheckBox");
        QCOMPARE(stored(VnProductSettings::WINDOWSCOLOR), QString("dark"));
        QCOMPARE(m_control->getSettingInfo().theme, 1);
        QVERIFY(averageBrightness(m_window->noDevicePage()->grab().toImage()) < 100);

        QComboBox* languages = settings->findChild<QComboBox*>(QStringLiteral("comboBox_Language"));
        languages->setCurrentIndex(3);
        QCOMPARE(stored(VnProductSettings::LANGUAGE), QString("1031"));
        QCOMPARE(m_control->getSettingInfo().language, 3);
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("label_Title"))->text(), QString("Einstellungen"));
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("label_Title"))->text(), QString::fromUtf8("Über Corvane"));
        QVERIFY(noDeviceText().startsWith(QStringLiteral("Keine Tastatur")));
        QCOMPARE(VnToolkitTexts::locale(), QString("de"));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel"));

        QVERIFY(!VnAutoStart::exists(QCoreApplication::applicationName()));
        click(settings, "openWithSystemCheckBox");
        QVERIFY(VnAutoStart::exists(QCoreApplication::applicationName()));
        QFile entry(VnAutoStart::entryPath(QCoreApplication::applicationName()));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(entry.readAll().contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));
        QCOMPARE(int(m_control->getSettingInfo().autoStart), 0);
        click(settings, "openNotWithSystemCheckBox");
        QVERIFY(!VnAutoStart::exists(QCoreApplication::applicationName()));
        QCOMPARE(int(m_control->getSettingInfo().autoStart), 1);

        click(settings, "closeQuitcheckBox");
        QCOMPARE(m_window->currentSettingInfo().closeWay, 1);
        QCOMPARE(m_control->getSettingInfo().closeWay, 1);
        QCOMPARE(describeSetting(m_control->getSettingInfo()), QString("1/1/1/3"));
    }

    // A language index outside the list loads nothing and keeps the language on screen and the
    // one stored.
    void languageOutsideTheListKeepsTheCurrentOne()
    {
        makeWindow(settingRecord(0, 1, 0, 3));
        SettingWindow* settings = openSettings();
        const QString before = noDeviceText();
        QVERIFY(before.startsWith(QStringLiteral("Keine Tastatur")));
        emit settings->sgnSettingInfoChange(settingRecord(0, 1, 0, -1));
        QCOMPARE(noDeviceText(), before);
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("label_Title"))->text(), QString("Einstellungen"));
        QCOMPARE(m_window->currentSettingInfo().language, -1);
        QCOMPARE(stored(VnProductSettings::LANGUAGE), QString());
        emit settings->sgnSettingInfoChange(settingRecord(0, 1, 0, 7));
        QCOMPARE(stored(VnProductSettings::LANGUAGE), QString("1042"));
        QCOMPARE(settings->findChild<QLabel*>(QStringLiteral("label_Title"))->text(), QString::fromUtf8("설정"));
    }
};

QTEST_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
