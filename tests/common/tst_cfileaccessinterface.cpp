// File services: whole-file read and write, deleting files and folder trees, the local time text,
// and the font registration that does nothing.

#include "ccustomfont.h"
#include "cfileaccessinterface.h"
#include "messagerecorder.h"
#include "tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Collects what the code under test writes to standard output.
class StdoutCapture
{
public:
    // Points descriptor 1 at the given file until text or the destructor restores it, so anything
    // written to standard output lands in the file.
    explicit StdoutCapture(const QString& file)
        : m_file(file)
    {
        // Flushes first, so text already buffered for the real output is not written into the
        // capture file.
        std::fflush(stdout);
        // Keeps a duplicate of the original descriptor for restore to put back.
        m_saved = dup(STDOUT_FILENO);
        std::FILE* target = std::fopen(file.toLocal8Bit().constData(), "w");
        // After dup2, descriptor 1 refers to the file by itself, so closing the FILE right away
        // does not end the capture.
        dup2(fileno(target), STDOUT_FILENO);
        std::fclose(target);
    }
    // restore runs once; later calls see m_saved at -1 and return.
    ~StdoutCapture() { restore(); }
    QByteArray text()
    {
        // Restores standard output before reading, so everything written during the capture has
        // been flushed into the file.
        restore();
        QFile file(m_file);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        // Flushes the captured bytes into the file before switching back.
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QString m_file;
    int m_saved = -1;
};

// Whether every line written to standard output came through Qt's logging (the test log's lines).
bool onlyThroughQtLogging(const QByteArray& text)
{
    // Empty lines, including the one after a final newline, pass; QtTest prefixes logged warnings
    // and debug messages with QWARN and QDEBUG, so any other line came from a direct write.
    for (const QByteArray& line : text.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("QWARN") && !line.startsWith("QDEBUG"))
            return false;
    }
    return true;
}

} // namespace

// Lets RegularFile::Status be a column in the data-driven tests below.
Q_DECLARE_METATYPE(RegularFile::Status)

class TestCFileAccessInterface : public QObject
{
    Q_OBJECT

private slots:
    void writeReadDelete_data();
    void writeReadDelete();
    void readTurnsCrLfIntoLineEnds();
    void readOfAMissingFileSaysNothing();
    void readOfWhatIsNoFile_data();
    void readOfWhatIsNoFile();
    void readWithTheBoundOfAKind();
    void writeIntoAMissingFolder();
    void writeNeverReplacesWhatIsNoFile_data();
    void writeNeverReplacesWhatIsNoFile();
    void failedWriteKeepsTheEarlierFile_data();
    void failedWriteKeepsTheEarlierFile();
    void deleteRefuses_data();
    void deleteRefuses();
    void deleteFolderTree();
    void deleteNeverFollowsALinkOut();
    void deleteNeverTouchesTheWorkingFolderOrItsParents_data();
    void deleteNeverTouchesTheWorkingFolderOrItsParents();
    void localTimeText();
    void customFontAcceptsAnything();

private:
    // Shared by every test function of this object; tests that need a fresh folder make a local
    // TempFolder.
    TempFolder m_folder;
};

void TestCFileAccessInterface::writeReadDelete_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty text") << QByteArray();
    QTest::newRow("one line") << QByteArray("{\"speedTab\": [1, 2]}");
    QTest::newRow("several lines") << QByteArray("a\nb\n\nc");
    QTest::newRow("UTF-8") << QByteArray("Grüße 你好");
}

void TestCFileAccessInterface::writeReadDelete()
{
    QFETCH(QByteArray, text);
    const std::string path = m_folder.filePath("round.json").toStdString();
    CFileAccessInterface files;
    // 0 means success; the failure tests below expect -1.
    QCOMPARE(files.wirteFile(path, text.toStdString()), 0);
    // The written file gains one trailing newline, so writing x stores x and a newline.
    QCOMPARE(m_folder.read("round.json"), text + "\n");
    QCOMPARE(QByteArray::fromStdString(files.readFile(path)), text + "\n");
    // Writing again replaces the whole file.
    QCOMPARE(files.wirteFile(path, "x"), 0);
    QCOMPARE(m_folder.read("round.json"), QByteArray("x\n"));
    // Deleting works once; the second call on the now-missing path returns false.
    QVERIFY(files.deleteFileOrFolder(QString::fromStdString(path)));
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
    QVERIFY(!files.deleteFileOrFolder(QString::fromStdString(path)));
}

void TestCFileAccessInterface::readTurnsCrLfIntoLineEnds()
{
    // Only CR LF pairs become LF; the lone CR before three survives.
    const QString path = m_folder.write("windows.txt", "one\r\ntwo\r\n\rthree");
    QCOMPARE(QByteArray::fromStdString(CFileAccessInterface().readFile(path.toStdString())),
             QByteArray("one\ntwo\n\rthree"));
}

// A file that is not there yet is normal (the first start): nothing is said.
void TestCFileAccessInterface::readOfAMissingFileSaysNothing()
{
    const QString path = m_folder.filePath("missing.json");
    MessageRecorder messages;
    // The capture shows that nothing bypasses Qt logging, and the recorder shows that no message
    // names the path.
    StdoutCapture capture(m_folder.filePath("stdout-read.txt"));
    RegularFile::Status found = RegularFile::Status::Ok;
    const std::string text = CFileAccessInterface().readFile(path.toStdString(), RegularFile::TextBytes, &found);
    QVERIFY(text.empty());
    // The status tells a missing file apart from an empty one, since the text is empty either way.
    QCOMPARE(found, RegularFile::Status::Missing);
    QCOMPARE(capture.text(), QByteArray());
    QCOMPARE(messages.containing(path), QStringList());
}

void TestCFileAccessInterface::readOfWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<RegularFile::Status>("status");
    // Each row names a kind that makeNoFile builds; the endless kind would never reach end of file
    // if it were read.
    QTest::newRow("fifo") << "fifo" << RegularFile::Status::NotRegular;
    QTest::newRow("link to /dev/zero") << "endless" << RegularFile::Status::NotRegular;
    // A folder gets its own status, distinct from NotRegular.
    QTest::newRow("folder") << "folder" << RegularFile::Status::Folder;
}

// Nothing waits for a writer or reads without end: the text is empty, and a warning names the file
// and what it is.
void TestCFileAccessInterface::readOfWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(RegularFile::Status, status);
    TempFolder folder;
    // An empty path means the kind could not be made here, which fails the test.
    const QString path = folder.makeNoFile(kind, "tables.json");
    QVERIFY(!path.isEmpty());
    MessageRecorder messages;
    StdoutCapture capture(m_folder.filePath("stdout-nofile.txt"));
    RegularFile::Status found = RegularFile::Status::Ok;
    const std::string text = CFileAccessInterface().readFile(path.toStdString(), RegularFile::TextBytes, &found);
    QVERIFY(onlyThroughQtLogging(capture.text()));
    // Exactly one warning in this exact wording, built from the path and RegularFile::describe of
    // the expected status.
    QCOMPARE(messages.containing(QStringLiteral("Cannot read %1: %2").arg(path, RegularFile::describe(status))).size(), 1);
    QVERIFY(text.empty());
    QCOMPARE(found, status);
    // The overload without a status pointer returns empty text too.
    QVERIFY(CFileAccessInterface().readFile(path.toStdString()).empty());
}

void TestCFileAccessInterface::readWithTheBoundOfAKind()
{
    const QString path = m_folder.write("bounded.json", QByteArray(100, 'b'));
    RegularFile::Status status = RegularFile::Status::Ok;
    // The bound is inclusive: a 100-byte file reads fully with bound 100 and is refused as
    // TooLarge with 99, with no partial text.
    QCOMPARE(CFileAccessInterface().readFile(path.toStdString(), 100, &status), std::string(100, 'b'));
    QCOMPARE(status, RegularFile::Status::Ok);
    QVERIFY(CFileAccessInterface().readFile(path.toStdString(), 99, &status).empty());
    QCOMPARE(status, RegularFile::Status::TooLarge);
}

void TestCFileAccessInterface::writeIntoAMissingFolder()
{
    const QString path = m_folder.filePath("no/such/file.json");
    MessageRecorder messages;
    StdoutCapture capture(m_folder.filePath("stdout-write.txt"));
    const int result = CFileAccessInterface().wirteFile(path.toStdString(), "x");
    // The missing folders are not created, so the write fails.
    QCOMPARE(result, -1);
    QVERIFY(onlyThroughQtLogging(capture.text()));
    const QStringList said = messages.containing(path);
    QCOMPARE(said.size(), 1);
    // Only the start of the message is fixed; the reason after the colon is not compared.
    QVERIFY2(said.first().startsWith("Cannot write " + path + ": "), qPrintable(said.first()));
}

void TestCFileAccessInterface::writeNeverReplacesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to a fifo") << "link to a fifo";
    QTest::newRow("folder") << "folder";
}

// Writing replaces the file a link points at: a link to a FIFO (or a device) keeps its target, and
// a FIFO or a folder stays what it is.
void TestCFileAccessInterface::writeNeverReplacesWhatIsNoFile()
{
    QFETCH(QString, kind);
    TempFolder folder;
    // For the link row, tables.json is a link whose target fifo sits beside it in the same folder.
    const QString path = kind == "link to a fifo" ? folder.makeLink("tables.json", folder.makeFifo("fifo"))
                                                  : folder.makeNoFile(kind, "tables.json");
    QVERIFY(!path.isEmpty());

    MessageRecorder messages;
    StdoutCapture capture(m_folder.filePath("stdout-nofile-write.txt"));
    QCOMPARE(CFileAccessInterface().wirteFile(path.toStdString(), "tables"), -1);
    QVERIFY(onlyThroughQtLogging(capture.text()));
    QCOMPARE(messages.containing("Cannot write " + path + ": ").size(), 1);
    // The path still is what it was: a folder stays a folder, and a FIFO, direct or behind the
    // link, stays non-regular.
    QCOMPARE(RegularFile::check(path, RegularFile::TextBytes),
             kind == "folder" ? RegularFile::Status::Folder : RegularFile::Status::NotRegular);
    // The link is not replaced by a regular file.
    QCOMPARE(QFileInfo(path).isSymLink(), kind == "link to a fifo");
    // System entries are listed so FIFOs count: the link row holds the link and its fifo, the
    // others one entry.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
             kind == "link to a fifo" ? 2 : 1); // no temporary file left beside it
}

void TestCFileAccessInterface::failedWriteKeepsTheEarlierFile_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size");
    // A 256 KiB text exceeds a 4096-byte limit after part of it is written; with limit 0 even six
    // bytes fail.
    QTest::newRow("large text") << 4096 << 256 * 1024;
    QTest::newRow("short text on a full disk") << 0 << 6;
}

void TestCFileAccessInterface::failedWriteKeepsTheEarlierFile()
{
    QFETCH(int, limit);
    QFETCH(int, size);
    const QString path = m_folder.write("tables/LightEffectData.json", "earlier tables");
    const QStringList before = QDir(m_folder.filePath("tables")).entryList(QDir::Files);

    // A file-size limit makes the write fail once the file has been opened.
    const std::string big(size_t(size), 'x');
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the process; ignoring it turns the
    // excess into a failed write call.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = rlim_t(limit);
    // Only the soft limit is lowered, so the saved limits can be put back.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = CFileAccessInterface().wirteFile(path.toStdString(), big);
    // Limit and signal handler are restored before any assertion can return early from the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(result, -1);
    // The old content survives, and the same file list shows no temporary file was left behind.
    QCOMPARE(m_folder.read("tables/LightEffectData.json"), QByteArray("earlier tables"));
    QCOMPARE(QDir(m_folder.filePath("tables")).entryList(QDir::Files), before);
}

void TestCFileAccessInterface::deleteRefuses_data()
{
    QTest::addColumn<QString>("path");
    // An empty path, a path that does not exist and the file system root each return false.
    QTest::newRow("empty") << QString();
    QTest::newRow("missing") << m_folder.filePath("nothing-here");
    QTest::newRow("root") << "/";
}

void TestCFileAccessInterface::deleteRefuses()
{
    QFETCH(QString, path);
    QVERIFY(!CFileAccessInterface().deleteFileOrFolder(path));
}

void TestCFileAccessInterface::deleteFolderTree()
{
    m_folder.write("tree/a.txt", "a");
    m_folder.write("tree/sub/b.txt", "b");
    m_folder.write("tree/sub/deeper/.hidden", "c");
    // A hidden file and an empty subfolder show the removal is not limited to visible, non-empty
    // entries.
    QVERIFY(QDir().mkpath(m_folder.filePath("tree/empty")));
    QVERIFY(CFileAccessInterface().deleteFileOrFolder(m_folder.filePath("tree")));
    QVERIFY(!QFileInfo::exists(m_folder.filePath("tree")));
}

void TestCFileAccessInterface::deleteNeverFollowsALinkOut()
{
    m_folder.write("outside/keep.txt", "keep");
    m_folder.write("inside/own.txt", "own");
    // Links inside the tree point out of it; deleting the tree must remove the links, not their
    // targets.
    QVERIFY(QFile::link(m_folder.filePath("outside"), m_folder.filePath("inside/folder-link")));
    QVERIFY(QFile::link(m_folder.filePath("outside/keep.txt"), m_folder.filePath("inside/file-link")));
    QVERIFY(QFile::link(m_folder.filePath("outside"), m_folder.filePath("top-link")));

    // The link named by the path itself goes; what it points at stays.
    QVERIFY(CFileAccessInterface().deleteFileOrFolder(m_folder.filePath("top-link")));
    // The link is gone; its target folder is checked below.
    QVERIFY(!QFileInfo(m_folder.filePath("top-link")).isSymLink());
    // Also when the path ends with a separator.
    QVERIFY(QFile::link(m_folder.filePath("outside"), m_folder.filePath("top-link")));
    // Even with trailing separators, the link is what gets deleted, not the folder it points at.
    QVERIFY(CFileAccessInterface().deleteFileOrFolder(m_folder.filePath("top-link") + "//"));
    QVERIFY(!QFileInfo(m_folder.filePath("top-link")).isSymLink());
    QCOMPARE(m_folder.read("outside/keep.txt"), QByteArray("keep"));

    // Removing inside takes both inner links with it and leaves keep.txt untouched.
    QVERIFY(CFileAccessInterface().deleteFileOrFolder(m_folder.filePath("inside")));
    QVERIFY(!QFileInfo::exists(m_folder.filePath("inside")));
    QCOMPARE(m_folder.read("outside/keep.txt"), QByteArray("keep"));
}

void TestCFileAccessInterface::deleteNeverTouchesTheWorkingFolderOrItsParents_data()
{
    QTest::addColumn<QString>("path");
    // The test body turns WORK into the working folder's absolute path and GRANDPARENT into the
    // temporary folder that holds cwd; the other rows are relative to the working folder set
    // there.
    QTest::newRow("dot") << ".";
    QTest::newRow("working folder") << "WORK";
    QTest::newRow("parent") << "..";
    QTest::newRow("grandparent by absolute path") << "GRANDPARENT";
    // Goes up and back down into work, so the text alone does not look like the working folder.
    QTest::newRow("working folder by a detour") << "../work/./";
}

void TestCFileAccessInterface::deleteNeverTouchesTheWorkingFolderOrItsParents()
{
    QFETCH(QString, path);
    m_folder.write("cwd/work/data.txt", "data");
    const QString work = m_folder.filePath("cwd/work");
    if (path == "WORK")
        path = work;
    else if (path == "GRANDPARENT")
        path = m_folder.path();
    const QString saved = QDir::currentPath();
    // The working folder is changed only for the call and restored before the result is checked.
    QVERIFY(QDir::setCurrent(work));
    const bool deleted = CFileAccessInterface().deleteFileOrFolder(path);
    QVERIFY(QDir::setCurrent(saved));
    QVERIFY(!deleted);
    // The file inside work survives, so nothing below the working folder was removed either.
    QCOMPARE(m_folder.read("cwd/work/data.txt"), QByteArray("data"));
}

void TestCFileAccessInterface::localTimeText()
{
    const QDateTime time(QDate(2025, 5, 5), QTime(9, 4, 3, 7));
    // Fields are joined with underscores; the date and time parts take two digits each and the
    // milliseconds three, so 7 ms reads 007.
    QCOMPARE(QString::fromStdString(CFileAccessInterface::localTimeText(time)), QStringLiteral("2025_05_05_09_04_03_007"));
    const QDateTime evening(QDate(2025, 12, 31), QTime(23, 59, 59, 999));
    QCOMPARE(QString::fromStdString(CFileAccessInterface::localTimeText(evening)),
             QStringLiteral("2025_12_31_23_59_59_999"));

    const QString now = QString::fromStdString(CFileAccessInterface().GetLocalTimeToString());
    // The current time is checked only for its shape: four digits, five two-digit fields and three
    // digits.
    QVERIFY2(QRegularExpression("^\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d{3}$").match(now).hasMatch(), qPrintable(now));
}

void TestCFileAccessInterface::customFontAcceptsAnything()
{
    CCustomFont font;
    // AddFont succeeds for a null name and for a file that does not exist.
    QVERIFY(font.AddFont(nullptr));
    QVERIFY(font.AddFont(L"./fonts/missing.ttf"));
    // A copy accepts a null name as well.
    CCustomFont copy(font);
    QVERIFY(copy.AddFont(nullptr));
}

QTEST_GUILESS_MAIN(TestCFileAccessInterface)
#include "tst_cfileaccessinterface.moc"
