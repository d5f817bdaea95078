// The single-instance lock, the activation message and its listener, within one process.

#include "singleinstance.h"

#include "tempfolder.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace corvane;

namespace {

// A socket file as a crashed instance leaves it: bound, then closed without being removed.
bool leaveStaleSocket(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound && QFileInfo::exists(path);
}

// Writes raw bytes to the listener, as any local program could.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    QVERIFY(socket.waitForConnected(5000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(5000));
    socket.disconnectFromServer();
}

class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const QList<QByteArray>& names)
    {
        for (const QByteArray& name : names)
            m_saved.append({ name, qgetenv(name), qEnvironmentVariableIsSet(name) });
    }
    ~EnvironmentGuard()
    {
        for (const Saved& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved
    {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void lockIsHeldByOneHolderAtATime()
    {
        TempFolder folder;
        const QString path = instanceLockPath(folder.path());
        std::unique_ptr<InstanceLock> first = std::make_unique<InstanceLock>();
        QCOMPARE(first->acquire(path), InstanceLock::Result::Acquired);
        QVERIFY(first->isHeld());

        InstanceLock second;
        QCOMPARE(second.acquire(path), InstanceLock::Result::HeldElsewhere);
        QVERIFY(!second.isHeld());

        first.reset(); // the holder ends: its lock goes with it
        QCOMPARE(second.acquire(path), InstanceLock::Result::Acquired);
    }

    void lockThatCannotBeMadeIsUnavailable_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "missing/lock";
        QTest::newRow("folder is a file") << "file/lock";
        QTest::newRow("lock is a folder") << "folder";
    }

    void lockThatCannotBeMadeIsUnavailable()
    {
        QFETCH(QString, relative);
        TempFolder folder;
        QVERIFY(!folder.write("file", "x").isEmpty());
        QVERIFY(QDir(folder.path()).mkdir("folder"));
        InstanceLock lock;
        QCOMPARE(lock.acquire(folder.filePath(relative)), InstanceLock::Result::Unavailable);
        QVERIFY(!lock.isHeld());
        QCOMPARE(lock.acquire(QString()), InstanceLock::Result::Unavailable);
    }

    void activationMessageReachesTheListener()
    {
        TempFolder folder;
        const QString path = instanceSocketPath(folder.path());
        const uint32_t id = registerActivationMessage(L"VORTANE ZUR Zidodive");
        ActivationListener listener(id);
        QSignalSpy received(&listener, &ActivationListener::activationMessage);
        QVERIFY(listener.listen(path));

        QVERIFY(postActivationMessage(path, id, 0, 1));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).value<quint32>(), id);
        QCOMPARE(received.at(0).at(1).value<quint64>(), quint64(0));
        QCOMPARE(received.at(0).at(2).value<qint64>(), qint64(1));
    }

    void staleSocketIsReplaced()
    {
        TempFolder folder;
        const QString path = instanceSocketPath(folder.path());
        QVERIFY(leaveStaleSocket(path));
        QVERIFY(!postActivationMessage(path, 0xC001, 0, 1)); // nobody listens behind it

        ActivationListener listener(0xC001);
        QSignalSpy received(&listener, &ActivationListener::activationMessage);
        QVERIFY(listener.listen(path));
        QVERIFY(postActivationMessage(path, 0xC001, 0, 1));
        QTRY_COMPARE(received.count(), 1);
    }

    void socketGoesWithTheListener()
    {
        TempFolder folder;
        const QString path = instanceSocketPath(folder.path());
        {
            ActivationListener listener(0xC001);
            QVERIFY(listener.listen(path));
            QVERIFY(QFileInfo::exists(path));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!postActivationMessage(path, 0xC001, 0, 1));
    }

    void postWithoutListenerFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no file") << "/nonexistent-corvane-folder/socket";
        QTest::newRow("empty") << QString();
        QTest::newRow("too long for a socket") << QString("/tmp/") + QString(200, 'a');
    }

    void postWithoutListenerFails()
    {
        QFETCH(QString, path);
        QVERIFY(!postActivationMessage(path, 0xC001, 0, 1));
    }

    void malformedMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("other message") << QByteArray("49154 0 1\n");
        QTest::newRow("two fields") << QByteArray("49153 0\n");
        QTest::newRow("four fields") << QByteArray("49153 0 1 2\n");
        QTest::newRow("not numbers") << QByteArray("abc 0 1\n");
        QTest::newRow("no line end") << QByteArray("49153 0 1");
        QTest::newRow("overlong line") << QByteArray(500, '1') + '\n';
        QTest::newRow("overlong without line end") << QByteArray(500, '1');
        QTest::newRow("binary") << QByteArray("\0\xff\x01 \x80\n", 6);
    }

    void malformedMessagesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        TempFolder folder;
        const QString path = instanceSocketPath(folder.path());
        ActivationListener listener(49153);
        QSignalSpy received(&listener, &ActivationListener::activationMessage);
        QVERIFY(listener.listen(path));

        writeRaw(path, bytes);
        // A good message after the bad one arrives alone: the bad one was dropped, not kept.
        QVERIFY(postActivationMessage(path, 49153, 0, 1));
        QTRY_COMPARE(received.count(), 1);
        QTest::qWait(50);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(2).value<qint64>(), qint64(1));
    }

    void messageIdIsARegisteredOne()
    {
        const uint32_t id = registerActivationMessage(L"VORTANE ZUR Zidodive");
        QVERIFY(id >= 0xC000 && id <= 0xFFFF);
        QCOMPARE(registerActivationMessage(L"VORTANE ZUR Zidodive"), id);
        QCOMPARE(registerActivationMessage(L""), 0u);
        QCOMPARE(registerActivationMessage(nullptr), 0u);
    }

    void folderIsTheRuntimeFolderOrTheCache_data()
    {
        QTest::addColumn<QString>("runtime"); // "-" unset, "dir" a folder, "file" a file
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("runtime folder") << "dir" << true;
        QTest::newRow("unset") << "-" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("names a file") << "file" << false;
        QTest::newRow("names nothing") << "missing" << false;
    }

    void folderIsTheRuntimeFolderOrTheCache()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, usesRuntime);
        EnvironmentGuard guard({ "XDG_RUNTIME_DIR", "XDG_CACHE_HOME" });
        TempFolder folder;
        QVERIFY(!folder.write("file", "x").isEmpty());
        QVERIFY(QDir(folder.path()).mkdir("dir"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath("cache")));
        if (runtime == "-")
            qunsetenv("XDG_RUNTIME_DIR");
        else if (runtime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", QByteArray());
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath(runtime)));

        const QString found = instanceFolder();
        if (usesRuntime) {
            QCOMPARE(found, folder.filePath("dir"));
        } else {
            QVERIFY2(found.startsWith(folder.filePath("cache") + "/"), qPrintable(found));
            QVERIFY(QFileInfo(found).isDir()); // made on the way
        }
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
