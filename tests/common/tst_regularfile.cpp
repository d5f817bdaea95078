// Reading files the program does not control: only a regular file within its bound is read, and
// nothing in the place of one (a FIFO, a device, a folder, a dangling link) makes a read wait or
// grow.

#include "common/regularfile.h"

#include "tempfolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>

#include <sys/prctl.h>

Q_DECLARE_METATYPE(RegularFile::Status)

namespace {

constexpr qint64 Bound = 1000;

// What the test puts at "entry": kinds of things a reader may find there.
QString prepare(const TempFolder& folder, const QString& kind)
{
    if (kind == "regular")
        return folder.write("entry", "some text\n");
    if (kind == "empty")
        return folder.write("entry", QByteArray());
    if (kind == "exactly at the bound")
        return folder.write("entry", QByteArray(int(Bound), 'x'));
    if (kind == "one byte over the bound")
        return folder.write("entry", QByteArray(int(Bound) + 1, 'x'));
    if (kind == "link to a regular file")
        return folder.makeLink("entry", folder.write("target", "some text\n"));
    if (kind == "fifo")
        return folder.makeFifo("entry");
    if (kind == "link to a fifo")
        return folder.makeLink("entry", folder.makeFifo("target"));
    if (kind == "link to /dev/zero")
        return folder.makeEndless("entry");
    if (kind == "folder")
        return QDir(folder.path()).mkdir("entry") ? folder.filePath("entry") : QString();
    if (kind == "link to a folder")
        return QDir(folder.path()).mkdir("target") ? folder.makeLink("entry", folder.filePath("target")) : QString();
    if (kind == "dangling link")
        return folder.makeLink("entry", folder.filePath("nothing"));
    if (kind == "link loop")
        return folder.makeLink("entry", folder.filePath("entry"));
    if (kind == "missing")
        return folder.filePath("entry");
    if (kind == "path through a regular file")
        return folder.write("entry", "some text\n").isEmpty() ? QString() : folder.filePath("entry/x");
    return QString();
}

} // namespace

class TestRegularFile : public QObject
{
    Q_OBJECT

private slots:
    void entries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<RegularFile::Status>("status");
        QTest::addColumn<QByteArray>("content");
        using S = RegularFile::Status;
        QTest::newRow("regular") << "regular" << S::Ok << QByteArray("some text\n");
        QTest::newRow("empty") << "empty" << S::Ok << QByteArray();
        QTest::newRow("exactly at the bound") << "exactly at the bound" << S::Ok << QByteArray(int(Bound), 'x');
        QTest::newRow("over the bound") << "one byte over the bound" << S::TooLarge << QByteArray();
        QTest::newRow("link to a regular file") << "link to a regular file" << S::Ok << QByteArray("some text\n");
        QTest::newRow("fifo") << "fifo" << S::NotRegular << QByteArray();
        QTest::newRow("link to a fifo") << "link to a fifo" << S::NotRegular << QByteArray();
        QTest::newRow("link to /dev/zero") << "link to /dev/zero" << S::NotRegular << QByteArray();
        QTest::newRow("folder") << "folder" << S::Folder << QByteArray();
        QTest::newRow("link to a folder") << "link to a folder" << S::Folder << QByteArray();
        QTest::newRow("dangling link") << "dangling link" << S::Missing << QByteArray();
        QTest::newRow("link loop") << "link loop" << S::Unreadable << QByteArray();
        QTest::newRow("missing") << "missing" << S::Missing << QByteArray();
        QTest::newRow("path through a regular file") << "path through a regular file" << S::Missing << QByteArray();
    }

    // Every way in sees the same thing, at once: nothing waits on a FIFO or reads a device.
    void entries()
    {
        QFETCH(QString, kind);
        QFETCH(RegularFile::Status, status);
        QFETCH(QByteArray, content);
        TempFolder folder;
        const QString path = prepare(folder, kind);
        QVERIFY(!path.isEmpty());

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(RegularFile::check(path, Bound), status);

        QByteArray read("left from before");
        QCOMPARE(RegularFile::read(path, Bound, read), status);
        QCOMPARE(read, content);

        // Opened for a reader that walks it: open with the same content exactly when Ok.
        QFile opened;
        QCOMPARE(RegularFile::open(path, Bound, opened), status);
        QCOMPARE(opened.isOpen(), status == RegularFile::Status::Ok);
        if (opened.isOpen()) {
            QCOMPARE(opened.openMode(), QIODevice::ReadOnly);
            QCOMPARE(opened.readAll(), content);
        }

        QVERIFY2(clock.elapsed() < 5000, "a read waited");
    }

    // An entry that cannot be opened tells the system's reason, whichever way it is read.
    void anUnreadableEntryTellsTheSystemsReason()
    {
        TempFolder folder;
        const QString path = prepare(folder, "link loop");
        QVERIFY(!path.isEmpty());
        int error = 0;
        QByteArray content;
        QCOMPARE(RegularFile::read(path, Bound, content, &error), RegularFile::Status::Unreadable);
        QCOMPARE(error, ELOOP);
        error = 0;
        QFile file;
        QCOMPARE(RegularFile::open(path, Bound, file, &error), RegularFile::Status::Unreadable);
        QCOMPARE(error, ELOOP);
        QVERIFY(!file.isOpen());
    }

    void emptyPathIsMissing()
    {
        QByteArray content;
        QCOMPARE(RegularFile::read(QString(), Bound, content), RegularFile::Status::Missing);
        QCOMPARE(RegularFile::check(QString(), Bound), RegularFile::Status::Missing);
    }

    // A file that holds more than its size said when it was opened (it grew, or it is one of the
    // kernel's files, which all say 0): what is read counts, and one byte beyond the bound refuses
    // it. The process's own name file holds the name set here and a line end: 16 bytes.
    void aFileThatGrowsIsBoundByWhatIsRead_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<RegularFile::Status>("status");
        QTest::newRow("bound 16") << qint64(16) << RegularFile::Status::Ok;
        QTest::newRow("bound 15") << qint64(15) << RegularFile::Status::TooLarge;
    }

    void aFileThatGrowsIsBoundByWhatIsRead()
    {
        QFETCH(qint64, bound);
        QFETCH(RegularFile::Status, status);
        char name[17] = {};
        QCOMPARE(::prctl(PR_GET_NAME, name), 0);
        QCOMPARE(::prctl(PR_SET_NAME, "corvane-growing"), 0);
        const QString path = QStringLiteral("/proc/self/comm");
        QByteArray content("left from before");
        const RegularFile::Status read = RegularFile::read(path, bound, content);
        ::prctl(PR_SET_NAME, name);
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        QCOMPARE(read, status);
        QCOMPARE(content, status == RegularFile::Status::Ok ? QByteArray("corvane-growing\n") : QByteArray());
    }

    // A file of several read sizes comes back whole, with a bound far above its size.
    void largeFileIsReadWhole()
    {
        TempFolder folder;
        QByteArray text;
        for (int i = 0; text.size() < 300 * 1024; ++i)
            text += QByteArray::number(i) + ' ';
        const QString path = folder.write("large", text);
        QByteArray read;
        QCOMPARE(RegularFile::read(path, RegularFile::TextBytes, read), RegularFile::Status::Ok);
        QCOMPARE(read, text);
        QCOMPARE(RegularFile::read(path, text.size() - 1, read), RegularFile::Status::TooLarge);
        QVERIFY(read.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
