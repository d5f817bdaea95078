// The product settings: one INI file named after the product, values read back as text.

#include "common/regularfile.h"
#include "productconstants.h"
#include "tempfolder.h"
#include "vnproductsettings.h"

#include <QtTest>

// init gives each test a fresh temporary settings folder, so values written by one test never
// reach the next or the user's real configuration.
class TestVnProductSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingValueIsEmpty();
    void writeThenRead_data();
    void writeThenRead();
    void fileIsNamedAfterTheProduct();
    void defaultFileIsInTheUserConfiguration();
    void unwritableFolderReportsFailure();
    void settingsFileThatIsNoFileIsLeftAlone_data();
    void settingsFileThatIsNoFileIsLeftAlone();
    void defaultLocationIsFoundWithoutReadingIt();
    void productConstants();

private:
    TempFolder* m_folder = nullptr;
};

// The settings folder is static state of VnProductSettings. It is set before any read or write
// here, and cleanup must clear it again.
void TestVnProductSettings::init()
{
    m_folder = new TempFolder;
    QVERIFY(m_folder->isValid());
    VnProductSettings::setSettingsFolder(m_folder->path());
}

// The folder is reset to empty before the temporary folder is deleted, so later code never reaches
// a deleted path.
void TestVnProductSettings::cleanup()
{
    VnProductSettings::setSettingsFolder(QString());
    delete m_folder;
    m_folder = nullptr;
}

void TestVnProductSettings::missingValueIsEmpty()
{
    QCOMPARE(VnProductSettings::readText(VnProductSettings::WINDOWSCOLOR), QString());
    QCOMPARE(VnProductSettings::readText(VnProductSettings::LANGUAGE), QString());
}

// An empty value and "0010" show that values come back as exactly the text written, with no
// conversion to numbers.
void TestVnProductSettings::writeThenRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("theme") << VnProductSettings::WINDOWSCOLOR << "pink";
    QTest::newRow("language") << VnProductSettings::LANGUAGE << "1033";
    QTest::newRow("empty language") << VnProductSettings::LANGUAGE << "";
    QTest::newRow("number-like text stays text") << VnProductSettings::LANGUAGE << "0010";
}

void TestVnProductSettings::writeThenRead()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QVERIFY(VnProductSettings::writeText(name, text));
    QCOMPARE(VnProductSettings::readText(name), text);
}

// The file is the product name plus ".ini", directly inside the chosen folder, and the value is
// stored as a plain WINDOWSCOLOR=dark line.
void TestVnProductSettings::fileIsNamedAfterTheProduct()
{
    QVERIFY(VnProductSettings::writeText(VnProductSettings::WINDOWSCOLOR, "dark"));
    const QString expected = m_folder->filePath(QStringLiteral("VORTANE ZUR Zidodive.ini"));
    QCOMPARE(VnProductSettings::settingsFilePath(), expected);
    QVERIFY(QFile::exists(expected));
    QVERIFY(m_folder->read(QStringLiteral("VORTANE ZUR Zidodive.ini")).contains("WINDOWSCOLOR=dark"));
}

// With no folder set, the path must lie under the generic configuration location from
// QStandardPaths. The path is printed if a check fails.
void TestVnProductSettings::defaultFileIsInTheUserConfiguration()
{
    VnProductSettings::setSettingsFolder(QString());
    const QString path = VnProductSettings::settingsFilePath();
    QVERIFY2(path.endsWith(QStringLiteral("/VORTANE ZUR Zidodive.ini")), qPrintable(path));
    QVERIFY2(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)), qPrintable(path));
}

// A regular file named blocker stands where the settings folder should be, so the INI file cannot
// be created under it and writeText must report false.
void TestVnProductSettings::unwritableFolderReportsFailure()
{
    m_folder->write("blocker", "a file where a folder should be");
    VnProductSettings::setSettingsFolder(m_folder->filePath("blocker"));
    QVERIFY(!VnProductSettings::writeText(VnProductSettings::WINDOWSCOLOR, "dark"));
}

void TestVnProductSettings::settingsFileThatIsNoFileIsLeftAlone_data()
{
    // With lock true, the odd entry takes the place of the lock file beside the INI instead of the
    // INI itself.
    QTest::addColumn<QString>("entry"); // what is put in place of the settings file or its lock
    QTest::addColumn<bool>("lock");
    QTest::newRow("fifo") << "fifo" << false;
    QTest::newRow("link to /dev/zero") << "endless" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("too large") << "large" << false;
    QTest::newRow("fifo as the lock file") << "fifo" << true;
}

// A FIFO would hold QSettings for ever and a device would feed it without end: such a file reads as
// no values, at once, and is neither written nor replaced.
void TestVnProductSettings::settingsFileThatIsNoFileIsLeftAlone()
{
    QFETCH(QString, entry);
    QFETCH(bool, lock);
    const QString name = QStringLiteral("VORTANE ZUR Zidodive.ini") + (lock ? ".lock" : "");
    // The large case writes a valid INI with a value, then pads it with RegularFile::SettingsBytes
    // semicolons, so the file is larger than that bound.
    const QString path = entry == "large"
        ? m_folder->write(name, "[General]\nWINDOWSCOLOR=dark\n" + QByteArray(int(RegularFile::SettingsBytes), ';'))
        : m_folder->makeNoFile(entry, name);
    QVERIFY(!path.isEmpty());
    // The entry's kind and size are recorded first, so the checks below can show it was neither
    // replaced nor written.
    const QFileInfo before(path);

    QCOMPARE(VnProductSettings::readText(VnProductSettings::WINDOWSCOLOR), QString());
    QVERIFY(!VnProductSettings::writeText(VnProductSettings::WINDOWSCOLOR, "pink"));

    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());
}

// XDG_CONFIG_HOME is pointed at the temporary folder, so the default location lands there, and a
// FIFO takes the default file name. settingsFilePath and readText must both return without
// blocking on it. The variable is restored, or unset again, before any QCOMPARE, so a failed
// compare cannot leave it changed.
void TestVnProductSettings::defaultLocationIsFoundWithoutReadingIt()
{
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder->path()));
    VnProductSettings::setSettingsFolder(QString());
    const QString fifo = m_folder->makeFifo(QStringLiteral("VORTANE ZUR Zidodive.ini"));
    const QString path = VnProductSettings::settingsFilePath();
    const QString read = VnProductSettings::readText(VnProductSettings::LANGUAGE);
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(path, fifo);
    QCOMPARE(read, QString());
}

// Every wide-string name constant must equal the product name. WM_APPACTIVE starts at 0 and can be
// assigned, so it is a variable.
void TestVnProductSettings::productConstants()
{
    QCOMPARE(QString::fromLatin1(PRODUCT_NAME), QStringLiteral("VORTANE ZUR Zidodive"));
    for (const wchar_t* name : {T_CreateMutex_TEXT, T_WM_APPACTIVE_TEXT, APP_EXE_TITLE_NAME, TRAY_ICO_NAME,
                                PROFILE_FOLDER_NAME, T_Uninstall_AP_NAME})
        QCOMPARE(QString::fromWCharArray(name), QStringLiteral("VORTANE ZUR Zidodive"));
    QCOMPARE(WM_APPACTIVE, 0u);
    WM_APPACTIVE = 0xC123;
    QCOMPARE(WM_APPACTIVE, 0xC123u);
}

QTEST_GUILESS_MAIN(TestVnProductSettings)
#include "tst_vnproductsettings.moc"
