// The system's reasons in the user's language: each common error number has a text of its own in
// every shipped language, written in that language (not the English one, nor the system's English
// text); any other number, and a language without the text, give the system's text.

#include "vnlanguagemanager.h"
#include "vnsystemreason.h"

#include <QDomDocument>
#include <QFile>
#include <QtTest>

#include <cerrno>

#ifndef CORVANE_BUILT_DATA_DIR
#error "CORVANE_BUILT_DATA_DIR must name the data folder beside the built program"
#endif

namespace {

const char* const Languages[] = { "Chinese", "English", "Japanese", "German", "French",
                                  "Italian", "Spanish", "Korean",  "Ukrainian" };

QString languagePath(const QString& language)
{
    return QStringLiteral(CORVANE_BUILT_DATA_DIR "/language/%1.xml").arg(language);
}

// The text of an id as the language file holds it; empty when it has none.
QString fileText(const QString& language, const QString& id)
{
    QFile file(languagePath(language));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QString();
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute(QStringLiteral("id")) == id)
            return e.attribute(QStringLiteral("value"));
    }
    return QString();
}

} // namespace

class TestVnSystemReason : public QObject
{
    Q_OBJECT

private slots:
    void everyCommonReasonIsInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("id");
        const QList<QPair<int, QString>> reasons{
            { EACCES, "msg_reason_no_permission" }, { EIO, "msg_reason_io_error" },
            { ENOSPC, "msg_reason_no_space" },      { EROFS, "msg_reason_read_only" },
            { EISDIR, "msg_reason_is_folder" },     { ENOTDIR, "msg_reason_not_folder" },
            { EPERM, "msg_reason_not_permitted" },
        };
        for (const char* language : Languages) {
            for (const auto& [error, id] : reasons)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, id))) << QString::fromLatin1(language) << error << id;
        }
    }

    // In each language the reason reads as that language's file has it; in every language but
    // English it is neither the English text nor the system's.
    void everyCommonReasonIsInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, error);
        QFETCH(QString, id);
        QCOMPARE(VnSystemReason::textId(error), id);
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(languagePath(language)));
        const QString text = VnSystemReason::text(error);
        const QString own = fileText(language, id);
        QVERIFY2(!own.isEmpty(), qPrintable(language + " has no " + id));
        QCOMPARE(text, own);
        QVERIFY(text != QString::fromStdString(VnSystemReason::systemText(error)));
        if (language != QLatin1String("English"))
            QVERIFY2(text != fileText(QStringLiteral("English"), id), qPrintable(text));
    }

    void otherReasonsAreTheSystemsText_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("busy") << EBUSY << "Device or resource busy";
        QTest::newRow("too many open files") << EMFILE << "Too many open files";
        QTest::newRow("no such file") << ENOENT << "No such file or directory";
    }

    // A number without a text of its own is told as the system gives it, in English whatever the
    // language; it has no language id.
    void otherReasonsAreTheSystemsText()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(languagePath(QStringLiteral("German"))));
        QCOMPARE(VnSystemReason::textId(error), QString());
        QCOMPARE(VnSystemReason::text(error), text);
        QCOMPARE(QString::fromStdString(VnSystemReason::systemText(error)), text);
    }

    // A language file without the reason's text: the system's text, never the id.
    void aLanguageWithoutTheTextGivesTheSystemsText()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n"
                   "<text id=\"msg_ok\" value=\"OK\"/>\n</language>\n");
        file.close();
        QVERIFY(VnLanguageManager::getInstance()->loadLanguage(file.fileName()));
        QCOMPARE(VnSystemReason::text(EACCES), QStringLiteral("Permission denied"));
    }
};

QTEST_GUILESS_MAIN(TestVnSystemReason)
#include "tst_vnsystemreason.moc"
