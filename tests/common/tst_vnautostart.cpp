// The autostart entry: a desktop entry in $XDG_CONFIG_HOME/autostart that starts the program by
// its absolute path in its working folder; removing it removes that one file only.

#include "tempfolder.h"
#include "vnautostart.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

// The lines of a desktop entry as key -> value, as written (no unescaping).
QMap<QString, QString> entryKeys(const QByteArray& text)
{
    QMap<QString, QString> keys;
    for (const QByteArray& line : text.split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            keys.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return keys;
}

} // namespace

class TestVnAutoStart : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home.reset(new TempFolder);
        QVERIFY(m_home->isValid());
        m_previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_home->filePath(QStringLiteral("config")).toUtf8());
    }

    void cleanup()
    {
        if (m_previous.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previous);
        m_home.reset();
    }

    void entryIsInTheUsersAutostartFolder()
    {
        QCOMPARE(VnAutoStart::folder(), m_home->filePath(QStringLiteral("config/autostart")));
        QCOMPARE(VnAutoStart::entryPath(QStringLiteral("Corvane")),
                 m_home->filePath(QStringLiteral("config/autostart/Corvane.desktop")));
    }

    // The folder is made when missing; the entry names the program and its working folder.
    void createThenRemove()
    {
        const QString program = m_home->filePath(QStringLiteral("bin/Corvane"));
        const QString work = m_home->filePath(QStringLiteral("bin/data"));
        QVERIFY(!VnAutoStart::exists(QStringLiteral("Corvane")));
        QVERIFY(VnAutoStart::setAutoStart(true, QStringLiteral("Corvane"), program, work));
        QVERIFY(VnAutoStart::exists(QStringLiteral("Corvane")));
        QFile file(VnAutoStart::entryPath(QStringLiteral("Corvane")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        const auto keys = entryKeys(text);
        QCOMPARE(keys.value("Type"), QString("Application"));
        QCOMPARE(keys.value("Name"), QString("Corvane"));
        QCOMPARE(keys.value("Exec"), QLatin1Char('"') + program + QLatin1Char('"'));
        QCOMPARE(keys.value("Path"), work);
        // Nothing of the temporary write is left beside it.
        QCOMPARE(QDir(VnAutoStart::folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Corvane.desktop"});

        QVERIFY(VnAutoStart::setAutoStart(false, QStringLiteral("Corvane"), program, work));
        QVERIFY(!VnAutoStart::exists(QStringLiteral("Corvane")));
        QVERIFY(!QFile::exists(VnAutoStart::entryPath(QStringLiteral("Corvane"))));
    }

    // A relative program path becomes absolute.
    void execIsAbsolute()
    {
        const auto keys = entryKeys(VnAutoStart::entryText(QStringLiteral("Corvane"), QStringLiteral("Corvane"),
                                                           QStringLiteral(".")).toUtf8());
        QCOMPARE(keys.value("Exec"), QLatin1Char('"') + QDir::current().absoluteFilePath("Corvane") + QLatin1Char('"'));
        QCOMPARE(keys.value("Path"), QDir::currentPath());
    }

    // Characters a desktop entry gives a meaning are escaped, so the program named is this one and
    // no path can end its line and add a key of its own.
    void specialCharactersInPaths_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("space") << "/opt/my apps/Corvane" << "\"/opt/my apps/Corvane\"";
        QTest::newRow("percent") << "/opt/100%/Corvane" << "\"/opt/100%%/Corvane\"";
        QTest::newRow("dollar and quote") << "/opt/$x\"y/Corvane" << "\"/opt/\\\\$x\\\\\"y/Corvane\"";
        QTest::newRow("backslash") << "/opt/a\\b/Corvane" << "\"/opt/a\\\\\\\\b/Corvane\"";
        QTest::newRow("line end") << "/opt/a\nHidden=true/Corvane" << "\"/opt/a\\nHidden=true/Corvane\"";
    }

    void specialCharactersInPaths()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        const QString text = VnAutoStart::entryText(QStringLiteral("Corvane"), program, program + QStringLiteral("-data"));
        const auto keys = entryKeys(text.toUtf8());
        QCOMPARE(keys.value("Exec"), exec);
        QVERIFY(!keys.contains(QStringLiteral("Hidden")));
        QCOMPARE(text.count(QLatin1Char('\n')), 7);
    }

    // Creating again replaces the entry with the new program's.
    void createReplacesAnExistingEntry()
    {
        QVERIFY(VnAutoStart::setAutoStart(true, QStringLiteral("Corvane"), QStringLiteral("/old/Corvane"), QStringLiteral("/old")));
        QVERIFY(VnAutoStart::setAutoStart(true, QStringLiteral("Corvane"), QStringLiteral("/new/Corvane"), QStringLiteral("/new")));
        QFile file(VnAutoStart::entryPath(QStringLiteral("Corvane")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(entryKeys(file.readAll()).value("Exec"), QString("\"/new/Corvane\""));
    }

    // Removing touches nothing but the entry: other entries stay, a link goes as a link (its
    // target stays), a folder of that name is left alone.
    void removeRemovesOnlyTheEntry()
    {
        const QString other = m_home->write(QStringLiteral("config/autostart/Other.desktop"), "[Desktop Entry]\n");
        const QString target = m_home->write(QStringLiteral("elsewhere/Corvane.desktop"), "keep");
        QVERIFY(QFile::link(target, VnAutoStart::entryPath(QStringLiteral("Corvane"))));
        QVERIFY(VnAutoStart::setAutoStart(false, QStringLiteral("Corvane"), QStringLiteral("/p"), QStringLiteral("/w")));
        QVERIFY(!QFileInfo(VnAutoStart::entryPath(QStringLiteral("Corvane"))).isSymLink());
        QVERIFY(!QFile::exists(VnAutoStart::entryPath(QStringLiteral("Corvane"))));
        QCOMPARE(m_home->read(QStringLiteral("elsewhere/Corvane.desktop")), QByteArray("keep"));
        QVERIFY(QFile::exists(other));

        QVERIFY(QDir().mkpath(VnAutoStart::entryPath(QStringLiteral("Folder"))));
        m_home->write(QStringLiteral("config/autostart/Folder.desktop/inside"), "x");
        QVERIFY(VnAutoStart::setAutoStart(false, QStringLiteral("Folder"), QStringLiteral("/p"), QStringLiteral("/w")));
        QCOMPARE(m_home->read(QStringLiteral("config/autostart/Folder.desktop/inside")), QByteArray("x"));
    }

    // A name that is not one file name of the folder is refused before anything is touched.
    void applicationNameMustNameOneFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("folder up") << QStringLiteral("../Corvane");
        QTest::newRow("slash") << QStringLiteral("a/b");
    }

    void applicationNameMustNameOneFile()
    {
        QFETCH(QString, name);
        const QString outside = m_home->write(QStringLiteral("config/Corvane.desktop"), "keep");
        QVERIFY(!VnAutoStart::setAutoStart(false, name, QStringLiteral("/p"), QStringLiteral("/w")));
        QVERIFY(!VnAutoStart::setAutoStart(true, name, QStringLiteral("/p"), QStringLiteral("/w")));
        QVERIFY(!VnAutoStart::exists(name));
        QCOMPARE(m_home->read(QStringLiteral("config/Corvane.desktop")), QByteArray("keep"));
        QVERIFY(QFile::exists(outside));
    }

private:
    QScopedPointer<TempFolder> m_home;
    QByteArray m_previous;
};

QTEST_MAIN(TestVnAutoStart)
#include "tst_vnautostart.moc"
