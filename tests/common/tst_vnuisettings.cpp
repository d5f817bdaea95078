// The language and theme tables between the settings lists and the stored texts, both ways, and
// reading them back from the product settings (absent and unknown values included).

#include "tempfolder.h"
#include "vnproductsettings.h"
#include "vnstyleqssui.h"
#include "vnuisettings.h"

#include <QtTest>

class TestVnUiSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new temporary folder as the settings folder, so it starts with nothing
    // stored; the "absent" rows rely on this.
    void init()
    {
        m_folder.reset(new TempFolder);
        QVERIFY(m_folder->isValid());
        VnProductSettings::setSettingsFolder(m_folder->path());
    }

    void cleanup()
    {
        // The settings folder is let go of before the temporary folder that holds it is destroyed.
        VnProductSettings::setSettingsFolder(QString());
        m_folder.reset();
    }

    void languageTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("locale");
        // Parallel arrays: entry i of each gives row i, the settings list position, and the stored
        // code doubles as the row's name.
        const char* codes[] = {"2052", "2057", "1041", "1031", "1036", "1040", "1034", "1042", "1058"};
        const char* locales[] = {"zh_CN", "en", "ja", "de", "fr", "it", "es", "ko", "uk"};
        // Nine rows, one per entry of both arrays.
        for (int i = 0; i < 9; ++i)
            QTest::newRow(codes[i]) << i << QString::fromLatin1(codes[i]) << QString::fromLatin1(locales[i]);
    }

    void languageTable()
    {
        QFETCH(int, index);
        QFETCH(QString, code);
        QFETCH(QString, locale);
        // Index to code and back must agree, so the table has no two positions with the same code.
        QCOMPARE(VnUiSettings::languageCode(index), code);
        QCOMPARE(VnUiSettings::languageIndex(code), index);
        QCOMPARE(VnUiSettings::localeName(index), locale);
        QVERIFY(VnUiSettings::writeLanguage(index));
        QCOMPARE(VnProductSettings::readText(VnProductSettings::LANGUAGE), code);
        // The argument is what comes back when nothing usable is stored; here the written code is
        // found, so the row's own index returns.
        QCOMPARE(VnUiSettings::readLanguageIndex(4), index);
    }

    // A stored identifier outside the table leaves the index the profile store gave.
    void languageOutsideTheTable_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("code");
        QTest::newRow("absent") << false << QString();
        QTest::newRow("empty") << true << QString();
        QTest::newRow("US English") << true << QStringLiteral("1033");
        QTest::newRow("padded") << true << QStringLiteral(" 2052");
        QTest::newRow("words") << true << QStringLiteral("English");
    }

    void languageOutsideTheTable()
    {
        QFETCH(bool, stored);
        QFETCH(QString, code);
        // The "absent" row writes nothing, so the fresh folder holds no language at all.
        if (stored)
            QVERIFY(VnProductSettings::writeText(VnProductSettings::LANGUAGE, code));
        // The "padded" row shows codes are not trimmed, and "words" that a language name is not
        // taken for a code.
        QCOMPARE(VnUiSettings::languageIndex(code), -1);
        // The fallback comes back unchanged, both a valid position and -1.
        QCOMPARE(VnUiSettings::readLanguageIndex(3), 3);
        QCOMPARE(VnUiSettings::readLanguageIndex(-1), -1);
    }

    // A position outside the list names no language: nothing is written, the stored one stays.
    void languageIndexOutsideTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        // Nine is the first position past the end of the nine-entry table.
        QTest::newRow("9") << 9;
        QTest::newRow("large") << 1000000;
    }

    void languageIndexOutsideTheList()
    {
        QFETCH(int, index);
        // Position 7 (code 1042) is written first so the last line can tell that the failed write
        // left it in place.
        QVERIFY(VnUiSettings::writeLanguage(7));
        QCOMPARE(VnUiSettings::languageCode(index), QString());
        QCOMPARE(VnUiSettings::localeName(index), QString());
        QVERIFY(!VnUiSettings::writeLanguage(index));
        QCOMPARE(VnProductSettings::readText(VnProductSettings::LANGUAGE), QString("1042"));
    }

    void themeTable_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("name");
        QTest::newRow("light") << 0 << QStringLiteral("light");
        QTest::newRow("dark") << 1 << QStringLiteral("dark");
        QTest::newRow("pink") << 2 << QStringLiteral("pink");
    }

    void themeTable()
    {
        QFETCH(int, theme);
        QFETCH(QString, name);
        QCOMPARE(VnUiSettings::themeName(theme), name);
        QCOMPARE(VnUiSettings::themeIndex(name), theme);
        QVERIFY(VnUiSettings::writeTheme(theme));
        QCOMPARE(VnProductSettings::readText(VnProductSettings::WINDOWSCOLOR), name);
        QCOMPARE(VnUiSettings::readThemeIndex(), theme);
        // The style sheet folder follows the written theme: its path ends in "/<name>/".
        QVERIFY(VnStyleQssUI::getQssFilePath().endsWith(QLatin1Char('/') + name + QLatin1Char('/')));
    }

    // An absent or unknown theme is light, both for the settings record and for the style sheets,
    // so the settings window never shows a theme other than the one on screen.
    void themeAbsentOrUnknownIsLight_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("absent") << false << QString();
        QTest::newRow("empty") << true << QString();
        // Names are matched exactly: "Dark" is not dark, so it falls back to light.
        QTest::newRow("capitalised") << true << QStringLiteral("Dark");
        QTest::newRow("unknown") << true << QStringLiteral("blue");
        // The index written as text is not taken for a theme name.
        QTest::newRow("a number") << true << QStringLiteral("1");
    }

    void themeAbsentOrUnknownIsLight()
    {
        QFETCH(bool, stored);
        QFETCH(QString, name);
        if (stored)
            QVERIFY(VnProductSettings::writeText(VnProductSettings::WINDOWSCOLOR, name));
        // Unlike languageIndex, which gives -1, an unknown theme name maps to 0.
        QCOMPARE(VnUiSettings::themeIndex(name), 0);
        QCOMPARE(VnUiSettings::readThemeIndex(), 0);
        QVERIFY(VnStyleQssUI::getQssFilePath().endsWith(QStringLiteral("/light/")));
    }

    void themeOutsideTheTableWritesNothing()
    {
        // Pink is written first so the last line can tell that writing theme 3 changed nothing.
        QVERIFY(VnUiSettings::writeTheme(2));
        QCOMPARE(VnUiSettings::themeName(3), QString());
        QCOMPARE(VnUiSettings::themeName(-1), QString());
        QVERIFY(!VnUiSettings::writeTheme(3));
        QCOMPARE(VnProductSettings::readText(VnProductSettings::WINDOWSCOLOR), QString("pink"));
    }

private:
    // Replaced in init and released in cleanup, so a test's folder lives only for that test.
    QScopedPointer<TempFolder> m_folder;
};

QTEST_MAIN(TestVnUiSettings)
#include "tst_vnuisettings.moc"
