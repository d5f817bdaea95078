// The toolkit's own texts (colour and file dialogs, standard buttons) follow the program's
// language: every language of the settings window but English has Qt's translation installed, and
// choosing another language replaces it.

#include "vntoolkittexts.h"
#include "vnuisettings.h"

#include "tempfolder.h"

#include <QtTest>

namespace {

QString colourDialogTitle()
{
    return QCoreApplication::translate("QColorDialog", "Select Color");
}

QString cancelButton()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class TestVnToolkitTexts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { VnToolkitTexts::setLocale(QString()); }

    void everyLanguageButEnglishIsTranslated_data()
    {
        QTest::addColumn<int>("language");
        for (int i = 0; i < VnUiSettings::LanguageCount; ++i)
            QTest::newRow(qPrintable(VnUiSettings::localeName(i))) << i;
    }

    void everyLanguageButEnglishIsTranslated()
    {
        QFETCH(int, language);
        const QString locale = VnUiSettings::localeName(language);
        QVERIFY(VnToolkitTexts::setLocale(locale));
        if (locale == QLatin1String("en")) {
            QCOMPARE(VnToolkitTexts::locale(), QString());
            QCOMPARE(colourDialogTitle(), QStringLiteral("Select Color"));
            QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
            return;
        }
        QCOMPARE(VnToolkitTexts::locale(), locale);
        QVERIFY2(colourDialogTitle() != QLatin1String("Select Color"), qPrintable(colourDialogTitle()));
        QVERIFY2(cancelButton() != QLatin1String("Cancel"), qPrintable(cancelButton()));
    }

    void anotherLanguageReplacesTheTexts()
    {
        QVERIFY(VnToolkitTexts::setLocale(QStringLiteral("de")));
        const QString german = cancelButton();
        QVERIFY(VnToolkitTexts::setLocale(QStringLiteral("fr")));
        QVERIFY(cancelButton() != german);
        QVERIFY(cancelButton() != QLatin1String("Cancel"));
        QVERIFY(VnToolkitTexts::setLocale(QStringLiteral("en")));
        QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
    }

    // Without a translation of the locale the toolkit keeps its own texts, not the earlier ones.
    void missingTranslation()
    {
        QVERIFY(VnToolkitTexts::setLocale(QStringLiteral("de")));
        TempFolder empty;
        VnToolkitTexts::setFolder(empty.path());
        QVERIFY(!VnToolkitTexts::setLocale(QStringLiteral("fr")));
        QCOMPARE(VnToolkitTexts::locale(), QString());
        QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
        VnToolkitTexts::setFolder(QString());
    }
};

QTEST_GUILESS_MAIN(TestVnToolkitTexts)
#include "tst_vntoolkittexts.moc"
