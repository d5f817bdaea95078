// Style sheets per colour theme: the theme folder from the product setting, the cache of file
// texts, Latin-1 decoding, and applying a sheet to a widget.

#include "common/regularfile.h"
#include "tempfolder.h"
#include "vnproductsettings.h"
#include "vnstyleqssui.h"

#include <QPushButton>
#include <QWidget>
#include <QtTest>

// m_settings and m_styles live for the whole test case, and m_round gives each test its own
// subfolder of m_styles.
class TestVnStyleQssUI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void defaultFolderAndNoValueGiveLight();
    void themeFolder_data();
    void themeFolder();
    void styleIsReadFromTheThemeFolder();
    void missingFileStaysMissing();
    void styleFileThatIsNoFileIsEmpty_data();
    void styleFileThatIsNoFileIsEmpty();
    void switchingThemesRereadsOnlyWhatChanged();
    void latin1Decoding();
    void applyToWidget();
    void reachesWidgetsShownBefore();
    void applyToNoWidget();

private:
    void setTheme(const QString& theme);
    TempFolder m_settings;
    TempFolder m_styles;
    int m_round = 0;
};

// The theme comes from the WINDOWSCOLOR setting, so the settings go to a temporary folder for the
// whole test case.
void TestVnStyleQssUI::initTestCase()
{
    VnProductSettings::setSettingsFolder(m_settings.path());
}

// Restores the default settings location after the last test.
void TestVnStyleQssUI::cleanupTestCase()
{
    VnProductSettings::setSettingsFolder(QString());
}

void TestVnStyleQssUI::init()
{
    // The cache keeps every path it has seen: each test uses a folder of its own.
    ++m_round;
    // The trailing slash matters because getQssFilePath appends the theme folder straight onto
    // this path, for example ".../round3/" + "light/".
    VnStyleQssUI::setQssStyleFolder(m_styles.filePath(QStringLiteral("round%1/").arg(m_round)));
    // Each test starts from an empty theme, which the theme rows show maps to light.
    setTheme(QString());
}

// A failed QVERIFY here returns only from this helper. The test is marked failed, but the caller
// goes on.
void TestVnStyleQssUI::setTheme(const QString& theme)
{
    QVERIFY(VnProductSettings::writeText(VnProductSettings::WINDOWSCOLOR, theme));
}

// Removing the settings file leaves WINDOWSCOLOR unset, and an unset value with the default folder
// must give its light subfolder.
void TestVnStyleQssUI::defaultFolderAndNoValueGiveLight()
{
    VnStyleQssUI::setQssStyleFolder(QStringLiteral("./UiResources/"));
    QFile::remove(VnProductSettings::settingsFilePath());
    QCOMPARE(VnStyleQssUI::getQssFilePath(), QStringLiteral("./UiResources/light/"));
}

// Only the exact lower-case names light, dark and pink pick their folder. Anything else, including
// "../dark", falls back to light, so the value cannot lead outside the style folder.
void TestVnStyleQssUI::themeFolder_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("folder");
    QTest::newRow("light") << "light" << "light/";
    QTest::newRow("dark") << "dark" << "dark/";
    QTest::newRow("pink") << "pink" << "pink/";
    QTest::newRow("capital D is not dark") << "Dark" << "light/";
    QTest::newRow("empty") << "" << "light/";
    QTest::newRow("unknown") << "blue" << "light/";
    QTest::newRow("path in the value") << "../dark" << "light/";
}

void TestVnStyleQssUI::themeFolder()
{
    QFETCH(QString, theme);
    QFETCH(QString, folder);
    setTheme(theme);
    QCOMPARE(VnStyleQssUI::getQssFilePath(), m_styles.filePath(QStringLiteral("round%1/").arg(m_round)) + folder);
}

// light holds both mainwnd.qss and MainWnd.qss, and the expected black text shows the file is
// found by the exact name given.
void TestVnStyleQssUI::styleIsReadFromTheThemeFolder()
{
    const QString base = QStringLiteral("round%1/").arg(m_round);
    m_styles.write(base + "light/mainwnd.qss", "QWidget { color: black; }");
    m_styles.write(base + "dark/mainwnd.qss", "QWidget { color: white; }");
    m_styles.write(base + "light/MainWnd.qss", "QWidget { color: red; }");
    QString name = QStringLiteral("mainwnd");
    QCOMPARE(VnStyleQssUI::getQssStyle(name), QStringLiteral("QWidget { color: black; }"));
    setTheme("dark");
    QCOMPARE(VnStyleQssUI::getQssStyle(name), QStringLiteral("QWidget { color: white; }"));
}

// For a missing style, loadQssStyle returns false and leaves the widget's own sheet in place.
void TestVnStyleQssUI::missingFileStaysMissing()
{
    QString name = QStringLiteral("VnMsgWnd");
    QWidget widget;
    widget.setStyleSheet("QWidget { margin: 1px; }");
    QVERIFY(!VnStyleQssUI::loadQssStyle(&widget, name));
    QCOMPARE(widget.styleSheet(), QStringLiteral("QWidget { margin: 1px; }"));
    // A file created afterwards is not seen in this run.
    m_styles.write(QStringLiteral("round%1/light/VnMsgWnd.qss").arg(m_round), "QWidget {}");
    QVERIFY(!VnStyleQssUI::loadQssStyle(&widget, name));
    // getQssStyle also returns the remembered miss as empty text.
    QCOMPARE(VnStyleQssUI::getQssStyle(name), QString());
}

void TestVnStyleQssUI::styleFileThatIsNoFileIsEmpty_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to /dev/zero") << "endless";
    QTest::newRow("too large") << "large";
}

// Neither waits nor reads without end: the style is missing, and the widget keeps its sheet.
void TestVnStyleQssUI::styleFileThatIsNoFileIsEmpty()
{
    QFETCH(QString, entry);
    const QString relative = QStringLiteral("round%1/light/devicetest.qss").arg(m_round);
    // The large case pads a valid sheet with RegularFile::StyleSheetBytes blanks, so it exceeds
    // the style sheet bound. The other rows use makeNoFile for a FIFO or a link to an endless
    // device.
    const QString path = entry == "large"
        ? m_styles.write(relative, "QWidget {}" + QByteArray(int(RegularFile::StyleSheetBytes), ' '))
        : m_styles.makeNoFile(entry, relative);
    QVERIFY(!path.isEmpty());
    QWidget widget;
    widget.setStyleSheet("QWidget { margin: 1px; }");
    QVERIFY(!VnStyleQssUI::loadQssStyle(&widget, "devicetest"));
    QCOMPARE(widget.styleSheet(), QStringLiteral("QWidget { margin: 1px; }"));
}

// Each theme's file has its own cache entry. Light is read before the disk change and keeps "light
// 1". Pink is first read after the change and shows "pink 2". Switching back and forth then reads
// neither file again.
void TestVnStyleQssUI::switchingThemesRereadsOnlyWhatChanged()
{
    const QString base = QStringLiteral("round%1/").arg(m_round);
    m_styles.write(base + "light/devicelight.qss", "light 1");
    m_styles.write(base + "pink/devicelight.qss", "pink 1");
    QString name = QStringLiteral("devicelight");
    QCOMPARE(VnStyleQssUI::getQssStyle(name), QStringLiteral("light 1"));

    // Change both files on disk: only the theme not read yet shows its new text.
    m_styles.write(base + "light/devicelight.qss", "light 2");
    m_styles.write(base + "pink/devicelight.qss", "pink 2");
    setTheme("pink");
    QCOMPARE(VnStyleQssUI::getQssStyle(name), QStringLiteral("pink 2"));
    setTheme("light");
    QCOMPARE(VnStyleQssUI::getQssStyle(name), QStringLiteral("light 1"));
    setTheme("pink");
    QCOMPARE(VnStyleQssUI::getQssStyle(name), QStringLiteral("pink 2"));
}

void TestVnStyleQssUI::latin1Decoding()
{
    // Each byte is one character: UTF-8 text is not converted.
    m_styles.write(QStringLiteral("round%1/light/latin.qss").arg(m_round), "/* \xE9 \xC3\xA9 */");
    QString name = QStringLiteral("latin");
    const QString text = VnStyleQssUI::getQssStyle(name);
    QCOMPARE(text.size(), 10);
    QCOMPARE(text.at(3), QChar(0xE9));
    QCOMPARE(text.at(5), QChar(0xC3));
    QCOMPARE(text.at(6), QChar(0xA9));
}

// A loaded sheet becomes the widget's style sheet word for word.
void TestVnStyleQssUI::applyToWidget()
{
    m_styles.write(QStringLiteral("round%1/light/VnTableWidget.qss").arg(m_round), "QWidget { background: #fff; }");
    QWidget widget;
    QVERIFY(VnStyleQssUI::loadQssStyle(&widget, "VnTableWidget"));
    QCOMPARE(widget.styleSheet(), QStringLiteral("QWidget { background: #fff; }"));
}

// A window inside a styled main window gets its sheet before it is shown, after some of its
// widgets were shown (a message box shows the buttons it needs first): those follow the sheet too.
void TestVnStyleQssUI::reachesWidgetsShownBefore()
{
    m_styles.write(QStringLiteral("round%1/light/VnMsgWnd.qss").arg(m_round),
                   "QPushButton#okBtn { background-color: #123456; color: #fedcba; }");
    // main has a sheet of its own, so box, a child Tool window, sits under a styled parent.
    QWidget main;
    main.setStyleSheet(QStringLiteral("QLabel { color: #010203; }"));
    auto* box = new QWidget(&main, Qt::Tool);
    auto* ok = new QPushButton(box);
    ok->setObjectName(QStringLiteral("okBtn"));
    // Showing the button polishes it while box is still unpolished, as the next two checks
    // confirm.
    ok->setVisible(true);
    QVERIFY(ok->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!box->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(VnStyleQssUI::loadQssStyle(box, "VnMsgWnd"));
    // Polishing box after its sheet is set must restyle the button that was already polished. The
    // palette checks read the colours from the QPushButton#okBtn rule.
    box->ensurePolished();
    QCOMPARE(ok->palette().color(QPalette::Button), QColor(0x12, 0x34, 0x56));
    QCOMPARE(ok->palette().color(QPalette::ButtonText), QColor(0xfe, 0xdc, 0xba));
}

// Without a widget, loadQssStyle still reports whether the style was found: true for an existing
// file, false for a missing one.
void TestVnStyleQssUI::applyToNoWidget()
{
    m_styles.write(QStringLiteral("round%1/light/BaseKitMenu.qss").arg(m_round), "QMenu {}");
    QVERIFY(VnStyleQssUI::loadQssStyle(nullptr, "BaseKitMenu"));
    QVERIFY(!VnStyleQssUI::loadQssStyle(nullptr, "NoSuchStyle"));
}

QTEST_MAIN(TestVnStyleQssUI)
#include "tst_vnstyleqssui.moc"
